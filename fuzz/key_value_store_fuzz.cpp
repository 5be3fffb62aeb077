// The saved-keys file may be damaged: any bytes must read without a crash, keep every value
// of a readable file, and survive the next write whole.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <variant>

#include <rapidjson/document.h>

#include "engine/core/Journal.h"
#include "engine/store/KeyValueStore.h"

namespace {

using Value = std::variant<bool, int, std::string>;

// A folder of its own, in memory where there is one (every set is flushed to disk).
const std::string& folder() {
    static const std::string path = [] {
        std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/kvfuzz-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return path;
}

// What a readable file holds, the last of equal keys winning; nothing for an unreadable one.
std::map<std::string, Value> expected(const std::string& text) {
    std::map<std::string, Value> values;
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return values;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const rapidjson::Value& v = it->value;
        if (v.IsBool())
            values[key] = v.GetBool();
        else if (v.IsInt())
            values[key] = v.GetInt();
        else if (v.IsString())
            values[key] = std::string(v.GetString(), v.GetStringLength());
    }
    return values;
}

void check(eng::KeyValueStore& store, const std::map<std::string, Value>& values) {
    for (const auto& [key, value] : values) {
        if (!store.hasKey(key)) __builtin_trap();
        if (const bool* b = std::get_if<bool>(&value)) {
            if (store.getBool(key, !*b) != *b) __builtin_trap();
        } else if (const int* i = std::get_if<int>(&value)) {
            if (store.getInt(key, *i + 1) != *i) __builtin_trap();
        } else if (store.getString(key, "\x01") != std::get<std::string>(value)) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::KeyValueStore& store = eng::KeyValueStore::getInstance();
    store.setDirectory(folder());
    const std::string text(reinterpret_cast<const char*>(data), size);
    { std::ofstream(store.getFilePath(), std::ios::binary | std::ios::trunc) << text; }
    store.reload();
    std::map<std::string, Value> values = expected(text);
    check(store, values);

    // The next set writes everything back, and it all reads again.
    if (!store.setInt("fuzz probe", 7)) __builtin_trap();
    values["fuzz probe"] = 7;
    store.reload();
    check(store, values);
    // Each set is journaled; what an input leaves behind would look like a leak.
    eng::Journal::getInstance().clear();
    return 0;
}
