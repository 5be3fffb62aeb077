#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/HostSettings.h"
#include "engine/render/Image.h"
#include "tests/support/Harness.h"
#include "tests/support/Wait.h"

namespace test {

// A scripted promotion server on a free loopback port: every request is recorded, POSTs to
// /v1/api/<endpoint> get the reply set for that endpoint ("{}" otherwise), GETs under
// /pictures/ a small PNG unless the picture is set to fail. Set as the game's server while it
// lives.
class FakePromoServer {
public:
    struct Request {
        std::string method, path, body;
    };

    FakePromoServer() {
        png = makePng();
        server.Post(R"(/v1/api/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            requests.push_back({"POST", req.path, req.body});
            auto found = replies.find(req.matches[1].str());
            if (found == replies.end()) {
                res.set_content("{}", "application/json");
                return;
            }
            res.status = found->second.first;
            res.set_content(found->second.second, "application/json");
        });
        server.Get(R"(/pictures/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            requests.push_back({"GET", req.path, ""});
            if (failing.count(req.matches[1].str())) {
                res.status = 404;
                return;
            }
            res.set_content(png, "image/png");
        });
        // One request a connection: stopping need not wait for idle keep-alive connections.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
        base = "http://127.0.0.1:" + std::to_string(port);
        eng::HostSettings::getInstance().set("server", base);
    }
    ~FakePromoServer() {
        eng::HostSettings::getInstance().unset("server");
        server.stop();
        thread.join();
    }

    void reply(const std::string& endpoint, const std::string& body, int status = 200) {
        std::lock_guard<std::mutex> lock(mutex);
        replies[endpoint] = {status, body};
    }
    void failPicture(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        failing[name] = true;
    }
    std::string picture(const std::string& name) const { return base + "/pictures/" + name; }

    std::vector<Request> received() {
        std::lock_guard<std::mutex> lock(mutex);
        return requests;
    }
    // The requests received, as "METHOD path body".
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const Request& r : received()) out.push_back(r.method + " " + r.path + (r.body.empty() ? "" : " " + r.body));
        return out;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex);
        requests.clear();
    }

    // Steps frames until `done` holds (the server answers in real time).
    static bool stepUntil(Harness& h, const std::function<bool()>& done) { return test::stepUntil(h, done); }

    std::string base;

private:
    static std::string makePng() {
        eng::Image image(3, 2);
        std::string path = "/tmp/lunavelle-promo-test-" + std::to_string(::getpid()) + ".png";
        image.saveToPNG(path);
        std::string bytes;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
            std::fclose(f);
        }
        std::remove(path.c_str());
        return bytes;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::vector<Request> requests;
    std::map<std::string, std::pair<int, std::string>> replies;
    std::map<std::string, bool> failing;
    std::string png;
};

}  // namespace test
