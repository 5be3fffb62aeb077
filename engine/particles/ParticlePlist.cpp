/*
 * Reads a property list into a map from key to value, which number and text then query. parse
 * walks the dictionary's elements in order and remembers the last key until a value uses it up. A
 * number element that can't be read stays in the map, so has reports its key while number gives
 * the fallback.
 */
#include "engine/particles/ParticlePlist.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

namespace eng {

namespace {

// A whole-string finite number, surrounding blanks allowed.
bool parseNumber(const char* s, double& out) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    if (*s == '\0') return false;
    char* end = nullptr;
    // strtod sets errno on a range error but doesn't clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    double v = std::strtod(s, &end);
    // strtod also accepts "inf" and "nan", hence the finite check.
    if (end == s || errno == ERANGE || !std::isfinite(v)) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // Text left over, as in "12px", rejects the whole string.
    if (*end != '\0') return false;
    out = v;
    return true;
}

}  // namespace

bool ParticlePlist::parse(const std::string& text, std::string& error) {
    // Cleared before parsing, so a failure leaves no values from an earlier definition.
    _values.clear();
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        error = std::string("not well-formed XML (") + result.description() + ")";
        return false;
    }
    pugi::xml_node root = doc.child("plist");
    // The dictionary may also stand at the top without a plist element around it.
    pugi::xml_node dict = root ? root.child("dict") : doc.child("dict");
    if (!dict) {
        error = "no dictionary at the root";
        return false;
    }
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        const char* tag = n.name();
        if (std::strcmp(tag, "key") == 0) {
            key = n.child_value();
            haveKey = true;
            continue;
        }
        if (!haveKey) continue;  // a value without a key: skipped
        // The key is used up even when the value's type is skipped below, so the next value can't
        // be filed under it.
        haveKey = false;
        Value v;
        if (std::strcmp(tag, "real") == 0 || std::strcmp(tag, "integer") == 0) {
            v.isNumber = parseNumber(n.child_value(), v.number);
        } else if (std::strcmp(tag, "true") == 0 || std::strcmp(tag, "false") == 0) {
            v.isNumber = true;
            v.number = tag[0] == 't' ? 1 : 0;
        } else if (std::strcmp(tag, "string") == 0) {
            v.text = n.child_value();
            v.isNumber = parseNumber(v.text.c_str(), v.number);
        } else {
            continue;  // data, date, arrays and dictionaries are not used by particle definitions
        }
        // A repeated key keeps its last supported value.
        _values[key] = std::move(v);
    }
    return true;
}

float ParticlePlist::number(const std::string& key, float fallback) const {
    auto it = _values.find(key);
    if (it == _values.end() || !it->second.isNumber) return fallback;
    double v = it->second.number;
    // Beyond float range counts as unusable rather than infinity.
    if (std::fabs(v) > 3.0e38) return fallback;
    return static_cast<float>(v);
}

std::string ParticlePlist::text(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? std::string() : it->second.text;
}

}  // namespace eng
