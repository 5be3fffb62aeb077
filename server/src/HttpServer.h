#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct MHD_Daemon;

namespace server {

struct HttpRequest {
    std::string method;  // "GET", "HEAD" or "POST"
    std::string path;    // percent-decoded, without the query
    std::string body;
};

struct HttpReply {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

// HTTP/1.1 on libmicrohttpd's event loops (epoll): a connection that waits, trickles or reads
// slowly costs a socket and a little memory, never a thread, so slow clients cannot keep the
// others from being served. A few threads each run an event loop and call the handler for
// whole requests (read in full, the body at most the body limit).
//
// Limits on every connection: at most maxConnections at once (more are accepted and closed at
// once), `backlog` waiting to be accepted, an overall deadline for each request (from the
// connection or the previous reply to the end of writing the reply; when it passes the
// connection is shut, whatever it was doing) and idle keep-alive connections closed after it.
// Bodies: a declared length over the limit is answered 413 at once, unread; a body that grows
// over it (chunked) is read no further into memory and answered 413 once it ends. A method
// other than GET, HEAD and POST is answered 400. These answers carry the body the error
// writer gives. Requests the library cannot parse at all (a broken request line, headers over
// 32 KiB) are answered by the library itself with a short page of its own.
class HttpServer {
public:
    struct Limits {
        size_t threads = 8;
        std::chrono::milliseconds requestDeadline{10000};
        size_t bodyLimit = 256 * 1024;
        size_t maxConnections = 1000;
        int backlog = 512;
    };
    using Handler = std::function<void(const HttpRequest&, HttpReply&)>;
    // The body of an error answered by the server itself.
    using ErrorWriter = std::function<std::string(int status, const std::string& message)>;
    // Called once a reply is written or abandoned: the request and what was answered.
    using Logger = std::function<void(const HttpRequest&, const HttpReply&)>;

    HttpServer(const Limits& limits, Handler handler, ErrorWriter errors, Logger logger);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Makes the listening socket; port 0 takes a free one (see port()).
    bool bind(const std::string& host, int port, std::string& error);
    int port() const { return port_; }
    // Serves until stop(); blocks. False when the server could not start.
    bool run();
    // Safe from any thread, also before run() (which then returns at once).
    void stop();
    bool isRunning() const;

    const Limits& limits() const { return limits_; }

    struct Exchange;    // one request as it is read
    struct Connection;  // one connection, for its deadline

private:
    void sweep();

    Limits limits_;
    Handler handler_;
    ErrorWriter errors_;
    Logger logger_;
    int listenFd_ = -1;
    bool v6_ = false;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool running_ = false;
    MHD_Daemon* daemon_ = nullptr;

    struct Connections;
    std::unique_ptr<Connections> connections_;

    friend struct Callbacks;
};

}  // namespace server
