/*
 * Keeps the current language and the text lines read from its property-list file.
 * setCurrentLanguage settles the automatic choice, stores the result and calls readLanguage, which
 * replaces the whole table by way of readTable and readDictionary. getInfo then searches that
 * table in file order. The constructor goes the same way, so a table has been requested before the
 * first lookup, and a file that can't be read simply makes lookups return an empty string.
 */
#include "game/frame/LanguageManager.h"

#include <cstring>
#include <optional>

#include <pugixml.hpp>

#include "engine/core/FileUtils.h"
#include "game/frame/Singletons.h"
#include "game/promo/SDKManager.h"

namespace game {

namespace {

// Indexed by LANGUAGE_TYPE, so the order must follow the enum: slot 0 stands for the automatic
// choice and slot 13 is "deyu".
constexpr const char* kFileWords[] = {
    "",          "zhongwen", "yingyu", "alaboyu", "putaoyayu", "xibanyayu", "yuenanyu",
    "yinniyu",   "eyu",      "fayu",   "hanyu",   "riyu",      "taiyu",     "deyu",
};

// The text of a plain property-list value: strings, integers and reals as written.
std::optional<std::string> valueText(const pugi::xml_node& value) {
    const char* tag = value.name();
    if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "integer") == 0 || std::strcmp(tag, "real") == 0)
        return std::string(value.child_value());
    return std::nullopt;
}

// Keys and values are siblings in a property list, so a key is held until the next element, which
// is taken as its value.
LanguageManager::Text readDictionary(const pugi::xml_node& dict) {
    LanguageManager::Text text;
    text.isDictionary = true;
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (std::strcmp(n.name(), "key") == 0) {
            key = n.child_value();
            haveKey = true;
            continue;
        }
        if (!haveKey) continue;
        // The key is used up even when its value is of an unsupported kind. For a key "id"
        // followed by an array and then a string, the string is ignored rather than taken as the
        // id.
        haveKey = false;
        std::optional<std::string> value = valueText(n);
        if (!value) continue;
        // A repeated key keeps its first value, as a dictionary keeps one entry per key.
        if (key == "id" && !text.hasId) {
            text.hasId = true;
            text.id = *value;
        } else if (key == "info" && !text.hasInfo) {
            text.hasInfo = true;
            text.info = *value;
        }
    }
    return text;
}

// The elements of the property list's root array; nothing when the file is missing, is not
// well-formed or has no array at its root.
std::vector<LanguageManager::Text> readTable(const std::string& file) {
    std::vector<LanguageManager::Text> table;
    std::optional<std::string> contents = eng::FileUtils::getInstance().getContents(file);
    if (!contents) return table;
    pugi::xml_document doc;
    if (!doc.load_buffer(contents->data(), contents->size())) return table;
    pugi::xml_node root = doc.child("plist");
    // An array directly at the top is accepted when there is no "plist" element. If neither is
    // found the node is empty and the loop does not run.
    pugi::xml_node array = root ? root.child("array") : doc.child("array");
    for (pugi::xml_node n = array.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (std::strcmp(n.name(), "dict") == 0)
            table.push_back(readDictionary(n));
        else
            table.push_back(LanguageManager::Text{});
    }
    return table;
}

}  // namespace

LanguageManager* LanguageManager::getInstance() { return Singleton<LanguageManager>::get(); }

LanguageManager::LanguageManager() { setCurrentLanguage(LANGUAGE_AUTO); }

void LanguageManager::setCurrentLanguage(LANGUAGE_TYPE language) {
    if (language == LANGUAGE_AUTO) {
        const std::string device = SDKManager::getInstance()->getLanguage();
        // "zh-Hans" gives Chinese, while "en" or an empty string gives English.
        language = device.size() >= 2 && device.compare(0, 2, "zh") == 0 ? LANGUAGE_CHINESE : LANGUAGE_ENGLISH;
    }
    // Must be stored before readLanguage, which builds the file path from it.
    currentLanguage = language;
    readLanguage();
}

void LanguageManager::readLanguage() { texts = readTable(getFilePath(currentLanguage)); }

std::string LanguageManager::getInfo(const std::string& id) const {
    // The first matching id ends the search, even if that line has no "info" and the result is
    // empty.
    for (const Text& text : texts)
        if (text.isDictionary && text.hasId && text.id == id) return text.info;
    return std::string();
}

const char* LanguageManager::getFileWord(LANGUAGE_TYPE language) {
    // The range check protects the array index, since a caller may cast any integer to the enum,
    // as LanguageView does with a button's tag.
    if (language < LANGUAGE_CHINESE || language > LANGUAGE_GERMAN) return "";
    return kFileWords[language];
}

std::string LanguageManager::getFilePath(LANGUAGE_TYPE language) {
    return std::string("language/language_") + getFileWord(language) + ".xml";
}

}  // namespace game
