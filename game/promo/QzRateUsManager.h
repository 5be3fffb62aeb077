#pragma once

namespace eng {
struct HttpResponse;
}

namespace game {

template <typename T>
class Singleton;

// The rate-us report to the promotion server.
class QzRateUsManager {
public:
    static QzRateUsManager* getInstance();

    // "commentClick" with the promotion country code and the application code. Fire and
    // forget: the reply is ignored and nothing is retried.
    void onClickRateUsHttp();
    void onResponseCallback_Click(const eng::HttpResponse& response);

private:
    friend class Singleton<QzRateUsManager>;
    QzRateUsManager() = default;
};

}  // namespace game
