#pragma once

#include <map>
#include <string>
#include <variant>

namespace eng {

// Saved settings: bool, int and string values under string keys. Every set is written through
// to one file at once, atomically (a new file, then a rename), so a killed process loses
// nothing. A missing, broken or truncated file reads as empty; the next set rewrites it whole.
//
// The file lives in a folder that the host sets; by default $XDG_DATA_HOME/lunavelle, or
// ~/.local/share/lunavelle. A value asked for with another type than it was stored with gives
// the default. Every set is recorded in the journal (kind "store": key, type, value).
class KeyValueStore {
public:
    static constexpr const char* kFileName = "keys.json";

    static KeyValueStore& getInstance();

    // Moves the store to another folder; its file is read on next use.
    void setDirectory(const std::string& directory);
    const std::string& getDirectory() const { return _directory; }
    std::string getFilePath() const;
    static std::string defaultDirectory();

    bool getBool(const std::string& key, bool defaultValue = false);
    int getInt(const std::string& key, int defaultValue = 0);
    std::string getString(const std::string& key, const std::string& defaultValue = "");
    bool hasKey(const std::string& key);

    // Each returns whether the file was written; the value is kept in memory either way.
    bool setBool(const std::string& key, bool value);
    bool setInt(const std::string& key, int value);
    bool setString(const std::string& key, const std::string& value);

    // Drops what is in memory; the file is read again on next use.
    void reload();
    // Back to the default folder with nothing in memory (tests).
    void reset();

private:
    using Value = std::variant<bool, int, std::string>;

    KeyValueStore();
    void ensureLoaded();
    bool set(const std::string& key, Value value);
    bool save();

    std::string _directory;
    bool _loaded = false;
    bool _warnedWrite = false;
    std::map<std::string, Value> _values;
};

}  // namespace eng
