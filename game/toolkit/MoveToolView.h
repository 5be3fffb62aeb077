#pragma once

#include "game/toolkit/ToolView.h"

namespace game {

// A tool tray whose tools are spread over pages flipped by swiping sideways, with a row of
// page dots. The UI node's "tool" is the page container; its children "tool1", "tool2", ...
// are the pages, 768 design units apart; the UI node's "bg" is the backing swipes start on.
// Tools start a drag only when pulled upwards. A creator sets the page count, the current and
// last page before the tray enters the scene and calls initPage(false).
class MoveToolView : public ToolView {
public:
    static constexpr float kPageWidth = 768;
    static constexpr double kSnapTime = 0.2;
    static constexpr double kIntroTimePerPage = 0.4;

    void onEnter() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Called whenever the page shown differs from the one reported last.
    virtual void decodePage() {}
    virtual int getMaxPage() { return maxPage; }
    virtual void setMaxPage(int pages) { maxPage = pages; }
    virtual int getCurrentPage() { return currentPage; }
    virtual void setCurrentPage(int page) { currentPage = page; }
    virtual int getLastPage() { return lastPage; }
    virtual void setLastPage(int page) { lastPage = page; }

    // Slides the pages to the current one (in 0.2 s when animated; otherwise from the last
    // page, 0.4 s a page) and redraws the page dots.
    void initPage(bool animated);

protected:
    eng::Node* pageDots = nullptr;
    int maxPage = 0;
    int currentPage = 0;
    int lastPage = 0;

private:
    eng::Node* pageContainer();
};

}  // namespace game
