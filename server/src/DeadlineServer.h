#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace server {

// cpp-httplib's server with two limits on every request, so that a few slow or greedy clients
// cannot hold its workers: an overall deadline (waiting for the request, reading it, handling
// it and writing the reply together; when it passes, the connection is dropped) and a cap on
// the bytes read for one request (headers and body, whatever the body's framing). A request
// that goes past the cap is answered by cpp-httplib's error path (400) and its connection is
// closed.
class DeadlineServer : public httplib::Server {
public:
    // A request that declares a body over the limit is answered 413 at once, unread, and its
    // connection closed.
    DeadlineServer();

    void setRequestDeadline(std::chrono::milliseconds deadline) { deadline_ = deadline; }
    std::chrono::milliseconds requestDeadline() const { return deadline_; }
    // The body limit; the cap on a request's bytes is this plus room for its headers.
    void setBodyLimit(size_t bytes);
    size_t bodyLimit() const { return bodyLimit_; }

    // Called by a handler on the worker serving a request: the connection is closed once the
    // reply is written (a request that could not be read leaves nothing to keep alive).
    static void closeAfterThisReply();

    // Room for the request line and headers, on top of the body limit.
    static constexpr size_t kHeaderRoom = 16 * 1024;

private:
    bool process_and_close_socket(socket_t sock) override;

    std::chrono::milliseconds deadline_{10000};
    size_t bodyLimit_ = 256 * 1024;
};

}  // namespace server
