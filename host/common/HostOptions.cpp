/*
 * Turns a host's command line into HostOptions, and supplies the defaults it starts from and the
 * help text. Each argument is split into name and value, the name is looked up in a table for that
 * host, and the value is checked before it is stored. The first error ends the parse with its
 * message, and options already read stay stored in the output. The names appear in the table, in
 * the parsing code and in the help text, so a new option has to be added to all three.
 */
#include "host/common/HostOptions.h"

#include <vector>

#include "host/common/TextValues.h"

namespace host {

namespace {

struct OptionInfo {
    const char* name;
    bool desktop;
    bool headless;
};

// An option without a row here is refused before its value is looked at. Rows with false for the
// desktop are the headless-only options.
const OptionInfo kOptions[] = {
    {"size", true, true},   {"java", true, true}, {"data", true, true},    {"server", true, true},
    {"seed", false, true},  {"time", false, true}, {"script", false, true}, {"help", true, true},
    {"interactive", false, true},
};

// Null covers both a name nobody takes and one that only the other host takes, so "--seed" on the
// desktop is reported as unknown.
const OptionInfo* findOption(HostKind kind, const std::string& name) {
    for (const OptionInfo& o : kOptions)
        if (name == o.name && (kind == HostKind::Desktop ? o.desktop : o.headless)) return &o;
    return nullptr;
}

bool isHttpUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
    size_t scheme = startsWith("http://") ? 7 : startsWith("https://") ? 8 : 0;
    return scheme != 0 && url.size() > scheme;
}

// Stores one value, or returns a message and leaves `out` as it was, because each branch checks
// before it assigns. A name without a branch would be accepted silently, so every option with a
// value needs one here.
std::string applyOption(const std::string& name, const std::string& value, HostOptions& out) {
    std::string bad = "--" + name + ": bad value \"" + value + "\"";
    if (name == "size") {
        auto size = parseWindowSize(value);
        if (!size)
            return bad + " (expected WIDTHxHEIGHT, each side from 1 to " + std::to_string(kMaxWindowSide) +
                   " pixels, for example 540x960)";
        out.window = *size;
    } else if (name == "java") {
        if (value == "builtin")
            out.java = JavaMode::Builtin;
        else if (value == "jvm")
            out.java = JavaMode::Jvm;
        else
            return bad + " (expected builtin or jvm)";
    } else if (name == "data") {
        // An empty value gets this far through "--data=" or an empty argument. It is refused
        // because "" in dataDir already means the default folder.
        if (value.empty()) return bad + " (expected a folder)";
        out.dataDir = value;
    } else if (name == "server") {
        if (!isHttpUrl(value)) return bad + " (expected an http:// or https:// URL)";
        out.serverUrl = value;
    } else if (name == "seed") {
        // The range given here is what makes the narrowing cast below lossless.
        auto seed = parseInteger(value, 0, UINT32_MAX);
        if (!seed) return bad + " (expected a whole number from 0 to 4294967295)";
        out.seed = static_cast<uint32_t>(*seed);
    } else if (name == "time") {
        auto t = parseNumber(value);
        // Zero is valid and differs from leaving the option out, since the field is an optional.
        if (!t || *t < 0) return bad + " (expected seconds since the epoch)";
        out.epochSeconds = *t;
    } else if (name == "script") {
        if (value.empty()) return bad + " (expected a file, or - for standard input)";
        out.script = value;
    }
    return "";
}

}  // namespace

// Fields not set here keep their initialisers from the struct, such as seed 1 and an unset
// epochSeconds.
HostOptions defaultHostOptions(HostKind kind) {
    HostOptions o;
    if (kind == HostKind::Desktop) {
        o.window = eng::Size(540, 960);
        o.java = JavaMode::Jvm;
    } else {
        o.window = eng::Size(768, 1024);
        o.java = JavaMode::Builtin;
        o.script = "-";
    }
    return o;
}

// Starts at 1 because argv[0] is the program. A repeated option overwrites the earlier value, so
// the last one wins. "--help" does not end the loop, so "--help --java=x" still returns the error
// for java.
std::string parseHostOptions(HostKind kind, int argc, const char* const* argv, HostOptions& out) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A bare "--" passes this test with an empty name and is then refused as an unknown
        // option.
        if (arg.rfind("--", 0) != 0) return "unexpected argument \"" + arg + "\"";
        std::string name = arg.substr(2);
        std::string value;
        bool hasValue = false;
        // Splits at the first '=' only: "--data=a=b" gives the name "data" and the value "a=b".
        size_t eq = name.find('=');
        if (eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            // Tells "--data=", whose value is empty, from "--data", whose value is the next
            // argument.
            hasValue = true;
        }
        // Looked up before a value is taken, so the message names the unknown option and not a
        // missing value.
        if (findOption(kind, name) == nullptr) return "unknown option \"--" + name + "\"";
        // These two are plain switches and leave the next argument to be read as an option of its
        // own.
        if (name == "help" || name == "interactive") {
            if (hasValue) return "--" + name + " takes no value";
            (name == "help" ? out.help : out.interactive) = true;
            continue;
        }
        if (!hasValue) {
            if (i + 1 >= argc) return "--" + name + " needs a value";
            // Takes the next argument whatever it looks like and steps past it. This lets
            // "--script -" work, since a lone "-" would fail the prefix test at the top of the
            // loop.
            value = argv[++i];
        }
        std::string error = applyOption(name, value, out);
        if (!error.empty()) return error;
    }
    return "";
}

std::string hostUsage(HostKind kind, const std::string& program) {
    // The defaults quoted in both texts are typed out by hand, so a change in defaultHostOptions
    // or in the struct's initialisers has to be repeated here.
    if (kind == HostKind::Desktop) {
        return "Usage: " + program +
               " [options]\n"
               "Opens the game in a window.\n"
               "\n"
               "  --size WxH       window size in pixels (default 540x960); the window is resizable\n"
               "  --java MODE      jvm: the desktop Java part in an embedded JVM (default);\n"
               "                   builtin: the in-process stand-in\n"
               "  --data DIR       folder of the saved keys (default: the user's data folder)\n"
               "  --server URL     promotion server base URL\n"
               "  --help           this text\n"
               "\n"
               "Mouse and touch are touches; Escape and Backspace are the back key; minimising sends\n"
               "the game to the background.\n";
    }
    return "Usage: " + program +
           " [options]\n"
           "Runs the game without a window, driven by a script of timed inputs.\n"
           "\n"
           "  --size WxH       window size in pixels (default 768x1024)\n"
           "  --seed N         random seed (default 1)\n"
           "  --time EPOCH     fixed clock start in seconds since the epoch (default: now); the\n"
           "                   clock advances only with frames\n"
           "  --data DIR       folder of the saved keys (default: a fresh temporary folder,\n"
           "                   removed at exit)\n"
           "  --server URL     promotion server base URL\n"
           "  --java MODE      builtin: the in-process stand-in (default); jvm: the embedded JVM\n"
           "  --script FILE    the script to run; - for standard input (default)\n"
           "  --interactive    read commands from standard input one line at a time, each run at\n"
           "                   once and answered on standard output by one line: ok, error: WHY,\n"
           "                   or end when the game has ended (then the host exits)\n"
           "  --help           this text\n"
           "\n"
           "Script commands, one a line (blank lines and lines starting with # are ignored);\n"
           "coordinates are window pixels, origin bottom-left, y up:\n"
           "  wait SECONDS                     step frames of 1/60 s\n"
           "  tap X Y | tap node PATH [DX DY]  down, one frame, up (at the node's centre plus DX DY)\n"
           "  drag X1 Y1 X2 Y2 SECONDS         moves spread over the frames of SECONDS\n"
           "  drag node PATH X Y SECONDS\n"
           "  down|move|up X Y [FINGER]\n"
           "  down node PATH | up              finger 0 down at a node, up where it is\n"
           "  move node PATH [DX DY] SECONDS   finger 0 glides to the node's centre plus DX DY\n"
           "  tap|down|move if node ...        the same for a node that may be missing: then only\n"
           "                                   the command's frames pass\n"
           "  design WxH                       later DX DY are pixels of a WxH design frame,\n"
           "                                   scaled to the window as the game's layouts are\n"
           "  key back\n"
           "  background | foreground\n"
           "  java CALLBACK                    a native callback, as the Java part calls it\n"
           "  java answer METHOD TEXT          what the in-process Java part returns for a getter\n"
           "  shot FILE.png                    a PNG picture of the window\n"
           "  dump tree FILE.json | dump journal FILE.json (- is standard output)\n"
           "  quit\n";
}

}  // namespace host
