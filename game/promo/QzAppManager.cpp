#include "game/promo/QzAppManager.h"

#include <utility>

#include "game/frame/Singletons.h"
#include "game/promo/SDKManager.h"

namespace game {

QzAppManager* QzAppManager::getInstance() { return Singleton<QzAppManager>::get(); }

std::string QzAppManager::getCountry() {
    if (!country.empty()) return country;
    country = "en-US";
    const std::string language = SDKManager::getInstance()->getLanguage();
    // The first two characters of the device language, compared as they are.
    static const std::pair<const char*, const char*> byLanguage[] = {
        {"zh", "zh-CN"}, {"en", "en-US"}, {"ar", "ar-SA"}, {"fa", "fa-IR"}, {"fr", "fr-FR"}, {"de", "de-DE"},
        {"it", "it-IT"}, {"ja", "ja-JP"}, {"ko", "ko-KR"}, {"ro", "ro-RO"}, {"es", "es-ES"}, {"th", "th-TH"},
        {"tr", "tr-TR"}, {"ur", "ur-PK"}, {"vi", "vi-VN"}, {"IN", "IN"},    {"RU", "RU"},
    };
    if (language.size() >= 2) {
        for (const auto& [prefix, code] : byLanguage)
            if (language.compare(0, 2, prefix) == 0) country = code;
    }
    if (language.size() >= 5 && (language.compare(0, 5, "pt-BR") == 0 || language.compare(0, 5, "pt-PT") == 0))
        country = language.substr(0, 5);
    if (language.size() >= 7 && language.compare(0, 7, "zh-Hant") == 0) country = "zh-TW";
    return country;
}

}  // namespace game
