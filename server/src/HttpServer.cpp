/*
 * Binds a listening socket, hands it to libmicrohttpd and turns the library's callbacks into one
 * handler call for each complete request. The order is bind(), then run(), which blocks until
 * stop(); since the stop flag is not reset, a later run() returns at once. An Exchange carries one
 * request and its reply from the first access call to completed, which frees it. A Connection
 * lives as long as its socket and is shared between the callbacks and the sweeping thread under
 * the lock in Connections. A second lock, mutex_, guards the running and stopping flags; sweep
 * takes it before the Connections lock, so no callback may take them the other way round.
 */
#include "server/src/HttpServer.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

// How it works: libmicrohttpd runs `threads` event loops (epoll), each with its share of the
// connections, and calls Callbacks::access as a request's headers, then its body pieces, then
// its end arrive. The request deadline is kept by a thread of our own (sweep), which looks at
// every open connection a few times per deadline and shuts the socket of one past it; the
// library then sees the socket end and closes the connection as it would any other.

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

// The comparison is case-sensitive, so "get" is refused like an unknown method.
bool isServedMethod(const char* method) {
    return std::strcmp(method, MHD_HTTP_METHOD_GET) == 0 || std::strcmp(method, MHD_HTTP_METHOD_HEAD) == 0 ||
           std::strcmp(method, MHD_HTTP_METHOD_POST) == 0;
}

// A whole decimal number of bytes, or nothing.
bool parseLength(const char* text, unsigned long long& length) {
    // strtoull would accept leading spaces and a sign, and would wrap "-1" to a huge number, so
    // the first character has to be a digit.
    if (text == nullptr || *text < '0' || *text > '9') return false;
    // strtoull reports overflow only through errno, and does not clear it on success, so it is
    // cleared first. "512" gives 512; "512x" fails because end stops at the x.
    errno = 0;
    char* end = nullptr;
    length = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0';
}

}  // namespace

// Made by the first access call of a request and kept in the library's per-request context
// pointer; completed deletes it. Only one request is open on a connection at a time, so it needs
// no lock.
struct HttpServer::Exchange {
    HttpRequest request;
    HttpReply reply;
    bool answered = false;
    bool tooLarge = false;  // the body grew past the limit and is being skipped
};

// Owned by the callbacks: notify creates and deletes it. The sweeping thread reads it through the
// open set, so since and shut are touched under the Connections lock once it is in there.
struct HttpServer::Connection {
    int fd = -1;
    Clock::time_point since;  // when the current request's time began
    bool shut = false;
};

struct HttpServer::Connections {
    std::mutex mutex;
    std::unordered_set<Connection*> open;
};

// The library takes plain function pointers, so these are static and receive the HttpServer as
// cls. They run on the event loop threads, several at a time when there is more than one.
struct Callbacks {
    using Exchange = HttpServer::Exchange;
    using Connection = HttpServer::Connection;

    // Queues exchange->reply. MHD_NO, returned when the response cannot be made or queued, makes
    // the library close the connection.
    static MHD_Result answer(MHD_Connection* connection, Exchange* exchange) {
        HttpReply& reply = exchange->reply;
        // The body is copied, so the response holds no pointer into the exchange.
        MHD_Response* response = MHD_create_response_from_buffer(
            reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
        if (response == nullptr) return MHD_NO;
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.contentType.c_str());
        const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
        // This drops only our reference; a queued response keeps one of its own until it is sent.
        MHD_destroy_response(response);
        exchange->answered = queued == MHD_YES;
        return queued;
    }

    static MHD_Result refuse(HttpServer* server, MHD_Connection* connection, Exchange* exchange, int status,
                             const std::string& message) {
        // Starts from a fresh reply, because a handler that threw may have left a status, type or
        // partial body behind.
        exchange->reply = HttpReply();
        exchange->reply.status = status;
        exchange->reply.body = server->errors_(status, message);
        return answer(connection, exchange);
    }

    static MHD_Result access(void* cls, MHD_Connection* connection, const char* url, const char* method,
                             const char* /*version*/, const char* upload, size_t* uploadSize, void** context) {
        auto* server = static_cast<HttpServer*>(cls);
        auto* exchange = static_cast<Exchange*>(*context);
        // The library calls this several times for one request; a null context marks the first
        // call. The exchange is stored there before any refusal, so completed can free it on every
        // path.
        if (exchange == nullptr) {
            // The headers are in.
            exchange = new Exchange();
            exchange->request.method = method;
            exchange->request.path = url;
            *context = exchange;
            if (!isServedMethod(method)) return refuse(server, connection, exchange, 400, "bad request");
            unsigned long long length = 0;
            const char* declared = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
            // A chunked body declares no length, so parseLength fails on the null pointer and the
            // pieces are counted below instead.
            if (parseLength(declared, length) && length > server->limits_.bodyLimit)
                return refuse(server, connection, exchange, 413, "request body too large");
            return MHD_YES;
        }
        if (*uploadSize > 0) {
            std::string& body = exchange->request.body;
            // The stored body never exceeds the limit, so the subtraction cannot wrap. With a
            // limit of 100 and 90 bytes stored, a piece of 10 is kept and one of 11 sets tooLarge.
            if (!exchange->tooLarge && *uploadSize <= server->limits_.bodyLimit - body.size()) {
                body.append(upload, *uploadSize);
            } else {
                exchange->tooLarge = true;
                // Swapping with an empty string releases the memory, which clear() would not
                // promise. Later pieces are still marked as consumed, so the library keeps reading
                // to the end of the body.
                std::string().swap(body);
            }
            *uploadSize = 0;
            return MHD_YES;
        }
        // The whole request is in.
        if (exchange->tooLarge) return refuse(server, connection, exchange, 413, "request body too large");
        // An exception must not unwind through the C library that called this, so whatever the
        // handler throws becomes a 500.
        try {
            server->handler_(exchange->request, exchange->reply);
        } catch (...) {
            return refuse(server, connection, exchange, 500, "internal error");
        }
        return answer(connection, exchange);
    }

    // Runs when a request ends, whether its reply went out or the connection broke. A request for
    // which no reply was queued is freed without being logged.
    static void completed(void* cls, MHD_Connection* connection, void** context, MHD_RequestTerminationCode) {
        auto* server = static_cast<HttpServer*>(cls);
        auto* exchange = static_cast<Exchange*>(*context);
        if (exchange != nullptr) {
            if (exchange->answered && server->logger_) server->logger_(exchange->request, exchange->reply);
            delete exchange;
            *context = nullptr;
        }
        // The connection's next request has a deadline of its own.
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        if (info != nullptr && info->socket_context != nullptr) {
            std::lock_guard<std::mutex> lock(server->connections_->mutex);
            // Idle keep-alive time counts against the next request: with a deadline of 10 s and a
            // reply finished at second 4, the next one has to be finished by second 14.
            static_cast<Connection*>(info->socket_context)->since = Clock::now();
        }
    }

    static void notify(void* cls, MHD_Connection* connection, void** socketContext, MHD_ConnectionNotificationCode code) {
        auto* server = static_cast<HttpServer*>(cls);
        HttpServer::Connections& all = *server->connections_;
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            auto* open = new Connection();
            open->fd = info != nullptr ? info->connect_fd : -1;
            // The time starts when the connection is accepted, so a client that sends nothing runs
            // into the deadline too.
            open->since = Clock::now();
            std::lock_guard<std::mutex> lock(all.mutex);
            all.open.insert(open);
            *socketContext = open;
        } else if (code == MHD_CONNECTION_NOTIFY_CLOSED && *socketContext != nullptr) {
            // Told before the socket is closed, so the sweep never touches a reused descriptor.
            auto* open = static_cast<Connection*>(*socketContext);
            // Erasing and deleting under the lock means the sweep finds either a live entry or
            // none.
            std::lock_guard<std::mutex> lock(all.mutex);
            all.open.erase(open);
            delete open;
            *socketContext = nullptr;
        }
    }
};

HttpServer::HttpServer(const Limits& limits, Handler handler, ErrorWriter errors, Logger logger)
    : limits_(limits),
      handler_(std::move(handler)),
      errors_(std::move(errors)),
      logger_(std::move(logger)),
      connections_(std::make_unique<Connections>()) {
    // Zero would leave no loop to serve or no connection to accept, so both are raised to one.
    limits_.threads = std::max<size_t>(limits_.threads, 1);
    limits_.maxConnections = std::max<size_t>(limits_.maxConnections, 1);
}

HttpServer::~HttpServer() {
    stop();
    // Reached with a descriptor only if run() never handed it to the library.
    if (listenFd_ >= 0) ::close(listenFd_);
}

bool HttpServer::bind(const std::string& host, int port, std::string& error) {
    // The message is prepared up front for every failing return and cleared on success. Port 0 is
    // left out of it, as it names no real port.
    error = port == 0 ? "cannot listen on " + host : "cannot listen on " + host + ":" + std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    // A name may resolve to several addresses, IPv6 and IPv4 for instance. The first one that can
    // be bound and listened on wins; the others are not tried after it.
    for (addrinfo* a = found; a != nullptr && listenFd_ < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, limits_.backlog) != 0) {
            ::close(fd);
            continue;
        }
        // Asks the socket itself, since with port 0 the system picks the number. The family found
        // here also decides the IPv6 flag in run().
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
        v6_ = bound.ss_family == AF_INET6;
        port_ = ntohs(v6_ ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                          : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
        listenFd_ = fd;
    }
    ::freeaddrinfo(found);
    if (listenFd_ < 0) return false;
    error.clear();
    return true;
}

bool HttpServer::run() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return true;
    }
    if (listenFd_ < 0) return false;
    // Idle connections are closed by the deadline; the library's own idle time-out (whole
    // seconds) is a second guard.
    const auto idleSeconds = static_cast<unsigned>(
        std::max<long long>(1, (limits_.requestDeadline.count() + 999) / 1000));
    const unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ITC | (v6_ ? MHD_USE_IPv6 : 0);
    const unsigned threads = static_cast<unsigned>(limits_.threads);
    // With a single thread the list begins with its end marker, so no pool is requested.
    MHD_OptionItem pool[] = {{threads > 1 ? MHD_OPTION_THREAD_POOL_SIZE : MHD_OPTION_END, threads, nullptr},
                             {MHD_OPTION_END, 0, nullptr}};
    MHD_Daemon* daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &Callbacks::access, this,
        MHD_OPTION_LISTEN_SOCKET, static_cast<MHD_socket>(listenFd_),
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(limits_.maxConnections),
        MHD_OPTION_CONNECTION_TIMEOUT, idleSeconds,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(64 * 1024),
        MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::completed, this,
        MHD_OPTION_NOTIFY_CONNECTION, &Callbacks::notify, this,
        MHD_OPTION_ARRAY, pool,
        MHD_OPTION_END);
    if (daemon == nullptr) return false;
    // Ownership has passed to the library; keeping the number would make the destructor close it a
    // second time.
    listenFd_ = -1;  // the library closes it when it stops

    std::thread sweeper([this] { sweep(); });
    {
        std::unique_lock<std::mutex> lock(mutex_);
        daemon_ = daemon;
        running_ = true;
        // The predicate catches a stop() that came after the check at the top, so the wake-up
        // cannot be lost.
        wake_.wait(lock, [this] { return stopping_; });
        running_ = false;
        daemon_ = nullptr;
    }
    sweeper.join();
    MHD_stop_daemon(daemon);
    return true;
}

void HttpServer::sweep() {
    const auto deadline = limits_.requestDeadline;
    // A quarter of the deadline, kept between 10 and 250 ms: 400 ms is checked every 100 ms, 10 s
    // every 250 ms. A late connection is therefore shut up to about one interval after its
    // deadline.
    const auto every = std::clamp<std::chrono::milliseconds>(deadline / 4, std::chrono::milliseconds(10),
                                                             std::chrono::milliseconds(250));
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, every, [this] { return stopping_; })) {
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> open(connections_->mutex);
        for (Connection* c : connections_->open)
            if (!c->shut && c->fd >= 0 && now - c->since > deadline) {
                ::shutdown(c->fd, SHUT_RDWR);
                // The library still owns the descriptor and closes it, so it is only shut down
                // here, and the mark keeps later rounds from doing it again.
                c->shut = true;
            }
    }
}

void HttpServer::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
}

bool HttpServer::isRunning() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

}  // namespace server
