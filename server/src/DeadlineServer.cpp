#include "server/src/DeadlineServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

// The connection of one request: every wait ends at the request's deadline (or at the
// server's per-read or per-write time-out, whichever comes first), and reading stops at a byte
// cap. Reads go through a small buffer, since the request line and headers are read a byte at
// a time.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(socket_t sock, Clock::time_point deadline, std::chrono::microseconds readTimeout,
                   std::chrono::microseconds writeTimeout, size_t byteCap)
        : sock_(sock), deadline_(deadline), readTimeout_(readTimeout), writeTimeout_(writeTimeout), left_(byteCap) {}

    bool is_readable() const override { return begin_ < end_ || wait(POLLIN, readTimeout_); }
    bool is_writable() const override { return wait(POLLOUT, writeTimeout_); }

    ssize_t read(char* ptr, size_t size) override {
        if (size == 0) return 0;
        if (begin_ == end_) {
            if (left_ == 0) {
                overCap_ = true;
                return -1;
            }
            if (!wait(POLLIN, readTimeout_)) return -1;
            ssize_t n;
            do {
                n = ::recv(sock_, buffer_, std::min(sizeof buffer_, left_), 0);
            } while (n < 0 && errno == EINTR);
            if (n <= 0) return n;
            begin_ = 0;
            end_ = static_cast<size_t>(n);
            left_ -= static_cast<size_t>(n);
        }
        const size_t taken = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_ + begin_, taken);
        begin_ += taken;
        return static_cast<ssize_t>(taken);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!wait(POLLOUT, writeTimeout_)) return -1;
        ssize_t n;
        do {
            n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { address(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { address(false, ip, port); }
    socket_t socket() const override { return sock_; }

    bool overCap() const { return overCap_; }
    bool pastDeadline() const { return Clock::now() >= deadline_; }

private:
    // Waits for the socket, at most until the deadline or for `timeout`.
    bool wait(short events, std::chrono::microseconds timeout) const {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
            if (left.count() <= 0) return false;
            const auto limit = std::min(left, std::chrono::duration_cast<std::chrono::milliseconds>(timeout));
            pollfd fd{sock_, events, 0};
            const int ready = ::poll(&fd, 1, static_cast<int>(std::max<long long>(limit.count(), 1)));
            if (ready > 0) return (fd.revents & (events | POLLHUP | POLLERR)) != 0;
            if (ready == 0) return false;
            if (errno != EINTR) return false;
        }
    }

    void address(bool remote, std::string& ip, int& port) const {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        const int rc = remote ? ::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len)
                              : ::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len);
        if (rc != 0) return;
        char text[INET6_ADDRSTRLEN] = "";
        if (addr.ss_family == AF_INET) {
            const auto* v4 = reinterpret_cast<const sockaddr_in*>(&addr);
            ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
            port = ntohs(v4->sin_port);
        } else if (addr.ss_family == AF_INET6) {
            const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&addr);
            ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
            port = ntohs(v6->sin6_port);
        }
        ip = text;
    }

    socket_t sock_;
    Clock::time_point deadline_;
    std::chrono::microseconds readTimeout_, writeTimeout_;
    size_t left_;
    bool overCap_ = false;
    char buffer_[4096];
    size_t begin_ = 0, end_ = 0;
};

// Set by the check of a request's declared length, on the worker serving it.
thread_local bool closeAfterReply = false;

std::chrono::microseconds timeout(time_t sec, time_t usec) {
    return std::chrono::seconds(sec) + std::chrono::microseconds(usec);
}

}  // namespace

DeadlineServer::DeadlineServer() {
    set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (!req.has_header("Content-Length")) return HandlerResponse::Unhandled;
        const std::string declared = req.get_header_value("Content-Length");
        char* end = nullptr;
        const unsigned long long length = std::strtoull(declared.c_str(), &end, 10);
        if (end != declared.c_str() && *end == '\0' && length <= bodyLimit_) return HandlerResponse::Unhandled;
        res.status = 413;
        closeAfterReply = true;
        return HandlerResponse::Handled;
    });
}

void DeadlineServer::closeAfterThisReply() { closeAfterReply = true; }

void DeadlineServer::setBodyLimit(size_t bytes) {
    bodyLimit_ = bytes;
    set_payload_max_length(bytes);
}

// As cpp-httplib's own loop over the requests of a kept-alive connection, with the request
// deadline and the byte cap. The wait for the next request counts against its deadline.
bool DeadlineServer::process_and_close_socket(socket_t sock) {
    bool ret = false;
    for (size_t count = keep_alive_max_count_; svr_sock_ != INVALID_SOCKET && count > 0; --count) {
        const Clock::time_point deadline = Clock::now() + deadline_;
        DeadlineStream stream(sock, deadline, timeout(read_timeout_sec_, read_timeout_usec_),
                              timeout(write_timeout_sec_, write_timeout_usec_), bodyLimit_ + kHeaderRoom);
        // Waiting for the next request on a kept-alive connection: at most the keep-alive time,
        // and no longer than the server runs.
        const Clock::time_point idleEnd =
            std::min(Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_), deadline);
        bool ready = false;
        while (!ready && svr_sock_ != INVALID_SOCKET && Clock::now() < idleEnd) {
            pollfd fd{sock, POLLIN, 0};
            const int n = ::poll(&fd, 1, 50);
            if (n < 0 && errno != EINTR) break;
            ready = n > 0;
        }
        if (!ready) break;

        bool connectionClosed = false;
        closeAfterReply = false;
        ret = process_request(stream, count == 1, connectionClosed, nullptr);
        if (!ret || connectionClosed || closeAfterReply || stream.overCap() || stream.pastDeadline()) break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ret;
}

}  // namespace server
