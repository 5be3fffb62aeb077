/*
 * Turns the JSON text of a layout into a LayoutDocument, gathering each problem as a path into the
 * file plus a message, so that one run can report many mistakes. RapidJSON builds a value tree
 * first; a Parser then walks it, filling the node descriptions and after them the timeline. Only
 * when the node tree is complete are action tags checked for duplicates and timeline tracks
 * resolved to index paths, because both need the finished tree. Index paths count children in
 * drawing order, not file order. A second entry point lists the pictures that a parsed document
 * refers to.
 */
#include "engine/layout/LayoutDocument.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <unordered_map>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace eng {

namespace {

using rapidjson::Value;

// The root is depth 0, so a node at depth 64 is accepted and one at 65 is reported. The limit
// bounds the recursion of node() and also of the later walks over the finished tree, which have no
// check of their own.
constexpr int kMaxDepth = 64;

// Keys accepted on each node type. A new key needs an entry here or in makeKeys() and a branch in
// node(): without the entry it is reported as unknown, without the branch it is accepted and
// ignored.
const char* const kCommonKeys[] = {"type",    "name",    "tag",          "zOrder",      "actionTag",
                                   "position", "anchor", "scale",        "rotation",    "visible",
                                   "opacity", "color",   "cascadeOpacity", "cascadeColor", "children"};

// Builds the full list for one type: the common keys first, then its own. The order shows up in
// the "known:" part of error messages.
std::vector<std::string> makeKeys(LayoutNodeType type) {
    std::vector<std::string> keys(std::begin(kCommonKeys), std::end(kCommonKeys));
    auto add = [&keys](std::initializer_list<const char*> more) { keys.insert(keys.end(), more.begin(), more.end()); };
    switch (type) {
        case LayoutNodeType::Node: add({"size"}); break;
        case LayoutNodeType::Sprite: add({"picture", "flipX", "flipY", "blend"}); break;
        case LayoutNodeType::Label:
            add({"text", "font", "fontSize", "textColor", "textArea", "hAlign", "vAlign"});
            break;
        case LayoutNodeType::ProgressBar: add({"picture", "percent", "direction"}); break;
        case LayoutNodeType::ScrollView: add({"size", "innerSize", "direction", "bounce"}); break;
    }
    return keys;
}

// The lists are built once, on the first call, and handed out by reference afterwards.
const std::vector<std::string>& keysOf(LayoutNodeType type) {
    // Indexed by the numeric value of the enum, so the entries must stand in the order of
    // LayoutNodeType's enumerators; a new type has to be added at the matching place.
    static const std::vector<std::string> all[] = {makeKeys(LayoutNodeType::Node), makeKeys(LayoutNodeType::Sprite),
                                                   makeKeys(LayoutNodeType::Label), makeKeys(LayoutNodeType::ProgressBar),
                                                   makeKeys(LayoutNodeType::ScrollView)};
    return all[static_cast<int>(type)];
}

struct TypeName {
    const char* name;
    LayoutNodeType type;
};
// Read in both directions: node() goes from the name in the file to the type, layoutNodeTypeName()
// from the type back to the name.
const TypeName kTypes[] = {{"node", LayoutNodeType::Node},
                           {"sprite", LayoutNodeType::Sprite},
                           {"label", LayoutNodeType::Label},
                           {"progress_bar", LayoutNodeType::ProgressBar},
                           {"scroll_view", LayoutNodeType::ScrollView}};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Wording for the "found ..." half of a message. An object is what remains once the other JSON
// types are ruled out.
const char* jsonTypeName(const Value& v) {
    if (v.IsNull()) return "null";
    if (v.IsBool()) return "a boolean";
    if (v.IsNumber()) return "a number";
    if (v.IsString()) return "a string";
    if (v.IsArray()) return "an array";
    return "an object";
}

// Value of one hex digit in either case, 'b' and 'B' both giving 11. The -1 for other characters
// is what color() tests before it combines digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads JSON values into the description structs. An error is recorded and reading goes on with
// the next sibling where that still makes sense. The readers return false on failure so that
// callers can skip follow-up checks; the single-value ones leave their output untouched then,
// while pair() and size() may already have written to it.
class Parser {
public:
    explicit Parser(std::vector<LayoutIssue>& errors) : _errors(errors) {}

    // Kept as a flag of its own because the error list belongs to the caller and may hold entries
    // from before this parse.
    bool failed() const { return _failed; }

    void error(const std::string& where, const std::string& message) {
        _errors.push_back({where, message});
        _failed = true;
    }

    // Names only the JSON type that was found, so 1.5 given for an integer reads "expected a whole
    // number, found a number".
    void expected(const std::string& where, const char* what, const Value& v) {
        error(where, std::string("expected ") + what + ", found " + jsonTypeName(v));
    }

    // Reports keys of `object` outside `allowed`.
    void checkKeys(const Value& object, const std::string& where, const std::vector<std::string>& allowed,
                   const std::string& context) {
        // The value must already be known to be an object, since walking members is not defined
        // for other types. Unknown keys are errors but do not stop the caller.
        for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
            std::string key = it->name.GetString();
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                error(where + "/" + key, "unknown key " + quoted(key) + " in " + context + " (known: " +
                                             joinNames(allowed) + ")");
        }
    }

    bool number(const Value& v, const std::string& where, float& out) {
        if (!v.IsNumber()) {
            expected(where, "a number", v);
            return false;
        }
        double d = v.GetDouble();
        // Exactly 1e7 still passes. The limit lies below 2^24 = 16777216, so whole numbers within
        // the range survive the conversion to float unchanged.
        if (!std::isfinite(d) || std::fabs(d) > 1e7) {
            error(where, "number out of range");
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }

    bool integer(const Value& v, const std::string& where, int& out, long lo, long hi) {
        // Numbers written with a fraction or exponent are held as doubles, so 3.0 is refused here
        // just as 3.5 is.
        if (!v.IsInt64()) {
            expected(where, "a whole number", v);
            return false;
        }
        long long i = v.GetInt64();
        // Both bounds are inclusive and compared in 64 bits before narrowing. The cast below is
        // exact as long as callers pass bounds that fit an int.
        if (i < lo || i > hi) {
            error(where, "value " + std::to_string(i) + " outside " + std::to_string(lo) + ".." + std::to_string(hi));
            return false;
        }
        out = static_cast<int>(i);
        return true;
    }

    bool boolean(const Value& v, const std::string& where, bool& out) {
        if (!v.IsBool()) {
            expected(where, "true or false", v);
            return false;
        }
        out = v.GetBool();
        return true;
    }

    bool string(const Value& v, const std::string& where, std::string& out) {
        if (!v.IsString()) {
            expected(where, "a string", v);
            return false;
        }
        // The explicit length keeps a string that contains an escaped zero character whole.
        out.assign(v.GetString(), v.GetStringLength());
        return true;
    }

    bool pair(const Value& v, const std::string& where, float& a, float& b) {
        if (!v.IsArray() || v.Size() != 2) {
            expected(where, "an array of two numbers", v);
            return false;
        }
        // Both are read so that both are reported when both are wrong.
        const bool first = number(v[0], where + "/0", a);
        const bool second = number(v[1], where + "/1", b);
        return first && second;
    }

    bool vec2(const Value& v, const std::string& where, Vec2& out) { return pair(v, where, out.x, out.y); }

    bool size(const Value& v, const std::string& where, Size& out) {
        // The two numbers are stored before the sign is checked, so a refused size can leave
        // negative values in the output. Zero is allowed here; the design size has a stricter
        // check of its own.
        if (!pair(v, where, out.width, out.height)) return false;
        if (out.width < 0 || out.height < 0) {
            error(where, "a size cannot be negative");
            return false;
        }
        return true;
    }

    // "#rrggbb", "#rrggbbaa" (when `alpha`), [r, g, b] or [r, g, b, a] (when `alpha`).
    bool color(const Value& v, const std::string& where, uint8_t out[4], bool alpha) {
        // Opaque unless a fourth component replaces it. This entry is written even when alpha is
        // not accepted, so callers must pass room for four bytes.
        out[3] = 255;
        if (v.IsString()) {
            std::string s = v.GetString();
            // Seven characters are '#' plus three pairs of digits, nine add the alpha pair. The
            // loop below starts at 1 to skip the '#'.
            bool ok = !s.empty() && s[0] == '#' && (s.size() == 7 || (alpha && s.size() == 9));
            for (size_t i = 1; ok && i < s.size(); ++i) ok = hexDigit(s[i]) >= 0;
            if (!ok) {
                error(where, std::string("expected a colour \"#rrggbb\"") + (alpha ? " or \"#rrggbbaa\"" : "") +
                                 ", found " + quoted(s));
                return false;
            }
            // Each step takes the two digits after position i. For "#ff8000", i = 0 gives 15 * 16
            // + 15 = 255, i = 2 gives 8 * 16 + 0 = 128 and i = 4 gives 0; i = 6 ends the loop
            // because 7 is not below 7.
            for (size_t i = 0; i + 1 < s.size(); i += 2)
                out[i / 2] = static_cast<uint8_t>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            return true;
        }
        if (v.IsArray() && (v.Size() == 3 || (alpha && v.Size() == 4))) {
            bool ok = true;
            for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
                int c = 0;
                // The call stands before "&& ok" so that components after a bad one are still
                // checked and reported. A bad component is stored as 0.
                ok = integer(v[i], where + "/" + std::to_string(i), c, 0, 255) && ok;
                out[i] = static_cast<uint8_t>(c);
            }
            return ok;
        }
        expected(where, alpha ? "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)])" : "a colour (\"#rrggbb\" or [r, g, b])",
                 v);
        return false;
    }

    bool color3(const Value& v, const std::string& where, Color3B& out) {
        // Four bytes although three are used, because color() also fills the alpha entry.
        uint8_t c[4];
        if (!color(v, where, c, false)) return false;
        out = Color3B(c[0], c[1], c[2]);
        return true;
    }

    // One of `names`, giving its index.
    bool choice(const Value& v, const std::string& where, std::initializer_list<const char*> names, int& out) {
        // The order of the list carries meaning: callers compare the index or cast it to an enum,
        // so names must not be reordered on their own. With no match the output keeps its earlier
        // value.
        std::string s;
        if (!string(v, where, s)) return false;
        int i = 0;
        std::vector<std::string> all;
        for (const char* n : names) {
            if (s == n) {
                out = i;
                return true;
            }
            all.push_back(quoted(n));
            ++i;
        }
        error(where, "unknown value " + quoted(s) + " (known: " + joinNames(all) + ")");
        return false;
    }

    // Fills one description and recurses into its children. Problems that make the rest unreadable
    // (not an object, too deep, no usable type) end this node, children included; a bad value
    // costs only its own key.
    void node(const Value& v, const std::string& where, LayoutNodeDesc& out, int depth) {
        // Set before the checks, so that even a rejected node carries its path for later messages.
        out.where = where;
        if (!v.IsObject()) {
            expected(where, "a node object", v);
            return;
        }
        if (depth > kMaxDepth) {
            error(where, "nodes nested too deep");
            return;
        }
        // Looked up ahead of the other keys, since the type decides which keys are allowed and how
        // "direction" is read, and JSON members may come in whatever order.
        auto typeIt = v.FindMember("type");
        if (typeIt == v.MemberEnd()) {
            error(where, "a node needs a \"type\"");
            return;
        }
        std::string typeName;
        if (!string(typeIt->value, where + "/type", typeName)) return;
        bool known = false;
        for (const TypeName& t : kTypes)
            if (typeName == t.name) {
                out.type = t.type;
                known = true;
            }
        if (!known) {
            std::vector<std::string> all;
            for (const TypeName& t : kTypes) all.push_back(quoted(t.name));
            error(where + "/type", "unknown node type " + quoted(typeName) + " (known: " + joinNames(all) + ")");
            return;
        }
        checkKeys(v, where, keysOf(out.type), std::string("a ") + typeName + " node");

        // Goes through the members in file order, so the last readable value of a repeated key
        // stays. A key that belongs to another type has been reported by checkKeys() but still
        // reaches its branch here; that does no more than fill a field of a document that has
        // already failed.
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
            const std::string key = it->name.GetString();
            const Value& value = it->value;
            const std::string at = where + "/" + key;
            if (key == "name") string(value, at, out.name);
            else if (key == "tag") integer(value, at, out.tag, INT32_MIN, INT32_MAX);
            else if (key == "zOrder") integer(value, at, out.zOrder, INT32_MIN, INT32_MAX);
            else if (key == "actionTag") integer(value, at, out.actionTag, 0, INT32_MAX);
            else if (key == "position") vec2(value, at, out.position);
            else if (key == "anchor") out.hasAnchor = vec2(value, at, out.anchor);
            else if (key == "size") out.hasSize = size(value, at, out.size);
            else if (key == "scale") {
                // One number scales both axes, so 2 gives 2 and 2; an array sets them separately.
                if (value.IsNumber()) {
                    if (number(value, at, out.scaleX)) out.scaleY = out.scaleX;
                } else if (value.IsArray()) {
                    pair(value, at, out.scaleX, out.scaleY);
                } else {
                    expected(at, "a number or an array of two numbers", value);
                }
            } else if (key == "rotation") number(value, at, out.rotation);
            else if (key == "visible") boolean(value, at, out.visible);
            else if (key == "opacity") {
                // Read into an int because integer() writes one; the range 0..255 makes the
                // narrowing exact.
                int o = 255;
                if (integer(value, at, o, 0, 255)) out.opacity = static_cast<uint8_t>(o);
            } else if (key == "color") color3(value, at, out.color);
            else if (key == "cascadeOpacity") boolean(value, at, out.cascadeOpacity);
            else if (key == "cascadeColor") boolean(value, at, out.cascadeColor);
            else if (key == "picture") {
                // The emptiness test runs only after a successful read, so a value of the wrong
                // type gives one message and not two.
                if (string(value, at, out.picture) && out.picture.empty()) error(at, "empty picture name");
            } else if (key == "flipX") boolean(value, at, out.flipX);
            else if (key == "flipY") boolean(value, at, out.flipY);
            else if (key == "blend") {
                int b = 0;
                // Index 1 of the list is "additive".
                if (choice(value, at, {"normal", "additive"}, b)) out.additive = b == 1;
            } else if (key == "text") string(value, at, out.text);
            else if (key == "font") string(value, at, out.font);
            else if (key == "fontSize") {
                if (number(value, at, out.fontSize) && out.fontSize <= 0) error(at, "a font size must be positive");
            } else if (key == "textColor") {
                uint8_t c[4];
                if (color(value, at, c, true)) out.textColor = Color4B(c[0], c[1], c[2], c[3]);
            } else if (key == "textArea") size(value, at, out.textArea);
            else if (key == "hAlign") choice(value, at, {"left", "center", "right"}, out.hAlign);
            else if (key == "vAlign") choice(value, at, {"top", "center", "bottom"}, out.vAlign);
            else if (key == "percent") {
                if (number(value, at, out.percent) && (out.percent < 0 || out.percent > 100))
                    error(at, "a percent lies in 0..100");
            } else if (key == "direction") {
                // The same key has two vocabularies. A progress bar stores a flag, true for index
                // 1; otherwise the index 0, 1 or 2 goes to scrollDirection as it is.
                if (out.type == LayoutNodeType::ProgressBar) {
                    int d = 0;
                    if (choice(value, at, {"left_to_right", "right_to_left"}, d)) out.rightToLeft = d == 1;
                } else {
                    choice(value, at, {"vertical", "horizontal", "both"}, out.scrollDirection);
                }
            } else if (key == "innerSize") size(value, at, out.innerSize);
            else if (key == "bounce") boolean(value, at, out.bounce);
            else if (key == "children") {
                if (!value.IsArray()) {
                    expected(at, "an array of nodes", value);
                    continue;
                }
                // Sized once before recursing, so the reference each call fills stays valid while
                // its siblings are read. A child that fails keeps its slot, and positions go on
                // matching the file.
                out.children.resize(value.Size());
                for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
                    node(value[i], at + "/" + std::to_string(i), out.children[i], depth + 1);
            }
        }
    }

    // Reads which node the track drives, then its property, then its keys. The property has to be
    // known first because it decides the form of each key's value. The node is only named here;
    // parseLayoutDocument() looks it up later.
    void track(const Value& v, const std::string& where, int length, TimelineTrack& out) {
        if (!v.IsObject()) {
            expected(where, "a track object", v);
            return;
        }
        checkKeys(v, where, {"node", "actionTag", "property", "keys"}, "a timeline track");
        auto nodeIt = v.FindMember("node");
        auto tagIt = v.FindMember("actionTag");
        // The two tests are equal when both keys are absent or both are present, and either case
        // is an error. Reading continues, so mistakes in the property and keys are reported too.
        if ((nodeIt == v.MemberEnd()) == (tagIt == v.MemberEnd())) {
            error(where, "a track names its node by exactly one of \"node\" (a name path) and \"actionTag\"");
        } else if (nodeIt != v.MemberEnd()) {
            string(nodeIt->value, where + "/node", out.nodePath);
        } else {
            // The flag is set only if the tag could be read. Otherwise the track is looked up by
            // its empty name path, which finds the root, so no second message about a missing node
            // follows.
            out.byActionTag = integer(tagIt->value, where + "/actionTag", out.actionTag, 0, INT32_MAX);
        }
        auto propIt = v.FindMember("property");
        int prop = 0;
        if (propIt == v.MemberEnd()) {
            error(where, "a track needs a \"property\"");
            return;
        }
        // The names must stand in the order of TimelineProperty's enumerators, as the index is
        // cast to that enum below.
        if (!choice(propIt->value, where + "/property",
                    {"position", "scale", "rotation", "opacity", "visible", "color", "picture"}, prop))
            return;
        out.property = static_cast<TimelineProperty>(prop);
        auto keysIt = v.FindMember("keys");
        if (keysIt == v.MemberEnd() || !keysIt->value.IsArray() || keysIt->value.Empty()) {
            error(where + "/keys", "a track needs a non-empty array \"keys\"");
            return;
        }
        const Value& keys = keysIt->value;
        // Below the smallest legal frame, so a first key at frame 0 passes.
        int previous = -1;
        for (rapidjson::SizeType i = 0; i < keys.Size(); ++i) {
            std::string at = where + "/keys/" + std::to_string(i);
            TimelineKey key;
            // Needs "this->" because the local variable hides the method of the same name. A key
            // that cannot be read is left out and takes no part in the order check.
            if (this->key(keys[i], at, out.property, length, key)) {
                // Equal frames are refused as well: 0, 10, 10 is reported at the third key. As the
                // previous frame is updated even after an error, 0, 10, 5, 7 gives one message, at
                // the 5.
                if (key.frame <= previous)
                    error(at + "/frame", "key frames must be in increasing order of frame");
                previous = key.frame;
                out.keys.push_back(key);
            }
        }
    }

    // Reads one key frame whose value has the form that the property asks for. Numeric kinds share
    // the value array, from one entry for rotation or opacity to three for a colour; visibility
    // and picture have fields of their own.
    bool key(const Value& v, const std::string& where, TimelineProperty property, int length, TimelineKey& out) {
        if (!v.IsObject()) {
            expected(where, "a key frame object", v);
            return false;
        }
        checkKeys(v, where, {"frame", "value", "ease"}, "a key frame");
        // Collects the outcome so that a bad frame does not hide a bad value. In the lines below
        // the reader is called before "&& ok" for the same reason; the other way round it would be
        // skipped after a first failure.
        bool ok = true;
        auto frameIt = v.FindMember("frame");
        if (frameIt == v.MemberEnd()) {
            error(where, "a key frame needs a \"frame\"");
            ok = false;
        } else {
            // The length itself is a legal frame: with length 60, frames 0 to 60 are accepted.
            ok = integer(frameIt->value, where + "/frame", out.frame, 0, length) && ok;
        }
        auto valueIt = v.FindMember("value");
        if (valueIt == v.MemberEnd()) {
            error(where, "a key frame needs a \"value\"");
            return false;
        }
        const Value& value = valueIt->value;
        const std::string at = where + "/value";
        switch (property) {
            case TimelineProperty::Position: ok = pair(value, at, out.value[0], out.value[1]) && ok; break;
            case TimelineProperty::Scale:
                if (value.IsNumber()) {
                    ok = number(value, at, out.value[0]) && ok;
                    // As for a node's scale, a single number applies to both axes.
                    out.value[1] = out.value[0];
                } else {
                    ok = pair(value, at, out.value[0], out.value[1]) && ok;
                }
                break;
            case TimelineProperty::Rotation: ok = number(value, at, out.value[0]) && ok; break;
            case TimelineProperty::Opacity: {
                int o = 0;
                ok = integer(value, at, o, 0, 255) && ok;
                // Kept on the 0..255 scale, not turned into a fraction.
                out.value[0] = static_cast<float>(o);
                break;
            }
            case TimelineProperty::Visible: ok = boolean(value, at, out.visible) && ok; break;
            case TimelineProperty::Color: {
                uint8_t c[4];
                ok = color(value, at, c, false) && ok;
                for (int i = 0; i < 3; ++i) out.value[i] = c[i];
                break;
            }
            case TimelineProperty::Picture:
                ok = string(value, at, out.picture) && ok;
                if (ok && out.picture.empty()) {
                    error(at, "empty picture name");
                    ok = false;
                }
                break;
        }
        // Optional; without it the key keeps the ease it was constructed with.
        auto easeIt = v.FindMember("ease");
        if (easeIt != v.MemberEnd()) {
            std::string name;
            if (!string(easeIt->value, where + "/ease", name)) return false;
            if (!timelineEaseFromName(name, out.ease)) {
                error(where + "/ease", "unknown ease " + quoted(name) + " (known: " + timelineEaseNames() + ")");
                return false;
            }
        }
        return ok;
    }

    // The frame rate and the tracks are optional, the length is not.
    void timeline(const Value& v, const std::string& where, TimelineDesc& out) {
        if (!v.IsObject()) {
            expected(where, "a timeline object", v);
            return;
        }
        checkKeys(v, where, {"frameRate", "length", "tracks"}, "the timeline");
        auto rateIt = v.FindMember("frameRate");
        if (rateIt != v.MemberEnd() && number(rateIt->value, where + "/frameRate", out.frameRate) &&
            (out.frameRate < 1.f || out.frameRate > 1000.f))
            error(where + "/frameRate", "a frame rate lies in 1..1000");
        auto lengthIt = v.FindMember("length");
        if (lengthIt == v.MemberEnd()) {
            error(where, "a timeline needs a \"length\" in frames");
            return;
        }
        // Has to be read before the tracks, since key frames are checked against it; without a
        // usable length the tracks are not read at all. A length of 0 is legal and leaves frame 0
        // as the only possible key.
        if (!integer(lengthIt->value, where + "/length", out.length, 0, 1000000)) return;
        auto tracksIt = v.FindMember("tracks");
        if (tracksIt == v.MemberEnd()) return;
        if (!tracksIt->value.IsArray()) {
            expected(where + "/tracks", "an array of tracks", tracksIt->value);
            return;
        }
        const Value& tracks = tracksIt->value;
        // A track that fails keeps its slot, so the index used when tracks are resolved still
        // gives the right path in messages.
        out.tracks.resize(tracks.Size());
        for (rapidjson::SizeType i = 0; i < tracks.Size(); ++i)
            track(tracks[i], where + "/tracks/" + std::to_string(i), out.length, out.tracks[i]);
    }

private:
    std::vector<LayoutIssue>& _errors;
    // Set by the first error and not reset; a Parser serves one document.
    bool _failed = false;
};

// Children in the order the loaded tree holds them: by z-order, then file order. Worked out
// once per node while tracks are resolved.
class DrawingOrder {
public:
    // The cache is keyed by the node's address, so the tree must not be changed or moved while
    // this object is in use. The returned reference survives later calls, because unordered_map
    // does not move its elements when it grows; resolveByTag() relies on that while it recurses.
    const std::vector<size_t>& of(const LayoutNodeDesc& node) {
        auto it = _orders.find(&node);
        if (it != _orders.end()) return it->second;
        std::vector<size_t> order(node.children.size());
        std::iota(order.begin(), order.end(), size_t{0});
        // Stable, so that children of equal z-order keep their file order. Z-orders 2, 0, 2, 1
        // give the file positions 1, 3, 0, 2.
        std::stable_sort(order.begin(), order.end(), [&node](size_t a, size_t b) {
            return node.children[a].zOrder < node.children[b].zOrder;
        });
        return _orders.emplace(&node, std::move(order)).first->second;
    }

private:
    std::unordered_map<const LayoutNodeDesc*, std::vector<size_t>> _orders;
};

// Follows a path such as "panel/title" down from the root, which is not named itself, and appends
// one drawing-order position per step. Among siblings of the same name the first in drawing order
// is taken, with no return to the others if the rest of the path fails below it. On false the
// output may hold the steps found so far.
bool resolveByName(const LayoutNodeDesc& root, const std::string& path, DrawingOrder& orders, std::vector<size_t>& out) {
    const LayoutNodeDesc* node = &root;
    size_t start = 0;
    // Empty parts are skipped: "/a//b/" finds the same node as "a/b", and an empty path gives the
    // root with no steps. "<=" lets a path ending in a slash reach its last, empty part.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        size_t length = (slash == std::string::npos ? path.size() : slash) - start;
        if (length > 0) {
            const std::vector<size_t>& order = orders.of(*node);
            size_t i = 0;
            // Compares the name with the current part of the path in place, without cutting out a
            // substring.
            while (i < order.size() && node->children[order[i]].name.compare(0, std::string::npos, path, start, length) != 0)
                ++i;
            if (i == order.size()) return false;
            // The position in drawing order is stored, not the place in the file. If "bg" with
            // z-order 5 comes before "hero" with z-order 0 in the file, "hero" is stored as 0.
            out.push_back(i);
            node = &node->children[order[i]];
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

// Depth-first search that uses the output as a stack: a position is pushed before entering a child
// and popped when nothing is found below it. On success the stack is the path, empty if the
// starting node itself matches; on failure it is back to what it was.
bool resolveByTag(const LayoutNodeDesc& node, int tag, DrawingOrder& orders, std::vector<size_t>& out) {
    if (node.actionTag == tag) return true;
    const std::vector<size_t>& order = orders.of(node);
    for (size_t i = 0; i < order.size(); ++i) {
        out.push_back(i);
        if (resolveByTag(node.children[order[i]], tag, orders, out)) return true;
        out.pop_back();
    }
    return false;
}

// Reports action tags used more than once, since a track that names its node by tag needs a single
// answer. The map keeps the path of the first user, so a third use is also reported against the
// first. Negative tags count as none.
void collectActionTags(const LayoutNodeDesc& node, std::map<int, std::string>& seen, Parser& parser) {
    if (node.actionTag >= 0) {
        auto it = seen.find(node.actionTag);
        if (it != seen.end())
            parser.error(node.where + "/actionTag",
                         "actionTag " + std::to_string(node.actionTag) + " is already used by " + it->second);
        else
            seen[node.actionTag] = node.where;
    }
    for (const LayoutNodeDesc& child : node.children) collectActionTags(child, seen, parser);
}

// Collects pairs of picture name and path in the file, parents before children. A picture used by
// several nodes is listed once for each.
void collectPictures(const LayoutNodeDesc& node, std::vector<std::pair<std::string, std::string>>& out) {
    if (!node.picture.empty()) out.emplace_back(node.picture, node.where + "/picture");
    for (const LayoutNodeDesc& child : node.children) collectPictures(child, out);
}

}  // namespace

const char* layoutNodeTypeName(LayoutNodeType type) {
    for (const TypeName& t : kTypes)
        if (t.type == type) return t.name;
    return "node";
}

// Replaces the output but appends to the error list without clearing it. True means that this call
// added no error; after false the output may be partly filled.
bool parseLayoutDocument(const std::string& text, LayoutDocument& out, std::vector<LayoutIssue>& errors) {
    out = LayoutDocument();
    rapidjson::Document doc;
    // The iterative mode keeps its nesting state off the call stack, so deeply nested text cannot
    // exhaust the stack here, before the depth limit in node() comes into play.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        errors.push_back({"", std::string("not valid JSON at byte ") + std::to_string(doc.GetErrorOffset()) + ": " +
                                  rapidjson::GetParseError_En(doc.GetParseError())});
        return false;
    }
    Parser parser(errors);
    if (!doc.IsObject()) {
        parser.expected("", "a layout object", doc);
        return false;
    }
    parser.checkKeys(doc, "", {"format", "version", "designSize", "root", "timeline"}, "the layout");
    auto formatIt = doc.FindMember("format");
    if (formatIt != doc.MemberEnd()) {
        std::string format;
        // The key may be left out; only a format that is present and different is an error.
        if (parser.string(formatIt->value, "/format", format) && format != "lunavelle-layout")
            parser.error("/format", "unknown format " + quoted(format) + " (expected \"lunavelle-layout\")");
    }
    auto versionIt = doc.FindMember("version");
    int version = 1;
    // Version 1 is the only one accepted, and also what a missing key means.
    if (versionIt != doc.MemberEnd()) parser.integer(versionIt->value, "/version", version, 1, 1);
    auto sizeIt = doc.FindMember("designSize");
    if (sizeIt == doc.MemberEnd())
        parser.error("", "a layout needs a \"designSize\" [width, height]");
    else if (parser.size(sizeIt->value, "/designSize", out.designSize) &&
             (out.designSize.width <= 0 || out.designSize.height <= 0))
        parser.error("/designSize", "a design size must be positive");
    auto rootIt = doc.FindMember("root");
    // Without a root there is nothing to resolve tracks against, so reading ends here; the errors
    // above only add to the list.
    if (rootIt == doc.MemberEnd()) {
        parser.error("", "a layout needs a \"root\" node");
        return false;
    }
    parser.node(rootIt->value, "/root", out.root, 0);
    // Tested only for an object, because a root of another JSON type has been reported by node().
    if (rootIt->value.IsObject() && out.root.type != LayoutNodeType::Node)
        parser.error("/root/type", "the root of a layout is a plain \"node\"");
    // A root without a usable size of its own takes the design size, which is why that is read
    // first.
    if (!out.root.hasSize) out.root.size = out.designSize;

    std::map<int, std::string> actionTags;
    // Runs even without a timeline, so duplicate tags are errors in each layout that has a root.
    collectActionTags(out.root, actionTags, parser);

    auto timelineIt = doc.FindMember("timeline");
    if (timelineIt != doc.MemberEnd()) {
        out.hasTimeline = true;
        parser.timeline(timelineIt->value, "/timeline", out.timeline);
        // Created once the tree is finished, as its cache depends on node addresses, and shared by
        // the tracks so that a node's children are sorted only once.
        DrawingOrder orders;
        for (size_t i = 0; i < out.timeline.tracks.size(); ++i) {
            TimelineTrack& t = out.timeline.tracks[i];
            // The path leads from the root through drawing-order positions. An empty path with the
            // resolved flag set therefore means the root, not a failed search.
            t.resolved = t.byActionTag ? resolveByTag(out.root, t.actionTag, orders, t.indexPath)
                                       : resolveByName(out.root, t.nodePath, orders, t.indexPath);
            if (!t.resolved) {
                std::string where = "/timeline/tracks/" + std::to_string(i);
                if (t.byActionTag)
                    parser.error(where + "/actionTag", "no node has actionTag " + std::to_string(t.actionTag));
                else
                    parser.error(where + "/node", "no node at path " + quoted(t.nodePath));
            }
        }
    }
    return !parser.failed();
}

// Lists the pictures of the nodes first, then those of picture tracks, each with its path in the
// file and with repeats kept. The key numbers in those paths match the file if parsing succeeded,
// since track() drops keys it cannot read.
std::vector<std::pair<std::string, std::string>> layoutPictures(const LayoutDocument& doc) {
    std::vector<std::pair<std::string, std::string>> out;
    collectPictures(doc.root, out);
    for (size_t i = 0; i < doc.timeline.tracks.size(); ++i) {
        const TimelineTrack& t = doc.timeline.tracks[i];
        if (t.property != TimelineProperty::Picture) continue;
        for (size_t k = 0; k < t.keys.size(); ++k)
            out.emplace_back(t.keys[k].picture,
                             "/timeline/tracks/" + std::to_string(i) + "/keys/" + std::to_string(k) + "/value");
    }
    return out;
}

}  // namespace eng
