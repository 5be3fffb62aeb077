// PromotionServer (limits: request deadline, body limit, errors as JSON, connections that wait
// holding no worker) and Store (WAL mode, integrity and write checks)

#include <gtest/gtest.h>

#include <httplib.h>
#include <rapidjson/document.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "server/src/PromotionServer.h"
#include "server/src/Store.h"
#include "tests/support/SqliteQuery.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// mkdtemp writes the final name into its argument, so this must be a writable array; the name is
// copied into the returned string before the array goes away.
std::string tempDir() {
    char tmpl[] = "/tmp/lunavelle-server-limits-XXXXXX";
    return ::mkdtemp(tmpl);
}

// A seeded server on a free loopback port with the given limits.
struct LimitedServer {
    explicit LimitedServer(const server::PromotionServer::Limits& limits) : dir(tempDir()), http(store, limits) {
        // These checks are EXPECT, since a gtest ASSERT returns from its function and cannot be
        // used in a constructor.
        std::string error;
        EXPECT_TRUE(store.open(dir + "/promo.sqlite", error)) << error;
        EXPECT_TRUE(store.seed(LUNAVELLE_SERVER_SAMPLE_DIR, error)) << error;
        // Port 0 lets the system choose a free port. The public URL needs that number, so it is
        // set after the bind and before the server runs.
        EXPECT_TRUE(http.bind("127.0.0.1", 0, error)) << error;
        http.setPublicUrl("http://127.0.0.1:" + std::to_string(http.port()));
        // The loop after this line holds the constructor until the server is running, so a test
        // can connect at once.
        thread = std::thread([this] { http.run(); });
        while (!http.isRunning()) std::this_thread::yield();
    }
    // stop must come before join, because run() occupies the thread until then. The directory is
    // removed once the server thread has ended.
    ~LimitedServer() {
        http.stop();
        thread.join();
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string db() const { return dir + "/promo.sqlite"; }
    // Counts through the database file and not through the store object, so it sees what was
    // really committed.
    int reports() const { return std::atoi(test::query(db(), "SELECT COUNT(*) FROM reports")[0][0].c_str()); }

    // Members are built in this order: http is made from store, so store has to stand before it.
    std::string dir;
    server::Store store;
    server::PromotionServer http;
    std::thread thread;
};

// Returns -1 when the connection fails; otherwise the caller owns the descriptor and closes it.
int connectTo(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends `request` as it is and reads the reply to its end: status and body.
std::pair<int, std::string> rawRequest(int port, const std::string& request) {
    // The read loop ends when the server closes the connection, so requests given here should ask
    // for "Connection: close".
    int fd = connectTo(port);
    if (fd < 0) return {-1, ""};
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[4096];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    // Stays -1 if the reply has no status line. The minor version is skipped: "HTTP/1.1 404" gives
    // 404.
    int status = -1;
    std::sscanf(reply.c_str(), "HTTP/1.%*d %d", &status);
    const size_t head = reply.find("\r\n\r\n");
    return {status, head == std::string::npos ? "" : reply.substr(head + 4)};
}

// A strict JSON object with a text member "error".
bool isJsonError(const std::string& body) {
    // The flag turns invalid UTF-8 inside a string into a parse error, which a default parse would
    // let through.
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(body.c_str(), body.size());
    return !doc.HasParseError() && doc.IsObject() && doc.HasMember("error") && doc["error"].IsString();
}

TEST(ServerLimits, SlowClientsAreCutOffAndCannotStarveTheWorkers) {
    server::PromotionServer::Limits limits;
    limits.workers = 2;
    limits.requestDeadline = 800ms;
    LimitedServer s(limits);

    // Four clients, twice the workers, each sending a request that never ends a byte every
    // 200 ms, for about 50 s: only the server's deadline cuts them off sooner. Nothing here is
    // timed against the deadline itself; a busy machine only makes the test slower.
    const std::string trickle = "POST /v1/api/checkCode HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " + std::string(200, 'x');
    std::vector<double> cutAfter(4, -1);
    std::vector<std::thread> slow;
    std::atomic<int> trickling{0};
    const auto started = Clock::now();
    for (int i = 0; i < 4; ++i) {
        slow.emplace_back([&, i] {
            int fd = connectTo(s.http.port());
            ASSERT_GE(fd, 0);
            bool first = true;
            for (char c : trickle) {
                pollfd p{fd, POLLIN, 0};
                char byte;
                const bool closed = (::poll(&p, 1, 0) > 0 && ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0) ||
                                    ::send(fd, &c, 1, MSG_NOSIGNAL) < 0;
                if (closed) {
                    cutAfter[i] = std::chrono::duration<double>(Clock::now() - started).count();
                    break;
                }
                if (first) ++trickling;
                first = false;
                std::this_thread::sleep_for(200ms);
            }
            ::close(fd);
        });
    }
    // The ordinary request comes once every slow client is sending.
    while (trickling.load() < 4 && Clock::now() - started < 120s) std::this_thread::sleep_for(5ms);

    const auto asked = Clock::now();
    httplib::Client client("127.0.0.1", s.http.port());
    client.set_read_timeout(120, 0);
    auto res = client.Post("/v1/api/appList", "id=2&country=en-US&limit=1000", "application/x-www-form-urlencoded");
    const double waited = std::chrono::duration<double>(Clock::now() - asked).count();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_LT(waited, 25.0) << "an ordinary request is served once the slow ones have had their time, long "
                               "before they would have let the workers go";

    for (std::thread& t : slow) t.join();
    for (int i = 0; i < 4; ++i) EXPECT_GT(cutAfter[i], 0) << "slow client " << i << " was never cut off";
    EXPECT_EQ(s.reports(), 0);
}

// 200 clients that send their request a byte at a time hold their connections, and an
// ordinary request is answered all the same: a connection that waits costs no worker.
TEST(ServerLimits, ManyTricklingClientsLeaveOrdinaryRequestsAnswered) {
    LimitedServer s{server::PromotionServer::Limits()};
    const std::string trickle = "POST /v1/api/checkCode HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " + std::string(200, 'x');
    std::vector<int> slow;
    for (int i = 0; i < 200; ++i) {
        const int fd = connectTo(s.http.port());
        ASSERT_GE(fd, 0) << i;
        slow.push_back(fd);
    }
    std::atomic<bool> done{false};
    std::atomic<int> cut{0}, rounds{0};
    std::thread trickler([&] {
        for (size_t at = 0; !done && at < trickle.size(); ++at) {
            for (int fd : slow)
                if (::send(fd, &trickle[at], 1, MSG_NOSIGNAL) < 0) ++cut;
            ++rounds;
            std::this_thread::sleep_for(50ms);
        }
    });
    // The ordinary requests come once every slow client has begun its request.
    while (rounds.load() < 2 && !done) std::this_thread::sleep_for(5ms);

    httplib::Client client("127.0.0.1", s.http.port());
    client.set_read_timeout(20, 0);
    for (int i = 0; i < 3; ++i) {
        const auto asked = Clock::now();
        auto res = client.Post("/v1/api/appList", "id=2&country=en-US&limit=1000", "application/x-www-form-urlencoded");
        const double waited = std::chrono::duration<double>(Clock::now() - asked).count();
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        // A connection holding a worker would keep it to the 10 s deadline.
        EXPECT_LT(waited, 5.0) << "answered while 200 clients trickle";
    }
    done = true;
    trickler.join();
    EXPECT_EQ(cut, 0) << "the slow clients were still connected, within their deadline";
    for (int fd : slow) ::close(fd);
}

// A POST without a body (no length, not chunked) has an empty body: it is answered at once as
// an empty form, like one with "Content-Length: 0".
TEST(ServerLimits, APostWithoutABodyIsAnsweredAtOnce) {
    LimitedServer s{server::PromotionServer::Limits()};
    for (const char* request : {"POST /v1/api/advert HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n",
                                "POST /v1/api/advert HTTP/1.0\r\n\r\n"}) {
        SCOPED_TRACE(request);
        auto [status, body] = rawRequest(s.http.port(), request);
        EXPECT_EQ(status, 200);
        rapidjson::Document doc;
        doc.Parse(body.c_str());
        EXPECT_TRUE(doc.IsObject() && doc.HasMember("data")) << body;
    }
}

TEST(ServerLimits, BodiesOverTheLimitAreRefusedAndNotRecorded) {
    server::PromotionServer::Limits limits;
    limits.bodyLimit = 64 * 1024;
    LimitedServer s(limits);
    httplib::Client client("127.0.0.1", s.http.port());
    const std::string fields = "country=US&app_code=R7203016&mac_ip=1&advert_id=1&pad=";

    // The fields take 54 bytes, so this body is 61494 bytes, under the limit of 65536. It proves
    // that the endpoint records a report, which gives the later count its meaning.
    auto fits = client.Post("/v1/api/advertSuccess", fields + std::string(60 * 1024, 'a'), "text/plain");
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->status, 200);
    EXPECT_EQ(s.reports(), 1);

    auto declared = client.Post("/v1/api/advertSuccess", fields + std::string(200 * 1024, 'a'), "text/plain");
    ASSERT_TRUE(declared);
    EXPECT_EQ(declared->status, 413);
    EXPECT_TRUE(isJsonError(declared->body)) << declared->body;

    // Chunked: no length is declared, the cap stops the reading all the same.
    const std::string big = fields + std::string(200 * 1024, 'a');
    // The provider is called with the number of bytes sent so far and hands out at most 4096 more,
    // until done() ends the body.
    auto chunked = client.Post(
        "/v1/api/advertSuccess",
        [&](size_t offset, httplib::DataSink& sink) {
            if (offset >= big.size()) {
                sink.done();
                return true;
            }
            return sink.write(big.data() + offset, std::min<size_t>(4096, big.size() - offset));
        },
        "text/plain");
    // The server may close the connection while the client is still sending, and then there is no
    // reply to look at. The row count below is checked either way.
    if (chunked) {
        EXPECT_GE(chunked->status, 400);
        EXPECT_TRUE(isJsonError(chunked->body)) << chunked->body;
    }
    EXPECT_EQ(s.reports(), 1) << "neither large report is stored";
}

TEST(ServerLimits, EveryErrorIsAJsonObject) {
    LimitedServer s{server::PromotionServer::Limits()};
    // Sent raw so that the bytes arrive exactly as written. %FF%FE and %C3%28 decode to invalid
    // UTF-8, so an error that repeated them unchanged would fail isJsonError. The last case
    // declares a huge body and sends none: the refusal must come from the declared length alone.
    const struct {
        const char* request;
        int status;
    } cases[] = {
        {"GET /pictures/%FF%FEx.png HTTP/1.1\r\nConnection: close\r\n\r\n", 404},
        {"POST /v1/api/%C3%28 HTTP/1.1\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", 404},
        {"GET /elsewhere HTTP/1.1\r\nConnection: close\r\n\r\n", 404},
        {"BREW /v1/api/advert HTTP/1.1\r\nConnection: close\r\n\r\n", 400},
        {"POST /v1/api/click HTTP/1.1\r\nConnection: close\r\nContent-Length: 999999999\r\n\r\n", 413},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        auto [status, body] = rawRequest(s.http.port(), c.request);
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(isJsonError(body)) << body;
    }
}

TEST(ServerStoreHealth, ADatabaseIsKeptInWalModeAndAHealthyOneHasNoProblems) {
    const std::string dir = tempDir();
    {
        server::Store store;
        std::string error;
        ASSERT_TRUE(store.open(dir + "/promo.sqlite", error)) << error;
        ASSERT_TRUE(store.seed(LUNAVELLE_SERVER_SAMPLE_DIR, error)) << error;
        EXPECT_EQ(store.problems(), std::vector<std::string>{});
        // WAL mode is stored in the database file, so a query from outside the store sees it too.
        EXPECT_EQ(test::query(dir + "/promo.sqlite", "PRAGMA journal_mode")[0][0], "wal");
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(ServerStoreHealth, ACorruptDatabaseFailsItsIntegrityCheck) {
    const std::string dir = tempDir();
    const std::string db = dir + "/promo.sqlite";
    {
        // The store is gone before the file is edited; otherwise pages still in its WAL could hide
        // the changed byte.
        server::Store store;
        std::string error;
        ASSERT_TRUE(store.open(db, error)) << error;
        ASSERT_TRUE(store.seed(LUNAVELLE_SERVER_SAMPLE_DIR, error)) << error;
    }
    // Page 2, the root of the first table: an invalid page type.
    const int pageSize = std::atoi(test::query(db, "PRAGMA page_size")[0][0].c_str());
    {
        std::fstream file(db, std::ios::in | std::ios::out | std::ios::binary);
        // Pages are numbered from 1, so page 2 starts one page size into the file: at byte 4096
        // for pages of 4096. Opening with both in and out keeps the rest of the file.
        file.seekp(pageSize);
        file.put('\x01');
    }
    server::Store store;
    std::string error;
    // Opening must still succeed on the damaged file; the damage is reported by problems().
    ASSERT_TRUE(store.open(db, error)) << error;
    const std::vector<std::string> problems = store.problems();
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("integrity"), std::string::npos) << problems[0];
    std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
