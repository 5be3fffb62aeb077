/*
 * Runs HttpClient against a small httplib server on a loopback port, started and stopped around
 * each test. The usual path is a request with collect() as its callback, then waitFor(), which
 * steps frames until enough replies have come, then checks on the replies and on the journal.
 * Replies are delivered only while frames are stepped, so a test that just sleeps would receive
 * nothing. Server handlers run on other threads, and what they share with the test is guarded by
 * the fixture's mutex. The client and the journal are singletons, which is why both ends of a test
 * reset them.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/FileUtils.h"
#include "engine/core/Journal.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/render/PictureDecode.h"
#include "tests/support/Harness.h"
#include "tests/support/Wait.h"

using eng::HttpClient;
using eng::HttpResponse;
using eng::Journal;

namespace {

// The largest reply body the client accepts; the size test asks for exactly this much and for
// more.
constexpr size_t kCap = HttpClient::kMaxReplySize;

// A port on the loopback address that nothing listens on.
int closedPort() {
    // The address leaves the port at 0, so bind() takes a free one from the system and
    // getsockname() reads back which. Once the socket is closed, a connection to that port is
    // refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // The socket address holds the port in network byte order, while a URL needs the plain number.
    return ntohs(addr.sin_port);
}

// A loopback server of the test's own, and replies collected as the frame loop delivers them.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        HttpClient::getInstance().reset();
        Journal::getInstance().restart();
        // Remembered here because collect() compares the thread of each callback with it.
        mainThread = std::this_thread::get_id();

        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Test"), "text/plain");
        });
        // Runs on a server thread, so the request is stored under the lock; the test takes the
        // same lock to read it.
        server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            seenBody = req.body;
            seenType = req.get_header_value("Content-Type");
            seenName = req.get_param_value("name");
            res.set_content("got it", "text/plain");
        });
        server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        // Answers only when the test ends: a reply before that is the client giving up.
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // wait() gives the mutex up while it sleeps, so other handlers and TearDown can still
            // take it. The predicate also covers a wake-up that came before the wait began.
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping; });
            res.set_content("late", "text/plain");
        });
        server.Get("/size/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            // The number in the path is the body's length: /size/5 answers "xxxxx". set_content
            // announces that length, so the client can know it before the body arrives.
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
        });
        // No length announced: the cap must hold while the bytes arrive.
        server.Get("/stream/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider("application/octet-stream",
                                             [total, sent = size_t(0)](size_t, httplib::DataSink& sink) mutable {
                                                 // Called again and again until done() is reported;
                                                 // the mutable capture carries the count between
                                                 // calls. A total of 150000 goes out as blocks of
                                                 // 65536, 65536 and 18928 bytes.
                                                 std::string block(std::min<size_t>(65536, total - sent), 'y');
                                                 sent += block.size();
                                                 // A failed write means that the connection is gone,
                                                 // as when the client stops reading at its cap;
                                                 // returning false ends the reply.
                                                 if (!sink.write(block.data(), block.size())) return false;
                                                 if (sent >= total) sink.done();
                                                 return true;
                                             });
        });
        server.Get("/picture/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            const int side = std::stoi(req.matches[1]);
            const std::string path = "/tmp/lunavelle-http-picture-" + std::to_string(::getpid()) + ".png";
            // The image is written to a file and read back to get PNG bytes for the body. The side
            // comes from the path: /picture/64 gives a 64 x 64 image.
            eng::Image(side, side).saveToPNG(path);
            res.set_content(eng::FileUtils::readFile(path).value_or(""), "image/png");
            std::remove(path.c_str());
        });
        // One request a connection, so no idle connection holds the server up when it stops.
        server.set_keep_alive_max_count(1);
        // Binding is split from listening so that the port is known before the thread starts;
        // url() depends on it.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waits until the server accepts requests, so that no test sends too early and stop() in
        // TearDown meets a running server.
        ASSERT_TRUE(test::waitUntil([this] { return server.is_running(); }, test::kGenerousSeconds,
                                    std::chrono::milliseconds(2)));
    }

    void TearDown() override {
        {
            // Must come before the join: a /slow handler sleeps until this flag is set, and the
            // server's thread cannot finish while a handler is still waiting.
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        server.stop();
        // TearDown also runs when an assertion in SetUp failed, and then the thread may never have
        // been started.
        if (thread.joinable()) thread.join();
        // Callbacks from collect() hold a pointer to this fixture, so the client is reset before
        // the fixture is destroyed.
        HttpClient::getInstance().reset();
        Journal::getInstance().clear();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Copies each reply, so the tests can look at it after the callback has returned.
    HttpClient::Callback collect() {
        return [this](const HttpResponse& r) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            replies.push_back(r);
        };
    }

    // Steps frames until `count` replies came.
    bool waitFor(size_t count) {
        return test::stepUntil(harness, [&] { return replies.size() >= count; });
    }

    test::Harness harness;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable wake;
    // Read and written under the mutex, and the condition that /slow waits for.
    bool stopping = false;
    std::string seenBody, seenType, seenName;
    std::thread::id mainThread;
    std::vector<HttpResponse> replies;
};

TEST_F(HttpClientTest, GetAndFormPostArriveOnTheMainThread) {
    HttpClient& http = HttpClient::getInstance();
    http.get(url("/hello"), "greeting", collect());
    // The value contains "&", "=", a space and bytes outside ASCII. Sent unescaped, the "&" would
    // end the name at "a".
    std::string form = HttpClient::formBody({{"name", "a&b c=\xe4\xb8\xad"}, {"x", "1"}});
    http.post(url("/form"), "report", form, collect());
    EXPECT_TRUE(replies.empty());  // never from inside the call
    EXPECT_EQ(http.pendingCount(), 2u);

    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(http.pendingCount(), 0u);
    // The two requests may finish in either order, so a reply is matched by its tag and not by its
    // position.
    for (const HttpResponse& r : replies) {
        EXPECT_TRUE(r.success) << r.error;
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.body, r.tag == "greeting" ? "hello" : "got it");
    }
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(seenBody, form);
    EXPECT_EQ(seenName, "a&b c=\xe4\xb8\xad");
    EXPECT_EQ(seenType, "application/x-www-form-urlencoded");

    auto requests = Journal::getInstance().find("http", "phase", "request");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].get("method"), "GET");
    EXPECT_EQ(requests[0].get("url"), url("/hello"));
    EXPECT_EQ(requests[1].get("method"), "POST");
    EXPECT_EQ(requests[1].get("tag"), "report");
    EXPECT_EQ(requests[1].get("body"), form);
    auto reply = Journal::getInstance().find("http", "tag", "greeting");
    // The tag is on both records of an exchange: index 0 is the request and index 1 the reply. The
    // size of 5 below is the length of "hello".
    ASSERT_EQ(reply.size(), 2u);
    EXPECT_EQ(reply[1].get("phase"), "reply");
    EXPECT_EQ(reply[1].get("status"), "200");
    EXPECT_EQ(reply[1].get("success"), "true");
    EXPECT_EQ(reply[1].get("size"), "5");
}

TEST_F(HttpClientTest, HeadersAreSentAndLineBreaksInThemRefused) {
    HttpClient::getInstance().get(url("/headers"), "ok", collect(), {"X-Test: yes"});
    // The break in the value would end this header and begin a second one. The client refuses the
    // request, and status 0 shows that no HTTP answer was involved.
    HttpClient::getInstance().get(url("/headers"), "bad", collect(), {"X-Test: yes\r\nX-Other: injected"});
    ASSERT_TRUE(waitFor(2));
    for (const HttpResponse& r : replies) {
        if (r.tag == "ok") {
            EXPECT_TRUE(r.success);
            EXPECT_EQ(r.body, "yes");
        } else {
            EXPECT_FALSE(r.success);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.error, "header contains a line break");
        }
    }
}

TEST_F(HttpClientTest, ServerErrorKeepsStatusAndBody) {
    HttpClient::getInstance().get(url("/fail"), "f", collect());
    ASSERT_TRUE(waitFor(1));
    // Not a transport failure: the answer arrived complete, but status 500 does not count as
    // success. The body is kept so that the caller can read the server's explanation.
    EXPECT_FALSE(replies[0].success);
    EXPECT_EQ(replies[0].status, 500);
    EXPECT_EQ(replies[0].body, "broken");
    EXPECT_EQ(Journal::getInstance().find("http", "success", "false").size(), 1u);
}

TEST_F(HttpClientTest, RefusedConnectionFails) {
    // No server is involved, so the status stays 0 and only the error text tells what happened.
    HttpClient::getInstance().get("http://127.0.0.1:" + std::to_string(closedPort()) + "/x", "r", collect());
    ASSERT_TRUE(waitFor(1));
    EXPECT_FALSE(replies[0].success);
    EXPECT_EQ(replies[0].status, 0);
    EXPECT_FALSE(replies[0].error.empty());
}

// The server never answers while the test runs, so any reply is the client's own time-out.
TEST_F(HttpClientTest, SlowServerHitsTheTotalTimeout) {
    // Short enough to keep the test quick; the handler itself would hold the request until
    // TearDown.
    HttpClient::getInstance().setTimeout(0.3);
    HttpClient::getInstance().get(url("/slow"), "slow", collect());
    ASSERT_TRUE(waitFor(1));
    EXPECT_FALSE(replies[0].success);
    EXPECT_EQ(replies[0].status, 0);
    // Leaves out the first letter, so "Timed out" and "timed out" both match.
    EXPECT_NE(replies[0].error.find("imed out"), std::string::npos) << replies[0].error;
}

TEST_F(HttpClientTest, ReplySizeCap) {
    struct Case {
        std::string path;
        bool success;
    };
    // Both ways of sending are tried at the cap and above it. With /size the length is announced,
    // while with /stream the client has to count as the bytes come in.
    const Case cases[] = {
        {"/size/" + std::to_string(kCap), true},
        {"/size/" + std::to_string(kCap + 1), false},
        {"/stream/" + std::to_string(kCap), true},
        {"/stream/" + std::to_string(kCap + 100000), false},
    };
    for (const Case& c : cases) HttpClient::getInstance().get(url(c.path), c.path, collect());
    ASSERT_TRUE(waitFor(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The four requests run together and may finish in any order; the path doubles as the tag
        // to find each one.
        auto it = std::find_if(replies.begin(), replies.end(), [&](const HttpResponse& r) { return r.tag == c.path; });
        ASSERT_NE(it, replies.end());
        EXPECT_EQ(it->success, c.success) << it->error;
        // A reply over the cap hands over no partial body. The 8388608 in the message is 8 x 1024
        // x 1024.
        EXPECT_EQ(it->body.size(), c.success ? kCap : 0u);
        if (!c.success) {
            EXPECT_EQ(it->error, "reply larger than 8388608 bytes");
        }
    }
}

TEST_F(HttpClientTest, OtherSchemesFailAtTheNextFrameWithoutBeingFetched) {
    // A real file with known content, so that a client which did open it would show "secret" in
    // the body checked below.
    std::string secret = "/tmp/lunavelle-http-secret-" + std::to_string(::getpid());
    { std::ofstream(secret) << "secret"; }
    const std::string refused[] = {
        "file://" + secret,
        "FILE://" + secret,
        "ftp://127.0.0.1:" + std::to_string(port) + "/",
        "127.0.0.1:" + std::to_string(port) + "/hello",  // no scheme: never guessed
        "",
        " http://127.0.0.1/",
    };
    // Each URL is its own tag, which ties a reply to the string that caused it, including the
    // empty one.
    for (const std::string& u : refused) HttpClient::getInstance().get(u, u, collect());
    EXPECT_EQ(HttpClient::getInstance().pendingCount(), std::size(refused));
    EXPECT_TRUE(replies.empty());
    // One frame is enough, as there is no network to wait for, but the callbacks still do not run
    // inside get().
    harness.step();
    ASSERT_EQ(replies.size(), std::size(refused));
    for (size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(refused[i]);
        // Refused requests are answered in the order in which they were sent.
        EXPECT_EQ(replies[i].tag, refused[i]);
        EXPECT_FALSE(replies[i].success);
        EXPECT_EQ(replies[i].status, 0);
        EXPECT_EQ(replies[i].body, "");
        EXPECT_EQ(replies[i].error, "unsupported URL scheme (only http and https)");
    }
    EXPECT_EQ(Journal::getInstance().find("http", "phase", "reply").size(), std::size(refused));
    std::remove(secret.c_str());
}

TEST_F(HttpClientTest, CancelAllDropsPendingCallbacks) {
    HttpClient::getInstance().get(url("/slow"), "slow", collect());
    HttpClient::getInstance().get("file:///etc/hostname", "file", collect());
    harness.step(3);
    // Of the two requests only the slow one is left; the file URL was refused and delivered within
    // these three frames.
    EXPECT_EQ(HttpClient::getInstance().pendingCount(), 1u);
    HttpClient::getInstance().cancelAll();
    EXPECT_EQ(HttpClient::getInstance().pendingCount(), 0u);
    // Gives a dropped callback the chance to run by mistake; the count below would then be 2.
    harness.step(10);
    // The refused one was delivered before the cancel; the slow one never is.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].tag, "file");

    // A callback may send again; the new request is served on later frames.
    HttpClient::getInstance().get(url("/hello"), "first", [this](const HttpResponse& r) {
        replies.push_back(r);
        HttpClient::getInstance().get(url("/hello"), "second", collect());
    });
    // Three in all: the refused file URL from before, then "first", then "second", which is sent
    // from inside the callback of "first".
    ASSERT_TRUE(waitFor(3));
    EXPECT_EQ(replies[2].tag, "second");
    EXPECT_TRUE(replies[2].success);
}

// A picture reply is decoded off the main thread before its callback, within the budget of its
// request, and the replies that come after it wait for it.
TEST_F(HttpClientTest, PictureRepliesAreDecodedBeforeTheirCallbackAndKeepTheirPlace) {
    // 2048 x 2048 pixels at 4 bytes each are 16777216 bytes, exactly what the big picture needs.
    // After it not even the 64 x 64 one, at 16384 bytes, fits.
    auto budget = std::make_shared<eng::PictureBudget>(2048u * 2048u * 4u);
    auto getPicture = [&](int side, const std::string& tag) {
        eng::HttpRequest request;
        request.url = url("/picture/" + std::to_string(side));
        request.tag = tag;
        request.picture = true;
        request.pictureBudget = budget;
        HttpClient::getInstance().send(std::move(request), collect());
    };
    getPicture(2048, "big");
    // Once the big picture's bytes are in, a small reply follows; its callback comes second.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Watches the journal instead of the replies, so that the next request can go out before the
    // picture's callback has run. After five seconds the loop gives up and the checks below
    // decide.
    while (Journal::getInstance().find("http", "phase", "reply").empty() && std::chrono::steady_clock::now() < until)
        harness.step();
    HttpClient::getInstance().get(url("/hello"), "hello", collect());
    getPicture(64, "over the budget");
    ASSERT_TRUE(waitFor(3));
    EXPECT_EQ(replies[0].tag, "big");
    EXPECT_EQ(replies[1].tag, "hello");
    ASSERT_NE(replies[0].picture, nullptr);
    EXPECT_EQ(replies[0].picture->getWidth(), 2048);
    EXPECT_EQ(replies[1].picture, nullptr) << "only picture requests are decoded";
    // A picture that does not fit still comes as an object, but an empty one; null is what a
    // request that never asked for a picture gets.
    ASSERT_NE(replies[2].picture, nullptr);
    EXPECT_TRUE(replies[2].picture->isEmpty()) << "no room left in the budget";
    // Still just the big picture: the one that was turned away has taken nothing from the budget.
    EXPECT_EQ(budget->used(), 2048u * 2048u * 4u);
    // The stored replies hold the pictures, so clearing them lets the pictures go.
    replies.clear();
    EXPECT_EQ(budget->used(), 0u) << "a freed picture gives its bytes back";
}

}  // namespace
