/*
 * Starts child processes with fork and exec and talks to them through files rather than pipes. A
 * run goes from start() through wait(), which turns to stop() when its time is up, and ends in
 * finish(), which gathers the exit code and output. The system hands over a child's exit status
 * only once, so running() and wait() share _reaped and _status to keep it. The promotion server is
 * started separately, and its address is read from its output file.
 */
#include "tests/e2e/HostProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

void writeAll(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
}

}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, const std::string& workDir,
                         const std::vector<std::string>& env, double terminateAfterSeconds) {
    ChildProcess child;
    if (!child.start(program, args, input, workDir, env)) return {};
    return child.wait(terminateAfterSeconds);
}

// The body runs before _io is destroyed, so the child has ended before its stream files are
// removed.
ChildProcess::~ChildProcess() {
    if (_pid > 0 && !_reaped) stop(5);
}

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, const std::string& workDir, const std::vector<std::string>& env) {
    _io = std::make_unique<ScratchDir>();
    std::string in = *_io / "stdin", out = *_io / "stdout", err = *_io / "stderr";
    writeAll(in, input);

    // Everything the child needs is built before the fork.
    std::vector<char*> argv;
    // The argument arrays borrow the strings' storage; allocating after the fork could deadlock if
    // another thread held the allocator's lock.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The extra entries first: a name found twice reads as its first value.
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
    envp.push_back(nullptr);

    pid_t pid = ::fork();
    if (pid == 0) {
        int fdIn = ::open(in.c_str(), O_RDONLY);
        int fdOut = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int fdErr = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the exit handlers and buffered output copied from the test process. A failed
        // exec therefore shows as exit code 127, while start() still returns true.
        if (fdIn < 0 || fdOut < 0 || fdErr < 0 || ::chdir(workDir.c_str()) != 0) ::_exit(127);
        ::dup2(fdIn, 0);
        ::dup2(fdOut, 1);
        ::dup2(fdErr, 2);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    _pid = pid;
    _reaped = false;
    return pid > 0;
}

bool ChildProcess::running() {
    if (_pid <= 0 || _reaped) return false;
    // With WNOHANG, waitpid returns 0 while the child runs and its pid once it has ended. After
    // that the pid may be reused, so it is not waited on again.
    _reaped = ::waitpid(_pid, &_status, WNOHANG) == _pid;
    return !_reaped;
}

std::string ChildProcess::out() const { return _io ? readFile(*_io / "stdout") : ""; }
std::string ChildProcess::err() const { return _io ? readFile(*_io / "stderr") : ""; }

ProcessResult ChildProcess::wait(double seconds) {
    if (_pid <= 0) return {};
    // Zero seconds skips the deadline and blocks below; with 2, the child gets 2 s, then SIGTERM
    // and 30 s more before SIGKILL.
    if (seconds > 0 && !waitUntil([this] { return !running(); }, seconds)) return stop(30);
    while (!_reaped) {
        if (::waitpid(_pid, &_status, 0) == _pid) _reaped = true;
        else if (errno != EINTR) return {};
    }
    return finish(_status);
}

ProcessResult ChildProcess::stop(double graceSeconds) {
    if (_pid <= 0) return {};
    if (running()) ::kill(_pid, SIGTERM);
    // The second running() catches a child that ended just after the deadline, so no signal goes
    // to a reaped pid.
    if (!waitUntil([this] { return !running(); }, graceSeconds) && running()) {
        ::kill(_pid, SIGKILL);
        return wait();
    }
    return finish(_status);
}

ProcessResult ChildProcess::finish(int status) {
    ProcessResult result;
    // A child ended by a signal keeps the default -1; one that handles SIGTERM and exits with 0
    // reports 0.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.out = out();
    result.err = err();
    return result;
}

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lunavelle-e2e-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable, terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) != nullptr) _path = buffer.data();
}

ScratchDir::~ScratchDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
}

PromotionServer::PromotionServer(const ScratchDir& dir) : _db(dir / "promo.sqlite"), _log(dir / "server.log") {
    const std::string out = dir / "server.out";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(_log.c_str(), "w", stderr)) ::_exit(127);
        ::execl(LUNAVELLE_SERVER_BIN, LUNAVELLE_SERVER_BIN, "--listen", "127.0.0.1:0", "--db", _db.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    _pid = pid;
    if (pid < 0) return;
    // Its first line says where it listens; one that ends first never will.
    const std::string marker = "listening on ";
    waitUntil([&] {
        const std::string said = readFile(out);
        const size_t at = said.find(marker), end = said.find('\n', at);
        // Waiting for the newline too avoids taking a half-written address.
        if (at != std::string::npos && end != std::string::npos) {
            _url = said.substr(at + marker.size(), end - at - marker.size());
            return true;
        }
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) != _pid) return false;
        // The child is already reaped here, so the destructor must not signal its pid.
        _pid = -1;
        return true;
    });
}

PromotionServer::~PromotionServer() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGTERM);
    int status = 0;
    ::waitpid(_pid, &status, 0);
}

// A file that cannot be opened reads as empty, which lets the constructor above poll before the
// output exists.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace e2e
