#pragma once

#include <string>
#include <vector>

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

// lunavelle-server on a free loopback port with a fresh database in `dir` seeded from the
// sample data (its standard output and log beside it); stopped with SIGTERM when it goes.
// url() is empty when it did not say where it listens within 20 s.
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
