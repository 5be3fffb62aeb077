#pragma once

#include <string>
#include <vector>

#include "game/frame/SUIADView.h"

namespace game {

// How one form of the house interstitial differs from the others: its layouts, its picture
// strip, what it shows and which of its buttons take a touch. The house interstitial, the exit
// panel and the side panel each have one.
struct ADCHAYE_FORM {
    // A button and the nodes under "zhuti" a touch may hit it through (the second, when set,
    // is tried if the first misses).
    struct Claim {
        const char* name;
        const char* path;
        const char* fallback;
    };
    const char* layout;
    int align;                          // ALIGNTYPE
    int scale;                          // SCALETYPE
    std::vector<const char*> labelled;  // buttons under "zhuti" with "en" / "cn" label children
    const char* stencil;
    float stripX, stripY;  // the strip's place in "chatu"
    const char* stripLayout;
    bool portrait;        // portrait or landscape pictures
    bool paged;           // arrows, dots and the page count
    bool iconStrip;       // "tubiao" by the window's shape, with the advert's icon
    bool modal;           // claims every touch, hit or not, and is in charge while up
                          // (the banner waits, QzSDKManager)
    int bjOpacity;        // what "bj" fades in to; -1: "bj" is left alone
    bool entersFromLeft;  // "zhuti" comes in from x = -(window width), else from x 0
    bool leavesToLeft;    // "zhuti" leaves to (0, 700) and the panel goes then; else "bj" fades
    float closeRest, wanRest;
    std::vector<Claim> claims;  // in hit-test order
};

// The house interstitial: a modal advertising panel over everything (root scene, z-order 100)
// with the house-interstitial feed's portrait pictures in a clipped strip, paged by the arrows
// "zuo" and "you" with a row of dots ("ye1" for the other pages, "ye2" for the current one), a
// pulsing play button "wan", a close button, the advert's icon strip "tubiao" on tall windows
// (width / height at most 0.535) and, in its more-apps form, a more-games button "moreapp".
// Every tap on the advert opens it and reports the click; the panel stays until closed. A modal
// panel: while it is up the banner waits (QzSDKManager); when it goes the feed is asked for a
// fresh advert. Layout "adnew/shuping/ad_chaye.csb" (centre, fit width,
// 900 x 1400); the slots are reached as "zhuti/chatu/icon/ad/ad". Created by QzSDKManager.
class ADChaYeView : public SUIADView {
  public:
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;
    bool isModal() const override { return form().modal; }

    // --- building steps ---
    void addMask();
    // Shows the dots of `page`; with `slide` the strip glides to it in 0.2 s.
    void addFanYe(bool slide);
    void addComeAction();
    void addWanAction();
    // The icon strip shows only on tall windows.
    void decodeFenBianLv();
    void addPngLoading();
    // Fills the slots once the feed has its advert (retried every 0.5 s), then counts pages.
    void addPng();
    void addIcon();
    void addExitAction();
    // The more-apps form: shows the more-games button.
    void addMoreApp();

    int getPage() const { return page; }
    int getPageCount() const { return pageCount; }
    // The banner was wanted when the panel came up.
    bool getBannerWasVisible() const { return bannerWasVisible; }

  protected:
    virtual const ADCHAYE_FORM& form() const;
    eng::Node* ui(const std::string& path);
    eng::Node* slotContainer();
    // The advert of the feed: opened and reported.
    void clickAdvert();

    bool bannerWasVisible = false;
    int page = 1;
    int pageCount = 3;
};

}  // namespace game
