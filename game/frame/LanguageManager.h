#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

template <typename T>
class Singleton;

// The languages of the story texts. 0 is never current: it asks for the device's language.
enum LANGUAGE_TYPE : int32_t {
    LANGUAGE_AUTO = 0,
    LANGUAGE_CHINESE = 1,
    LANGUAGE_ENGLISH = 2,
    LANGUAGE_ARABIC = 3,
    LANGUAGE_PORTUGUESE = 4,
    LANGUAGE_SPANISH = 5,
    LANGUAGE_VIETNAMESE = 6,
    LANGUAGE_INDONESIAN = 7,
    LANGUAGE_RUSSIAN = 8,
    LANGUAGE_FRENCH = 9,
    LANGUAGE_KOREAN = 10,
    LANGUAGE_JAPANESE = 11,
    LANGUAGE_THAI = 12,
    LANGUAGE_GERMAN = 13,
};

// The current language and its text table "language/language_<word>.xml", a property list
// whose root array holds one dictionary per line with the entries "id" and "info". Created on
// first use following the device: Chinese for a device language beginning with "zh", English
// for every other. A pick lasts for the run; nothing is saved.
class LanguageManager {
public:
    static LanguageManager* getInstance();

    // Stores `language` and loads its table; LANGUAGE_AUTO stores the device's language.
    void setCurrentLanguage(LANGUAGE_TYPE language);
    LANGUAGE_TYPE getCurrentLanguage() const { return currentLanguage; }
    // Loads the table of the current language, replacing the one held; a missing or broken
    // file leaves no lines.
    void readLanguage();
    // The "info" of the first line whose "id" is `id` (compared exactly); "" when there is
    // none.
    std::string getInfo(const std::string& id) const;

    // The word that names a language's table ("zhongwen", "yingyu", ...); "" outside 1 to 13.
    static const char* getFileWord(LANGUAGE_TYPE language);
    // The table's asset path: "language/language_" + word + ".xml".
    static std::string getFilePath(LANGUAGE_TYPE language);

    // Set when the player picked a language; the scene teardown clears it and resets the
    // promotion texts.
    virtual bool getIsXiuGai() { return isXiuGai; }
    virtual void setIsXiuGai(bool flag) { isXiuGai = flag; }

    // One element of a table. Only dictionaries can match an id; an entry that is not a
    // string or a number does not count as present.
    struct Text {
        bool isDictionary = false;
        bool hasId = false;
        bool hasInfo = false;
        std::string id;
        std::string info;
    };

protected:
    friend class Singleton<LanguageManager>;
    LanguageManager();
    virtual ~LanguageManager() = default;

private:
    LANGUAGE_TYPE currentLanguage = LANGUAGE_CHINESE;
    std::vector<Text> texts;
    bool isXiuGai = false;
};

}  // namespace game
