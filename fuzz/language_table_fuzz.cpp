// The text tables are asset files that may be damaged: any bytes must load as a table (maybe
// empty) that answers every id without a crash or a leak.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FileUtils.h"
#include "game/frame/LanguageManager.h"

namespace {

// An asset root of its own holding the English table.
const std::string& tableFile() {
    static const std::string path = [] {
        std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/langfuzz-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        eng::FileUtils::getInstance().setDefaultRoot(pattern);
        std::filesystem::create_directories(pattern + "/language");
        return pattern + "/" + game::LanguageManager::getFilePath(game::LANGUAGE_ENGLISH);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& file = tableFile();
    { std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size); }
    game::LanguageManager* language = game::LanguageManager::getInstance();
    language->setCurrentLanguage(game::LANGUAGE_ENGLISH);
    for (const char* id : {"", "1", "ren1", "id", "info", "key"}) (void)language->getInfo(id);
    return 0;
}
