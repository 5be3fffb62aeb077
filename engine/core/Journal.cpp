/*
 * Keeps an in-memory list of timed entries and writes it out as JSON. Times count from the instant
 * stored by restart(), read from the engine clock, so with a fixed clock the entries made between
 * two advances share one time. Entries stay in the order recorded, for find() as for toJson().
 */
#include "engine/core/Journal.h"

#include <cstdio>

#include "engine/base/Utf8.h"
#include "engine/core/Engine.h"

namespace eng {

namespace {

// Bytes that are no UTF-8 (a reply's raw body, say) are written as U+FFFD: the file stays JSON.
void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    // Bytes are taken as unsigned: as negative chars, those of multi-byte characters would pass
    // the c < 0x20 test below and be escaped instead of copied.
    for (unsigned char c : validUtf8(text)) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

}  // namespace

const std::string& Journal::Entry::get(const std::string& key) const {
    // The result is a reference, so the absent case needs a string that outlives the call. With
    // duplicate keys the first one wins.
    static const std::string empty;
    for (const auto& [k, v] : fields)
        if (k == key) return v;
    return empty;
}

Journal& Journal::getInstance() {
    static Journal journal;
    return journal;
}

void Journal::restart() {
    _entries.clear();
    // Taken together with the clearing, so no entry is left measured from an older start: with a
    // start of 100, a call at 102.5 is stamped 2.5.
    _start = Engine::getInstance().getClock().now();
}

void Journal::record(const std::string& kind, std::vector<std::pair<std::string, std::string>> fields) {
    _entries.push_back({Engine::getInstance().getClock().now() - _start, kind, std::move(fields)});
}

std::vector<Journal::Entry> Journal::find(const std::string& kind, const std::string& key,
                                          const std::string& value) const {
    std::vector<Entry> out;
    // An empty key selects the whole kind. An absent field reads as "", so searching for an empty
    // value also finds entries without that key. Matches are copies and outlast a later clear().
    for (const Entry& e : _entries)
        if (e.kind == kind && (key.empty() || e.get(key) == value)) out.push_back(e);
    return out;
}

std::string Journal::toJson() const {
    std::string out = "[";
    bool first = true;
    for (const Entry& e : _entries) {
        out += first ? "\n  {" : ",\n  {";
        first = false;
        char t[32];
        std::snprintf(t, sizeof t, "%.4f", e.t);
        out += "\"t\": ";
        out += t;
        out += ", \"kind\": ";
        appendJsonString(out, e.kind);
        // Fields join t and kind in the same object, and their values are always quoted, numbers
        // included: "volume": "0.5".
        for (const auto& [k, v] : e.fields) {
            out += ", ";
            appendJsonString(out, k);
            out += ": ";
            appendJsonString(out, v);
        }
        out += "}";
    }
    // With no entries the brackets close at once, giving [] and a newline.
    out += first ? "]" : "\n]";
    out += "\n";
    return out;
}

}  // namespace eng
