#pragma once

namespace eng {
struct HttpResponse;
}

namespace game {

template <typename T>
class Singleton;

// The launch check-in with the promotion server.
class QzCheckManager {
public:
    static QzCheckManager* getInstance();

    // "checkCode" with the application code and package id. Fire and forget: the reply is
    // ignored and nothing is retried.
    void onCheckHttp();
    void onResponseCallback_Check(const eng::HttpResponse& response);

private:
    friend class Singleton<QzCheckManager>;
    QzCheckManager() = default;
};

}  // namespace game
