// lunavelle-server: the promotion server the game's promotion client talks to.
// See README.md ("The promotion server") for the options and endpoints.

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "server/src/Options.h"
#include "server/src/PromotionServer.h"
#include "server/src/Store.h"

#ifndef LUNAVELLE_SERVER_SAMPLE_DIR
#define LUNAVELLE_SERVER_SAMPLE_DIR "sample"
#endif

int main(int argc, char** argv) {
    server::Options options;
    options.sampleDir = LUNAVELLE_SERVER_SAMPLE_DIR;
    std::string error;
    if (!server::parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "lunavelle-server: %s\n%s", error.c_str(), server::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(server::usage().c_str(), stdout);
        return 0;
    }

    server::Store store;
    if (!store.open(options.db, error)) {
        std::fprintf(stderr, "lunavelle-server: %s\n", error.c_str());
        return 1;
    }
    if (store.isEmpty()) {
        if (!store.seed(options.sampleDir, error)) {
            std::fprintf(stderr, "lunavelle-server: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "lunavelle-server: seeded %s from %s\n", options.db.c_str(), options.sampleDir.c_str());
    }
    // The server still runs: it may at least answer from what it can read.
    for (const std::string& problem : store.problems())
        std::fprintf(stderr, "lunavelle-server: warning: %s\n", problem.c_str());

    // SIGINT and SIGTERM are taken by a thread of their own (sigwait), which stops the server;
    // every other thread, the HTTP workers included, inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Every connection is a descriptor: as many as the system lets this process have.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    server::PromotionServer http(store);
    if (!http.bind(options.host, options.port, error)) {
        std::fprintf(stderr, "lunavelle-server: %s\n", error.c_str());
        return 1;
    }
    const bool v6 = options.host.find(':') != std::string::npos;
    const std::string own = "http://" + (v6 ? "[" + options.host + "]" : options.host) + ":" + std::to_string(http.port());
    http.setPublicUrl(options.publicUrl.empty() ? own : options.publicUrl);

    std::atomic<bool> serving{true};
    std::thread signals([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        if (serving) std::fprintf(stderr, "lunavelle-server: %s, stopping\n", sig == SIGINT ? "SIGINT" : "SIGTERM");
        // A signal that comes before the server listens would find nothing to stop: stop until
        // it has stopped.
        while (serving) {
            http.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });

    // The first line on standard output names the address, for scripts that start the server
    // on a free port.
    std::printf("listening on %s\n", own.c_str());
    std::fflush(stdout);
    const bool ran = http.run();
    serving = false;
    // If the server ended of itself, wake the signal thread.
    pthread_kill(signals.native_handle(), SIGTERM);
    signals.join();
    return ran ? 0 : 1;
}
