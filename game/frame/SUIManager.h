#pragma once

namespace game {

template <typename T>
class Singleton;

// Counts the pop-ups, game and advertising alike, that entered the running scene since the
// last scene change. Each new pop-up takes a touch priority ahead of all earlier ones.
class SUIManager {
public:
    static SUIManager* getInstance();

    virtual int getSUIView_index() { return SUIView_index; }
    virtual void setSUIView_index(int index) { SUIView_index = index; }

protected:
    friend class Singleton<SUIManager>;
    SUIManager() = default;
    virtual ~SUIManager() = default;

private:
    int SUIView_index = 0;
};

}  // namespace game
