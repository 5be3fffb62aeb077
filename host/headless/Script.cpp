/*
 * Turns script text into ScriptCommand records, one for each line that is neither blank nor a
 * comment. parseScript numbers the lines and passes them to parseScriptLine, which trims a line,
 * stores it in the command and lets a LineParser fill the other fields. Verbs and numbers come
 * from the split words, while file names, answers and some node paths are cut from the stored text
 * so that their inner blanks survive. An empty string means success throughout, and parseScript
 * stops at the first other result. Whether a node exists or a point lies in the window is not
 * checked here but when the command runs.
 */
#include "host/headless/Script.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "host/common/JavaSetup.h"
#include "host/common/TextValues.h"

namespace host {

namespace {

using Kind = ScriptCommand::Kind;

// Every blank that split() also splits at, so that a line left after trimming has a word.
constexpr const char* kBlanks = " \t\r\v\f";

// A script with CRLF line ends leaves a '\r' at the end of each line read by getline; it goes
// here, so it cannot become part of a path or an answer.
std::string trim(const std::string& s) {
    size_t begin = s.find_first_not_of(kBlanks);
    // With nothing but blanks there is no last character to find either, so this must return
    // before the substr below.
    if (begin == std::string::npos) return "";
    size_t end = s.find_last_not_of(kBlanks);
    return s.substr(begin, end - begin + 1);
}

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> words;
    std::istringstream in(s);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// Whether a file name ends in ".png", in any case.
bool endsWithPng(const std::string& path) {
    // Without this check the subtraction below would wrap around for a shorter name, and substr
    // would throw.
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    // std::tolower is undefined for negative values, which a plain char can hold for bytes above
    // 127, hence the cast to unsigned char.
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".png";
}

// The text after the first `count` words, blanks around it removed.
std::string restAfter(const std::string& s, size_t count) {
    // Each round skips the blanks before a word and then the word, leaving `pos` on the blank
    // after it. For "shot my  file.png" and a count of 1 that is index 4, and the result is "my
    // file.png" with both inner spaces kept. Text with no more than `count` words gives "", which
    // callers report as a missing argument.
    size_t pos = 0;
    for (size_t i = 0; i < count; ++i) {
        pos = s.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return "";
        pos = s.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    return trim(s.substr(pos));
}

// Parses one command line; returns "" or the reason it is wrong.
class LineParser {
public:
    // Splits the text at once, so cmd.text must be set before the parser is made.
    explicit LineParser(ScriptCommand& cmd) : _cmd(cmd), _words(split(cmd.text)) {}

    // Meant to be called once for each parser and on a fresh command: it removes a word from
    // _words and appends to _cmd.path. The text must hold at least one word, which parseScriptLine
    // makes sure of by turning blank lines away. The more specific forms of a verb are tested
    // before its general form.
    std::string parse() {
        const std::string& verb = _words[0];
        // "VERB if node ...": the node command of that verb, for a node that may be missing.
        if ((verb == "tap" || verb == "down" || verb == "move") && _words.size() >= 3 && _words[1] == "if" &&
            _words[2] == "node") {
            // With the "if" gone, the branches below see the same word positions as in the plain
            // command. The text still holds it, so restAfter has to skip one word more: for "tap
            // if node A/B" it skips 3 words, not 2.
            _words.erase(_words.begin() + 1);
            _skipped = 1;
            _cmd.ifAny = true;
        }
        size_t n = _words.size();
        if (verb == "wait") {
            _cmd.kind = Kind::Wait;
            if (n != 2) return "expected: wait SECONDS";
            return seconds(1);
        }
        if (verb == "tap" && n >= 2 && _words[1] == "node") {
            // The path, then an optional offset.
            _cmd.kind = Kind::TapNode;
            // Five words are the least that leave a path beside the two numbers. "tap node List 3
            // 4" is the path "List" with the offset (3, 4), but "tap node 3 4" has only four words
            // and names the node "3 4".
            if (n >= 5 && parseNumber(_words[n - 2]) && parseNumber(_words[n - 1])) {
                for (size_t i = 2; i < n - 2; ++i) _cmd.path += (i == 2 ? "" : " ") + _words[i];
                return point(n - 2, _cmd.b);
            }
            _cmd.path = restAfter(_cmd.text, 2 + _skipped);
            return _cmd.path.empty() ? "expected: tap node PATH [DX DY]" : "";
        }
        if (verb == "tap") {
            _cmd.kind = Kind::Tap;
            if (n != 3) return "expected: tap X Y or tap node PATH";
            return point(1, _cmd.a);
        }
        if (verb == "drag" && n >= 2 && _words[1] == "node") {
            _cmd.kind = Kind::DragNode;
            // The last three words are X, Y and the seconds, so a path may itself contain blanks.
            // In "drag node Main Menu 100 200 1.5" n is 7, the path takes words 2 and 3, the point
            // starts at word 4 and the seconds are word 6.
            if (n < 6) return "expected: drag node PATH X Y SECONDS";
            for (size_t i = 2; i < n - 3; ++i) _cmd.path += (i == 2 ? "" : " ") + _words[i];
            return first(point(n - 3, _cmd.b), seconds(n - 1));
        }
        if (verb == "drag") {
            _cmd.kind = Kind::Drag;
            if (n != 6) return "expected: drag X1 Y1 X2 Y2 SECONDS";
            return first(first(point(1, _cmd.a), point(3, _cmd.b)), seconds(5));
        }
        if (verb == "down" && n >= 2 && _words[1] == "node") {
            _cmd.kind = Kind::DownNode;
            _cmd.path = restAfter(_cmd.text, 2 + _skipped);
            return _cmd.path.empty() ? "expected: down node PATH" : "";
        }
        if (verb == "move" && n >= 2 && _words[1] == "node") {
            // The path, then an optional offset and the seconds.
            _cmd.kind = Kind::MoveNode;
            if (n < 4) return "expected: move node PATH [DX DY] SECONDS";
            size_t pathEnd = n - 1;
            // Six words are the least for a path, an offset and the seconds. "move node A 5 -5
            // 0.5" gives pathEnd 3 and the path "A"; "move node A B 0.5" has no offset, so pathEnd
            // is 4 and the path is "A B".
            if (n >= 6 && parseNumber(_words[n - 3]) && parseNumber(_words[n - 2])) {
                pathEnd = n - 3;
                std::string error = point(pathEnd, _cmd.b);
                if (!error.empty()) return error;
            }
            for (size_t i = 2; i < pathEnd; ++i) _cmd.path += (i == 2 ? "" : " ") + _words[i];
            return seconds(n - 1);
        }
        if (verb == "design") {
            _cmd.kind = Kind::Design;
            if (n != 2) return "expected: design WxH";
            auto size = parseWindowSize(_words[1]);
            if (!size)
                return "bad size \"" + _words[1] + "\" (expected WxH in whole pixels, each side from 1 to " +
                       std::to_string(kMaxWindowSide) + ")";
            _cmd.b = eng::Vec2(size->width, size->height);
            return "";
        }
        // Must come before the general branch below, which would reject a lone "up" for lacking a
        // point.
        if (verb == "up" && n == 1) return bare(Kind::UpHere);
        if (verb == "down" || verb == "move" || verb == "up") {
            _cmd.kind = verb == "down" ? Kind::Down : verb == "move" ? Kind::Move : Kind::Up;
            if (n != 3 && n != 4) return "expected: " + verb + " X Y [FINGER]";
            std::string error = point(1, _cmd.a);
            if (!error.empty() || n == 3) return error;
            // The upper bound keeps the value within an int, so the cast below loses nothing.
            auto finger = parseInteger(_words[3], 0, 1000000);
            if (!finger) return "bad finger \"" + _words[3] + "\" (expected a whole number from 0)";
            _cmd.finger = static_cast<int>(*finger);
            return "";
        }
        if (verb == "key") {
            _cmd.kind = Kind::KeyBack;
            return n == 2 && _words[1] == "back" ? "" : "expected: key back";
        }
        if (verb == "background") return bare(Kind::Background);
        if (verb == "foreground") return bare(Kind::Foreground);
        if (verb == "quit") return bare(Kind::Quit);
        // Tested before the callback form, so "answer" after "java" is not looked up as a callback
        // name.
        if (verb == "java" && n >= 2 && _words[1] == "answer") {
            _cmd.kind = Kind::JavaAnswer;
            if (n < 3) return "expected: java answer METHOD TEXT";
            _cmd.name = _words[2];
            // May be empty: "java answer METHOD" with no text after it is accepted and answers
            // with an empty string.
            _cmd.value = restAfter(_cmd.text, 3);
            if (!isJavaGetter(_cmd.name))
                return "no getter \"" + _cmd.name + "\" (there are " + javaGetterNames() + ")";
            return "";
        }
        if (verb == "java") {
            _cmd.kind = Kind::JavaCallback;
            if (n != 2) return "expected: java CALLBACK or java answer METHOD TEXT";
            _cmd.name = _words[1];
            if (!isNativeCallback(_cmd.name))
                return "no native callback \"" + _cmd.name + "\" (there are " + nativeCallbackNames() + ")";
            return "";
        }
        if (verb == "shot") {
            std::string error = file(Kind::Shot, 1, "shot FILE.png");
            // A missing file name has already set its own error, which this check must not
            // replace.
            if (error.empty() && !endsWithPng(_cmd.path))
                error = "a screenshot is written as a PNG picture: its file name ends in .png";
            return error;
        }
        if (verb == "dump" && n >= 2 && _words[1] == "tree") return file(Kind::DumpTree, 2, "dump tree FILE.json");
        if (verb == "dump" && n >= 2 && _words[1] == "journal")
            return file(Kind::DumpJournal, 2, "dump journal FILE.json");
        if (verb == "dump") return "expected: dump tree FILE.json or dump journal FILE.json";
        return "unknown command \"" + verb + "\"";
    }

private:
    // Picks the leftmost error. Both arguments are evaluated before the call, so the later fields
    // are parsed even when an earlier one is wrong.
    static std::string first(const std::string& a, const std::string& b) { return a.empty() ? b : a; }

    std::string bare(Kind kind) {
        _cmd.kind = kind;
        return _words.size() == 1 ? "" : _words[0] + " takes no arguments";
    }

    std::string seconds(size_t at) {
        auto s = parseNumber(_words[at]);
        // Written as a negated range so that a NaN, for which both comparisons are false, is
        // refused as well.
        if (!s || !(*s >= 0 && *s <= ScriptCommand::kMaxSeconds))
            return "bad seconds \"" + _words[at] + "\" (expected a number from 0 to 86400)";
        _cmd.seconds = *s;
        return "";
    }

    // Reads the words `at` and `at + 1` without a bounds check, so callers compare the word count
    // first. `out` changes only on success.
    std::string point(size_t at, eng::Vec2& out) {
        auto x = parseNumber(_words[at]);
        auto y = parseNumber(_words[at + 1]);
        // Finite is tested after narrowing: 1e39 fits a double but not a float, and would
        // otherwise become an infinite coordinate.
        bool fits = x && y && std::isfinite(static_cast<float>(*x)) && std::isfinite(static_cast<float>(*y));
        if (!fits) return "bad point \"" + _words[at] + " " + _words[at + 1] + "\" (expected two numbers)";
        out = eng::Vec2(static_cast<float>(*x), static_cast<float>(*y));
        return "";
    }

    // Takes everything after the first `at` words as the file name, so names with blanks need no
    // quotes.
    std::string file(Kind kind, size_t at, const char* usage) {
        _cmd.kind = kind;
        _cmd.path = restAfter(_cmd.text, at);
        return _cmd.path.empty() ? std::string("expected: ") + usage : "";
    }

    ScriptCommand& _cmd;
    std::vector<std::string> _words;
    size_t _skipped = 0;  // words of the text not in _words (the "if" of "tap if node")
};

}  // namespace

std::string ScriptCommand::error(const std::string& message) const {
    return "line " + std::to_string(line) + ": " + text + ": " + message;
}

bool parseScriptLine(const std::string& raw, int line, ScriptCommand& out, std::string& error) {
    // A copy is made before `out` is reset, so `raw` may even be the text of `out` itself.
    std::string text = trim(raw);
    if (text.empty() || text[0] == '#') return false;
    // Clears what an earlier line left behind; the path in particular is built by appending.
    out = ScriptCommand{};
    out.line = line;
    out.text = text;
    error = LineParser(out).parse();
    if (!error.empty()) error = out.error(error);
    return true;
}

std::string parseScript(const std::string& source, std::vector<ScriptCommand>& out) {
    out.clear();
    std::istringstream in(source);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ScriptCommand cmd;
        std::string error;
        // The number goes up before the line is judged, so blank and comment lines count and
        // errors give the line an editor shows.
        if (!parseScriptLine(raw, ++line, cmd, error)) continue;
        // `out` then keeps the commands before the faulty line, so callers must look at the error
        // before using them.
        if (!error.empty()) return error;
        out.push_back(std::move(cmd));
    }
    return "";
}

std::string checkScriptForJvm(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& cmd : commands)
        if (cmd.kind == ScriptCommand::Kind::JavaAnswer)
            return cmd.error("answers are for the in-process Java part (--java builtin), not the JVM");
    return "";
}

}  // namespace host
