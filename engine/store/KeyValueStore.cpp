/*
 * Keeps typed settings in a map and mirrors them to one JSON file. Each lookup or set first calls
 * ensureLoaded(), which reads the file once and not again until reload() clears the flag. A set
 * then records the change in the journal, updates the map and rewrites the whole file. Changing
 * the folder goes through reload() too, so values from the old folder are not carried into the new
 * one.
 */
#include "engine/store/KeyValueStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Journal.h"
#include "engine/core/Warning.h"

namespace eng {

namespace {

// Creates `path` and its missing parents; true when the folder exists afterwards.
bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    // For "/a/b" this makes "/a", then "/a/b". Starting at 1 skips the empty part before a leading
    // slash, and running up to size() covers the last part, which has no slash after it.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // mkdir also gives EEXIST when the name belongs to a plain file, so the result is settled by
    // checking that the path is a folder.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The names must stay in the order of the alternatives in Value, since the index comes from the
// variant.
const char* typeName(size_t index) {
    static const char* names[] = {"bool", "int", "string"};
    return names[index];
}

std::string valueText(const std::variant<bool, int, std::string>& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    return std::get<std::string>(v);
}

}  // namespace

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore store;
    return store;
}

KeyValueStore::KeyValueStore() : _directory(defaultDirectory()) {}

std::string KeyValueStore::defaultDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME counts; otherwise HOME is used, and with that unset or empty
    // the folder is "./.local/share/lunavelle".
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/lunavelle";
    const char* home = std::getenv("HOME");
    std::string base = (home != nullptr && home[0] != '\0') ? home : ".";
    return base + "/.local/share/lunavelle";
}

void KeyValueStore::setDirectory(const std::string& directory) {
    _directory = directory;
    reload();
}

std::string KeyValueStore::getFilePath() const {
    if (_directory.empty() || _directory.back() == '/') return _directory + kFileName;
    return _directory + "/" + kFileName;
}

void KeyValueStore::reload() {
    _values.clear();
    _loaded = false;
    // Lets the next failed write warn again, as it may concern another folder.
    _warnedWrite = false;
}

void KeyValueStore::reset() {
    _directory = defaultDirectory();
    reload();
}

void KeyValueStore::ensureLoaded() {
    if (_loaded) return;
    // Set before reading, so a missing or broken file counts as loaded too and is not read, or
    // warned about, again on every call.
    _loaded = true;
    _values.clear();
    std::string path = getFilePath();
    std::optional<std::string> text = FileUtils::readFile(path);
    if (!text) return;  // no file yet

    rapidjson::Document doc;
    // Iterative: a file nested deep enough to exhaust the stack reads as broken, not as a crash.
    doc.Parse<rapidjson::kParseIterativeFlag>(text->data(), text->size());
    if (doc.HasParseError() || !doc.IsObject()) {
        warnf("store", "saved settings %s are unreadable and are ignored", path.c_str());
        return;
    }
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const rapidjson::Value& v = it->value;
        // Values of other kinds are skipped: 3 loads as an int, while 3.5, 3000000000, null and
        // arrays do not. As save() writes just the map, the next set drops them from the file.
        if (v.IsBool())
            _values[key] = v.GetBool();
        else if (v.IsInt())
            _values[key] = v.GetInt();
        else if (v.IsString())
            _values[key] = std::string(v.GetString(), v.GetStringLength());
    }
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) {
    ensureLoaded();
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const bool* b = std::get_if<bool>(&it->second);
    return b != nullptr ? *b : defaultValue;
}

int KeyValueStore::getInt(const std::string& key, int defaultValue) {
    ensureLoaded();
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const int* i = std::get_if<int>(&it->second);
    return i != nullptr ? *i : defaultValue;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& defaultValue) {
    ensureLoaded();
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const std::string* s = std::get_if<std::string>(&it->second);
    return s != nullptr ? *s : defaultValue;
}

// True for a value of any type, so a getter of another type may still return its default.
bool KeyValueStore::hasKey(const std::string& key) {
    ensureLoaded();
    return _values.count(key) != 0;
}

// The parameter's type picks the variant alternative, and so the getter that will find the value
// later. Setting a key again with another type replaces both value and type.
bool KeyValueStore::setBool(const std::string& key, bool value) { return set(key, value); }
bool KeyValueStore::setInt(const std::string& key, int value) { return set(key, value); }
bool KeyValueStore::setString(const std::string& key, const std::string& value) { return set(key, value); }

bool KeyValueStore::set(const std::string& key, Value value) {
    // The file is rewritten from the map alone, so its keys must be loaded first or this set would
    // erase them.
    ensureLoaded();
    // Recorded before the value is moved into the map, and whether or not the write then succeeds.
    Journal::getInstance().record("store", {{"key", key}, {"type", typeName(value.index())}, {"value", valueText(value)}});
    _values[key] = std::move(value);
    return save();
}

bool KeyValueStore::save() {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    // The map iterates in key order, so the same settings give the same file text whatever order
    // they were set in.
    for (const auto& [key, value] : _values) {
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        if (const bool* b = std::get_if<bool>(&value))
            writer.Bool(*b);
        else if (const int* i = std::get_if<int>(&value))
            writer.Int(*i);
        else {
            const std::string& s = std::get<std::string>(value);
            // The explicit length keeps strings with embedded zero bytes whole, matching how
            // ensureLoaded() reads them.
            writer.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        }
    }
    writer.EndObject();
    std::string data(buffer.GetString(), buffer.GetSize());
    data += '\n';

    std::string path = getFilePath();
    // The folder must exist before the file can be written; if it cannot be made, no write is
    // tried.
    bool ok = makeDirectories(_directory) && FileUtils::writeFileAtomically(path, data);
    if (!ok && !_warnedWrite) {
        _warnedWrite = true;
        warnf("store", "cannot write saved settings to %s", path.c_str());
    }
    // A success arms the warning again: fail, fail, succeed, fail warns twice, on the first and
    // the last.
    if (ok) _warnedWrite = false;
    return ok;
}

}  // namespace eng
