/*
 * Turns the captions JSON into Caption values and answers questions about their roles. parse
 * checks the outer object and hands each list element to readEntry, which fills one Caption and
 * stops at its first fault, so a bad entry costs one error line and the rest are still read. One
 * table of role words serves both reading and roleName, so the two directions cannot disagree.
 */
#include "tools/Captions.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace captions {

namespace {

struct RoleWord {
    Role role;
    const char* word;
};

// A new Role needs a row here, or its word is refused and roleName gives "?". The list in the
// unknown-role message is written out separately and must follow.
const RoleWord kRoles[] = {{Role::Tool, "tool"},       {Role::Item, "item"},     {Role::Cell, "cell"},
                           {Role::Button, "button"},   {Role::Target, "target"}, {Role::Figure, "figure"},
                           {Role::Scenery, "scenery"}, {Role::Guide, "guide"}};

// A point may lie a little beyond its picture: a lipstick paints ahead of its tip.
constexpr double kPointMin = -2, kPointMax = 3;

// The bounds are inclusive: [0.5, 1.2] passes as a point above the top edge, [0.5, 3.1] is
// refused. `out` is written before the range test, so use it only on true.
bool readPoint(const rapidjson::Value& v, Point& out) {
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) return false;
    out = {v[0].GetDouble(), v[1].GetDouble()};
    return out.x >= kPointMin && out.x <= kPointMax && out.y >= kPointMin && out.y <= kPointMax;
}

// One entry; false with the fault in `why`.
bool readEntry(const rapidjson::Value& entry, Caption& c, std::string& why) {
    // The comma operator stores the message first, then makes false the returned value.
    if (!entry.IsObject()) return why = "an entry is not an object", false;
    if (!entry.HasMember("name") || !entry["name"].IsString() || entry["name"].GetStringLength() == 0)
        return why = "an entry without a name", false;
    // Read ahead of the loop so that later faults can start with the name, wherever its key stands
    // in the object.
    c.name = entry["name"].GetString();
    auto fail = [&](const std::string& message) { return why = c.name + ": " + message, false; };
    bool hasRole = false;
    for (auto m = entry.MemberBegin(); m != entry.MemberEnd(); ++m) {
        const std::string key = m->name.GetString();
        const rapidjson::Value& v = m->value;
        if (key == "name") continue;
        if (key == "role") {
            if (!v.IsString()) return fail("\"role\" is a string");
            const std::string word = v.GetString();
            for (const RoleWord& r : kRoles) {
                if (word != r.word) continue;
                c.role = r.role;
                hasRole = true;
            }
            if (!hasRole)
                return fail("unknown role \"" + word +
                            "\" (known: tool, item, cell, button, target, figure, scenery, guide)");
        } else if (key == "caption") {
            if (!v.IsString()) return fail("\"caption\" is a string");
            c.text = v.GetString();
        } else if (key == "points") {
            if (!v.IsArray() || v.Empty()) return fail("\"points\" is a list of [x, y] pairs");
            for (const rapidjson::Value& p : v.GetArray()) {
                Point point;
                if (!readPoint(p, point))
                    return fail("a point is [x, y], fractions of the picture from -2 to 3");
                c.points.push_back(point);
            }
        } else {
            return fail("unknown key \"" + key + "\" (known: name, role, caption, points)");
        }
    }
    if (!hasRole) return fail("no role");
    // Checked after the loop because JSON keys come in any order: the points may be read before
    // the role that decides whether they are allowed.
    if (!c.points.empty() && c.role != Role::Tool && c.role != Role::Guide)
        return fail("only a tool or a guide hand has points");
    // Catches a guide without points too, so drawing code can take the first point of a parsed
    // guide without testing for one.
    if (c.role == Role::Guide && c.points.size() != 1)
        return fail("a guide hand has one point, its fingertip");
    return true;
}

}  // namespace

std::vector<Caption> parse(const std::string& text, std::vector<std::string>& errors) {
    std::vector<Caption> out;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        errors.push_back(std::string("not JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) +
                         " at offset " + std::to_string(doc.GetErrorOffset()));
        return out;
    }
    if (!doc.IsObject() || !doc.HasMember("captions") || !doc["captions"].IsArray()) {
        errors.push_back("expected an object with a \"captions\" list");
        return out;
    }
    for (const rapidjson::Value& entry : doc["captions"].GetArray()) {
        Caption c;
        std::string why;
        if (readEntry(entry, c, why))
            out.push_back(std::move(c));
        else
            errors.push_back(why);
    }
    return out;
}

const char* roleName(Role role) {
    for (const RoleWord& r : kRoles)
        if (r.role == role) return r.word;
    return "?";
}

bool needsCaption(Role role) {
    return role == Role::Tool || role == Role::Item || role == Role::Cell || role == Role::Button;
}

bool blank(const std::string& text) {
    // The search also gives npos for an empty string, so "" counts as blank.
    return text.find_first_not_of(" \t\n") == std::string::npos;
}

}  // namespace captions
