#pragma once

namespace game {

template <typename T>
class Singleton;

// The launch check-in with the promotion server.
class QzCheckManager {
public:
    static QzCheckManager* getInstance();

    // Fire and forget; the reply is ignored. The request is not built yet: for now nothing is
    // sent.
    void onCheckHttp();

private:
    friend class Singleton<QzCheckManager>;
    QzCheckManager() = default;
};

}  // namespace game
