/*
 * Runs programs as child processes for the end-to-end tests and gives back what they printed and
 * how they ended. One path runs a program to its end: input goes to a scratch file, the child
 * execs with its streams on files, and the parent reaps it before reading them. The other keeps a
 * server running for the life of an object and polls its output file for the address. The scratch
 * folder must outlive both, since the files live in it.
 */
#include "tests/e2e/HostProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <thread>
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
    // Standard streams go through files: no pipe can fill up and stall either side.
    ScratchDir io;
    std::string in = io / "stdin", out = io / "stdout", err = io / "stderr";
    writeAll(in, input);

    // Everything the child needs is built before the fork.
    std::vector<char*> argv;
    // argv and envp hold pointers into the caller's strings, not copies, so those strings must
    // stay unchanged until the exec.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The extra entries first: a name found twice reads as its first value.
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
    envp.push_back(nullptr);

    ProcessResult result;
    pid_t pid = ::fork();
    if (pid == 0) {
        int fdIn = ::open(in.c_str(), O_RDONLY);
        int fdOut = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int fdErr = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Streams are opened before the chdir, so their paths don't depend on workDir, while a
        // relative program path is resolved inside it. A failed setup or exec shows up as exit
        // code 127. _exit leaves the parent's copied stdio buffers unflushed.
        if (fdIn < 0 || fdOut < 0 || fdErr < 0 || ::chdir(workDir.c_str()) != 0) ::_exit(127);
        ::dup2(fdIn, 0);
        ::dup2(fdOut, 1);
        ::dup2(fdErr, 2);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid < 0) return result;
    int status = 0;
    bool reaped = false;
    if (terminateAfterSeconds > 0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(terminateAfterSeconds);
        while (!reaped && std::chrono::steady_clock::now() < deadline) {
            // WNOHANG gives 0 while the child runs and its pid once it has ended; reaped then
            // skips both the signal and the blocking wait below.
            reaped = ::waitpid(pid, &status, WNOHANG) == pid;
            if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!reaped) ::kill(pid, SIGTERM);
    }
    while (!reaped && ::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return result;
    }
    // A child ended by a signal keeps exitCode at -1; one that handles SIGTERM and exits reports
    // its own code.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.out = readFile(out);
    result.err = readFile(err);
    return result;
}

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lunavelle-e2e-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp replaces the X's in place, hence the writable, terminated copy. On failure _path
    // stays empty and the destructor removes nothing.
    if (::mkdtemp(buffer.data()) != nullptr) _path = buffer.data();
}

ScratchDir::~ScratchDir() {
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
    // Its first line says where it listens.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const std::string marker = "listening on ";
    while (_url.empty() && std::chrono::steady_clock::now() < until) {
        const std::string said = readFile(out);
        // The newline must be there too, or a half-written line would be taken. For "listening on
        // abc\n", at is 0 and end 16, so 16 - 0 - 13 leaves the 3 characters "abc".
        const size_t at = said.find(marker), end = said.find('\n', at);
        if (at != std::string::npos && end != std::string::npos)
            _url = said.substr(at + marker.size(), end - at - marker.size());
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

PromotionServer::~PromotionServer() {
    // kill with -1 would signal every process it may reach, so a failed fork must stop here.
    if (_pid <= 0) return;
    ::kill(_pid, SIGTERM);
    int status = 0;
    ::waitpid(_pid, &status, 0);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool fileExists(const std::string& path) {
    // The error code overload turns a failed lookup into false instead of an exception; a folder
    // is false too.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace e2e
