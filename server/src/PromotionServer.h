#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "server/src/HttpServer.h"
#include "server/src/Store.h"

namespace server {

// The promotion server's HTTP side: POST /v1/api/<endpoint> with a form body, JSON replies
// whose payload is the member "data", and pictures by GET (or HEAD) under /pictures/<name>.
// Every error it answers is a JSON object {"error": message}. Requests are served by a few
// event loops (HttpServer), each request within an overall deadline and a body limit.
class PromotionServer {
public:
    struct Limits {
        size_t workers = 8;  // event-loop threads
        std::chrono::milliseconds requestDeadline{10000};
        size_t bodyLimit = 256 * 1024;
        size_t maxConnections = 1000;
        int backlog = 512;
    };

    explicit PromotionServer(Store& store, const Limits& limits);
    explicit PromotionServer(Store& store) : PromotionServer(store, Limits()) {}

    // Binds the listening socket; port 0 takes a free one (see port()).
    bool bind(const std::string& host, int port, std::string& error) { return http_.bind(host, port, error); }
    int port() const { return http_.port(); }
    // The base URL written into picture links (no trailing slash).
    void setPublicUrl(const std::string& url) { publicUrl_ = url; }
    const std::string& publicUrl() const { return publicUrl_; }

    // Serves until stop(); blocks. False when the server could not run.
    bool run() { return http_.run(); }
    void stop() { http_.stop(); }
    bool isRunning() const { return http_.isRunning(); }

private:
    void handle(const HttpRequest& req, HttpReply& res);
    void handleApi(const std::string& endpoint, const HttpRequest& req, HttpReply& res);
    void handlePicture(const std::string& name, HttpReply& res);
    std::string pictureUrl(const std::string& name) const;

    Store& store_;
    HttpServer http_;
    std::string publicUrl_;
};

}  // namespace server
