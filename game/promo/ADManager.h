#pragma once

namespace game {

template <typename T>
class Singleton;

// A switch for the adverts, on from the start. Nothing in the game reads it or calls
// showInterstial, which does nothing.
class ADManager {
public:
    static ADManager* getInstance();

    virtual bool getAdOpen() { return adOpen; }
    virtual void setAdOpen(bool open) { adOpen = open; }
    void showInterstial() {}

protected:
    friend class Singleton<ADManager>;
    ADManager() = default;
    virtual ~ADManager() = default;

private:
    bool adOpen = true;
};

}  // namespace game
