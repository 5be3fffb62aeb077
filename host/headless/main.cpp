// The headless host: the game with no window, driven by a script of timed inputs (or by
// commands answered one at a time), with dumps of the scene tree, the host-call journal and
// screenshots.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "host/common/GameHost.h"
#include "host/common/HostOptions.h"
#include "host/common/TempFolder.h"
#include "host/headless/Interactive.h"
#include "host/headless/Script.h"
#include "host/headless/ScriptRunner.h"

namespace {

// Returned for wrong options or a script that cannot be read or parsed, all found before the game
// is launched; kRunError stands for failures after that point.
constexpr int kUsageError = 2;
constexpr int kRunError = 1;

// The script's text; none, with `why`, when it cannot be read.
std::optional<std::string> readScript(const std::string& name, std::string& why) {
    // Reads to the end of standard input before a single command is parsed, so a piped script must
    // be complete before the game starts.
    if (name == "-") {
        std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        if (!std::cin.bad()) return text;
        why = "standard input cannot be read";
        return std::nullopt;
    }
    // A folder opens as a stream that reads as empty; that is no script. (Pipes are fine.)
    std::error_code ec;
    // The overload with an error code does not throw. For a name that does not exist it gives
    // false, and the fopen below then supplies the reason.
    if (std::filesystem::is_directory(name, ec)) {
        why = "it is a folder";
        return std::nullopt;
    }
    // Opened in binary so the bytes arrive unchanged; the line parser trims a '\r' itself.
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    // fread returns 0 at the end of the file as well as on an error, so only ferror tells them
    // apart. The reason is taken before fclose, which may change errno.
    if (std::ferror(file) != 0) why = std::strerror(errno);
    std::fclose(file);
    // `why` doubles as the failure flag, so the caller must pass it in empty.
    if (!why.empty()) return std::nullopt;
    return text;
}

double nowInWholeSeconds() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

int main(int argc, char** argv) {
    // argc may be 0, and argv[0] is then a null pointer from which no string can be made.
    const std::string program = argc > 0 ? argv[0] : "lunavelle-headless";
    host::HostOptions options = host::defaultHostOptions(host::HostKind::Headless);
    std::string error = host::parseHostOptions(host::HostKind::Headless, argc, argv, options);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n(%s --help lists the options)\n", program.c_str(), error.c_str(),
                     program.c_str());
        return kUsageError;
    }
    if (options.help) {
        std::fputs(host::hostUsage(host::HostKind::Headless, program).c_str(), stdout);
        return 0;
    }

    // Stays empty in interactive mode, where no script is read ahead.
    std::vector<host::ScriptCommand> commands;
    if (!options.interactive) {
        std::string why;
        std::optional<std::string> source = readScript(options.script, why);
        if (!source) {
            std::fprintf(stderr, "%s: cannot read the script %s: %s\n", program.c_str(), options.script.c_str(),
                         why.c_str());
            return kUsageError;
        }
        // The whole script is parsed before the launch, so a typing error in its last line shows
        // at once and not after the game has played up to it.
        error = host::parseScript(*source, commands);
        // Checked only after a clean parse, so that it does not replace an earlier error.
        if (error.empty() && options.java == host::JavaMode::Jvm) error = host::checkScriptForJvm(commands);
        if (!error.empty()) {
            std::fprintf(stderr, "%s: %s: %s\n", program.c_str(),
                         options.script == "-" ? "stdin" : options.script.c_str(), error.c_str());
            return kUsageError;
        }
    } else if (options.script != "-") {
        std::fprintf(stderr, "%s: --interactive reads its commands from standard input, not --script\n",
                     program.c_str());
        return kUsageError;
    }

    // Declared outside the block that holds the game, so it is destroyed after the game that uses
    // its path.
    std::optional<host::TempFolder> tempData;
    if (options.dataDir.empty()) {
        tempData.emplace("lunavelle-headless-");
        if (tempData->path().empty()) {
            std::fprintf(stderr, "%s: cannot make a temporary data folder\n", program.c_str());
            return kRunError;
        }
    }

    host::LaunchSettings settings;
    settings.window = options.window;
    settings.java = options.java;
    settings.dataDir = tempData ? tempData->path() : options.dataDir;
    settings.serverUrl = options.serverUrl;
    // The clock is fixed in either case: at the given time, or at the present one cut to whole
    // seconds.
    settings.fixedClock = options.epochSeconds ? *options.epochSeconds : nowInWholeSeconds();
    settings.seed = options.seed;
    settings.soundDevice = false;
    // Taken out before the launch because the game may ask for these values while it starts; run()
    // alone would set them too late.
    settings.javaAnswers = host::ScriptRunner::leadingAnswers(commands);

    if (options.interactive) return host::runInteractive(settings, std::cin, std::cout);

    int status = 0;
    {
        // The block ends the game's life before main returns its status.
        host::GameHost game;
        if (!game.launch(settings)) {
            status = kRunError;
        } else {
            // The runner is a temporary that is gone at the end of this statement, before the host
            // it refers to is shut down.
            error = host::ScriptRunner(game).run(commands);
            if (!error.empty()) {
                std::fprintf(stderr, "%s: %s: %s\n", program.c_str(),
                             options.script == "-" ? "stdin" : options.script.c_str(), error.c_str());
                status = kRunError;
            }
        }
        // Reached after a failed launch and a failed script as well as after a good run.
        game.shutdown();
    }
    return status;
}
