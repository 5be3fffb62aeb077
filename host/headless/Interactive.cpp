/*
 * Reads commands line by line, parses each with the script parser and runs it alone through a
 * ScriptRunner, flushing every status line so that a waiting reader can go on. An empty `runner`
 * means the game is not launched yet; until then Java answers gather in a copy of the settings.
 */
#include "host/headless/Interactive.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "host/headless/Script.h"
#include "host/headless/ScriptRunner.h"

namespace host {

int runInteractive(const LaunchSettings& settings, std::istream& in, std::ostream& out) {
    LaunchSettings launch = settings;
    GameHost game;
    std::optional<ScriptRunner> runner;
    auto reply = [&out](const std::string& status) { out << status << '\n' << std::flush; };

    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ScriptCommand cmd;
        std::string error;
        if (!parseScriptLine(raw, ++line, cmd, error)) {
            reply("ok");
            continue;
        }
        if (error.empty() && launch.java == JavaMode::Jvm) error = checkScriptForJvm({cmd});
        if (!error.empty()) {
            reply("error: " + error);
            continue;
        }
        if (!runner && cmd.kind == ScriptCommand::Kind::JavaAnswer) {
            launch.javaAnswers.emplace_back(cmd.name, cmd.value);
            reply("ok");
            continue;
        }
        // This holds for `quit` too: as the first command it launches the game before ending it.
        if (!runner) {
            if (!game.launch(launch)) {
                reply("error: the game did not launch");
                return 1;
            }
            runner.emplace(game);
            runner->setOutput(out);
        }
        if (cmd.kind == ScriptCommand::Kind::Quit) break;
        error = runner->run({cmd});
        // The "end" after the loop takes the place of this command's own status.
        if (eng::Engine::getInstance().isEnding()) break;
        reply(error.empty() ? "ok" : "error: " + error);
    }
    if (runner) reply("end");
    game.shutdown();
    return 0;
}

}  // namespace host
