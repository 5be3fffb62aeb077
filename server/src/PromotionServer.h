#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "server/src/DeadlineServer.h"
#include "server/src/Store.h"

namespace server {

// The promotion server's HTTP side: POST /v1/api/<endpoint> with a form body, JSON replies
// whose payload is the member "data", and pictures by GET under /pictures/<name>. Every error
// is answered with a JSON object {"error": message}. Requests are served by a fixed number of
// workers, each request within an overall deadline and a body limit.
class PromotionServer {
public:
    struct Limits {
        size_t workers = 8;
        std::chrono::milliseconds requestDeadline{10000};
        size_t bodyLimit = 256 * 1024;
    };

    explicit PromotionServer(Store& store, const Limits& limits);
    explicit PromotionServer(Store& store) : PromotionServer(store, Limits()) {}

    // Binds the listening socket; port 0 takes a free one (see port()).
    bool bind(const std::string& host, int port, std::string& error);
    int port() const { return port_; }
    // The base URL written into picture links (no trailing slash).
    void setPublicUrl(const std::string& url) { publicUrl_ = url; }
    const std::string& publicUrl() const { return publicUrl_; }

    // Serves until stop(); blocks. False when the server could not run.
    bool run();
    void stop();
    bool isRunning() const { return http_.is_running(); }

private:
    void handleApi(const httplib::Request& req, httplib::Response& res);
    void handlePicture(const httplib::Request& req, httplib::Response& res);
    std::string pictureUrl(const std::string& name) const;

    Store& store_;
    DeadlineServer http_;
    int port_ = 0;
    std::string publicUrl_;
};

}  // namespace server
