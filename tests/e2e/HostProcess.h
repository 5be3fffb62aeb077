#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/Wait.h"

namespace e2e {

// What a host process did.
struct ProcessResult {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `args` in `workDir`, `input` on its standard input. `env` entries
// ("NAME=value") are added to the environment. With `terminateAfterSeconds` > 0 the process is
// sent SIGTERM once that time has passed, if it is still running.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, const std::string& workDir,
                         const std::vector<std::string>& env = {}, double terminateAfterSeconds = 0);

// A fresh folder for one test, removed with its content afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return _path; }
    std::string operator/(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

// A process that runs beside the test until it ends or is stopped: its standard streams go
// through files (no pipe can fill up and stall either side), readable while it runs.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();  // stops it (SIGTERM, then SIGKILL) if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` as runProcess does; false when it could not be started.
    bool start(const std::string& program, const std::vector<std::string>& args, const std::string& input,
               const std::string& workDir, const std::vector<std::string>& env = {});
    bool running();
    // What it has written so far.
    std::string out() const;
    std::string err() const;
    // Waits for it to end; after `seconds` (> 0) it is sent SIGTERM, and SIGKILL 30 s later.
    ProcessResult wait(double seconds = 0);
    // Sends SIGTERM and waits for it to end (SIGKILL after `graceSeconds`).
    ProcessResult stop(double graceSeconds = 60);

private:
    ProcessResult finish(int status);

    std::unique_ptr<ScratchDir> _io;
    int _pid = -1;
    bool _reaped = false;
    int _status = 0;
};

using test::waitUntil;

// lunavelle-server on a free loopback port with a fresh database in `dir` seeded from the
// sample data (its standard output and log beside it); stopped with SIGTERM when it goes.
// url() is empty when it ended (or, bounded by a generous deadline, never said where it
// listens).
class PromotionServer {
public:
    explicit PromotionServer(const ScratchDir& dir);
    ~PromotionServer();
    PromotionServer(const PromotionServer&) = delete;
    PromotionServer& operator=(const PromotionServer&) = delete;
    const std::string& url() const { return _url; }
    const std::string& db() const { return _db; }
    const std::string& log() const { return _log; }

private:
    std::string _db, _log, _url;
    int _pid = -1;
};

std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

}  // namespace e2e
