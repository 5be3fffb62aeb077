#pragma once

// The built promotion server as a process for play-throughs: lunavelle-server on a free
// loopback port with a fresh database seeded from the sample data, stopped with SIGTERM when
// it goes.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/e2e/HostProcess.h"

namespace e2e {

class PromoServerProcess {
public:
    explicit PromoServerProcess(const ScratchDir& dir) : _db(dir / "promo.sqlite"), _log(dir / "server.log") {
        const std::string out = dir / "server.out";
        _pid = ::fork();
        if (_pid == 0) {
            if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(_log.c_str(), "w", stderr)) ::_exit(127);
            ::execl(LUNAVELLE_SERVER_BIN, LUNAVELLE_SERVER_BIN, "--listen", "127.0.0.1:0", "--db", _db.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Its first line says where it listens.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const std::string marker = "listening on ";
        while (_url.empty() && std::chrono::steady_clock::now() < until) {
            const std::string said = readFile(out);
            const size_t at = said.find(marker), end = said.find('\n', at);
            if (at != std::string::npos && end != std::string::npos)
                _url = said.substr(at + marker.size(), end - at - marker.size());
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~PromoServerProcess() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        int status = 0;
        ::waitpid(_pid, &status, 0);
    }
    PromoServerProcess(const PromoServerProcess&) = delete;
    PromoServerProcess& operator=(const PromoServerProcess&) = delete;

    // "http://127.0.0.1:PORT"; "" when it did not start.
    const std::string& url() const { return _url; }
    const std::string& db() const { return _db; }
    std::string log() const { return readFile(_log); }

private:
    std::string _db, _log, _url;
    pid_t _pid = -1;
};

}  // namespace e2e
