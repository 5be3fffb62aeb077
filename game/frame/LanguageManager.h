#pragma once

namespace game {

template <typename T>
class Singleton;

// The game's language and its text tables. The tables and the language picker come with the
// localisation; until then the language is Chinese (1) and never changes.
class LanguageManager {
public:
    static LanguageManager* getInstance();

    int getCurrentLanguage() const { return currentLanguage; }

    // Set after the player picked a language; the scene teardown reads and clears it.
    virtual bool getIsXiuGai() { return isXiuGai; }
    virtual void setIsXiuGai(bool changed) { isXiuGai = changed; }

protected:
    friend class Singleton<LanguageManager>;
    LanguageManager() = default;
    virtual ~LanguageManager() = default;

private:
    int currentLanguage = 1;
    bool isXiuGai = false;
};

}  // namespace game
