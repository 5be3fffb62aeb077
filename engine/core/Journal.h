#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {

// A record of every call the game makes out of itself (Java, sound, music, HTTP, saved keys),
// stamped with the engine clock, for tests and the headless host's dump.
class Journal {
public:
    struct Entry {
        double t = 0;  // clock seconds since the journal's start
        std::string kind;
        std::vector<std::pair<std::string, std::string>> fields;

        // The value of a field, or "" when absent.
        const std::string& get(const std::string& key) const;
    };

    static Journal& getInstance();

    // Clears the journal and stamps later entries from now.
    void restart();
    void record(const std::string& kind, std::vector<std::pair<std::string, std::string>> fields);
    const std::vector<Entry>& entries() const { return _entries; }
    // Entries of one kind, optionally those whose field `key` equals `value`.
    std::vector<Entry> find(const std::string& kind, const std::string& key = "",
                            const std::string& value = "") const;
    void clear() { _entries.clear(); }
    std::string toJson() const;

private:
    double _start = 0;
    std::vector<Entry> _entries;
};

}  // namespace eng
