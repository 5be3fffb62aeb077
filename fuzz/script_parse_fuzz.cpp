// Headless scripts are typed by people: any text must give commands or one error naming its
// line, and every command it gives must hold values the runner can use as they are.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/headless/Script.h"
#include "host/headless/ScriptRunner.h"

namespace {

bool finite(const eng::Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<host::ScriptCommand> commands;
    const std::string error = host::parseScript(text, commands);
    if (!error.empty()) {
        if (error.rfind("line ", 0) != 0) __builtin_trap();  // a refusal names the line
        return 0;
    }
    for (const host::ScriptCommand& cmd : commands) {
        if (!(cmd.seconds >= 0) || !finite(cmd.a) || !finite(cmd.b) || cmd.finger < 0 || cmd.line < 1)
            __builtin_trap();
        if (host::ScriptRunner::framesFor(cmd.seconds) < 0) __builtin_trap();
    }
    (void)host::checkScriptForJvm(commands);
    (void)host::ScriptRunner::leadingAnswers(commands);
    return 0;
}
