/*
 * Shows a long privacy text in a scroll view while keeping the layout work of each frame small.
 * addYinSi polls QzYinSiManager until there is a text, splitParts cuts it, measureParts finds the
 * heights a few parts per call, and showText builds the scroll view from their sum. From then on
 * updateParts runs every frame and makes or removes labels by the scroll position. _parts,
 * _heights and _labels share one index. The label "info" is first the ruler for measuring, then
 * the label of part 0 and the pattern for the others.
 */
#include "game/promo/QzYinSiView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/scene/NodePath.h"
#include "engine/widgets/ScrollView.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"
#include "game/promo/QzADSlide.h"
#include "game/promo/QzAppManager.h"
#include "game/promo/QzYinSiManager.h"
#include "game/promo/SDKManager.h"

namespace game {

namespace {

constexpr float kDesignWidth = 680;
constexpr float kDesignHeight = 1024;
constexpr double kPollTime = 1.0;
// Room below the text, in label units.
constexpr float kTextMargin = 50;

eng::Label* infoLabel(eng::Node* ui) {
    return dynamic_cast<eng::Label*>(eng::requireNodeByPath(ui, "info"));
}

// Where a cut may go: not inside a UTF-8 sequence.
size_t characterStart(const std::string& text, size_t at) {
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

}  // namespace

// Gathers whole lines into a part until the next one would not fit. An empty text gives one empty
// part, so the result has at least one element and showText may read _parts[0].
std::vector<std::string> QzYinSiView::splitParts(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    bool open = false;  // `part` holds a line, perhaps an empty one
    auto flush = [&] {
        // A moved-from string has no specified content, hence the clear() before `part` is used
        // again.
        parts.push_back(std::move(part));
        part.clear();
        open = false;
    };
    for (size_t from = 0;;) {
        const size_t end = std::min(text.find('\n', from), text.size());
        std::string line = text.substr(from, end - from);
        if (line.size() > kPartBytes) {
            if (open) flush();
            while (line.size() > kPartBytes) {
                // The search starts at byte 2047, so a cut after the space is at most 2048 and the
                // space stays at the end of its part. A 5000-byte ASCII line without spaces gives
                // 2048, 2048 and a rest of 904 bytes, which opens the next part.
                size_t cut = line.rfind(' ', kPartBytes - 1);
                cut = cut == std::string::npos ? characterStart(line, kPartBytes) : cut + 1;
                // Stepping back over continuation bytes reached the start of the line. A cut of 0
                // would erase nothing and the loop would not end.
                if (cut == 0) cut = kPartBytes;
                part = line.substr(0, cut);
                flush();
                line.erase(0, cut);
            }
        } else if (open && part.size() + 1 + line.size() > kPartBytes) {
            // The 1 counts the newline that would join them: 1500 bytes and a line of 547 make
            // exactly 2048 and stay together; with 548 the line starts a new part.
            flush();
        }
        if (open) part += '\n';
        part += line;
        // Set for an empty line too, so that blank lines keep their newline when the next line is
        // added.
        open = true;
        if (end == text.size()) break;
        from = end + 1;
    }
    flush();
    return parts;
}

void QzYinSiView::onEnter() {
    SDKManager::getInstance()->hideBanner(true);
    SUIView::onEnter();
}

// The banner comes back whether or not it was wanted before.
void QzYinSiView::onExit() {
    SDKManager::getInstance()->showBanner();
    SUIView::onExit();
}

void QzYinSiView::onRun() {
    addGrayLayer();
    eng::Node* background = ReaderManager::getNodeFromStudio("qzad/qzad_shuping/qzad_yinsi_bj.csb", ALIGN_CENTER,
                                                             SCALE_BIG, kDesignWidth, kDesignHeight);
    setUIBgNode(background);
    addChild(background);

    eng::Node* bar = ReaderManager::getNodeFromStudio("qzad/qzad_shuping/qzad_yinsi_fanhui.csb", ALIGN_TOP_CENTER,
                                                      SCALE_FULL_X, kDesignWidth, kDesignHeight);
    bar->setPositionY(bar->getPositionY() - promo::topInset());
    addChild(bar);
    bar->setName("fanhui");

    // Comes after the bar has been added and named: with a short text already loaded, this call
    // runs through to showText, which looks up "fanhui" to size the scroll view.
    addYinSi();
    addComeAction();
}

void QzYinSiView::addYinSi() {
    if (_text) return;  // laid out already, or being laid out
    const std::string text = QzYinSiManager::getInstance()->getYinSiInfo();
    // Each poll comes through here again, so the spinner is added just the first time. It is
    // needed even when the text is there, since measuring may take several frames.
    if (getChildByName("loader_view") == nullptr) {
        const eng::Size window = promo::window();
        eng::Node* spinner = promo::createSpinner();
        spinner->setScale(ScreenManager::getInstance()->getScreenSmallScale(768, 1024));
        spinner->setPosition(window.width / 2, window.height / 2);
        addChild(spinner);
    }
    if (text.empty()) {
        // A failed request leaves the manager idle with an empty text, so a later poll sends a new
        // one.
        runAction(eng::Sequence::create(eng::DelayTime::create(kPollTime), eng::CallFunc::create([this] { addYinSi(); })));
        return;
    }

    // The text is measured part by part while the spinner turns.
    _text = ReaderManager::getNodeFromStudio("qzad/qzad_shuping/qzad_yinsi.csb", ALIGN_TOP_CENTER, SCALE_SMALL,
                                             kDesignWidth, kDesignHeight);
    eng::Label* info = infoLabel(_text);
    if (info == nullptr) return;  // the spinner stays
    info->setSystemFontSize(QzAppManager::getInstance()->getCountry() == "zh-CN" ? 18 : 12);
    // The width is fixed for wrapping and the height left at 0 while measuring; showText puts in
    // the measured height. The font size has to be set before, as the heights depend on it.
    info->setDimensions(info->getContentSize().width, 0);
    info->setIgnoreContentAdaptWithSize(false);
    _parts = splitParts(text);
    _heights.clear();
    // Scheduled before the direct call: a text of four parts or fewer is finished in that call,
    // which then takes the schedule off again. In the other order the timer would stay and
    // showText would run twice.
    schedule([this](float) { measureParts(); }, 0, "measure_text");
    measureParts();
}

// The number of heights taken so far is also the index of the next part to measure. Nine parts
// take three calls: 4, 4 and 1.
void QzYinSiView::measureParts() {
    eng::Label* info = infoLabel(_text);
    for (size_t n = 0; n < kPartsPerFrame && _heights.size() < _parts.size(); ++n) {
        info->setString(_parts[_heights.size()]);
        _heights.push_back(info->getRenderedSize().height);
    }
    if (_heights.size() < _parts.size()) return;
    unschedule("measure_text");
    showText();
}

void QzYinSiView::showText() {
    removeChildByName("loader_view");
    eng::Node* ui = _text;
    setUINode(ui);
    const eng::Size window = promo::window();
    eng::Label* info = infoLabel(ui);
    const float width = info->getDimensions().width;
    // "info" still holds the last part measured, so it gets part 0 back, with its height.
    // updateParts reckons the top of the whole text from this label's size.
    info->setString(_parts[0]);
    info->setDimensions(width, _heights[0]);
    float textHeight = kTextMargin;
    for (float h : _heights) textHeight += h;
    _labels.assign(_parts.size(), nullptr);
    _labels[0] = info;

    // Under the back bar, down to the bottom of the window.
    const float top = std::trunc(promo::topInset());
    eng::Node* bar = getChildByName("fanhui");
    eng::Node* tiao = eng::requireNodeByPath(bar, "tiao");
    const float barHeight =
        tiao != nullptr ? std::trunc(tiao->getContentSize().height * bar->getScaleY()) : 0.f;
    eng::ScrollView* scrollView = eng::ScrollView::create(eng::Size(window.width, window.height - top - barHeight));
    scrollView->setDirection(eng::ScrollView::Direction::Vertical);
    scrollView->setName("scroll_view");
    scrollView->setAnchorPoint(eng::Vec2(0, 0));
    scrollView->setPosition(convertToNodeSpace(eng::Vec2(0, 0)));
    scrollView->setSwallowTouches(false);
    scrollView->setBounceable(false);
    // This view hands its touches on; the scroll view takes none of its own.
    scrollView->setTouchEnabled(false);
    addChild(scrollView);
    scrollView->addChild(ui);

    // Label units become window units through the layout's scale, and a quarter of the window is
    // left blank at the end. With a textHeight of 2050, scale 1 and a window 1024 high this is
    // 2050 + 256 = 2306.
    const float contentHeight = textHeight * ui->getScaleX() + 0.25f * window.height;
    scrollView->setContentSize(eng::Size(window.width, contentHeight));
    // The layout was placed against the top of a window-high area. Moving it up by the difference,
    // 1282 in that example, keeps its distance from the top of the taller content.
    ui->setPositionY(ui->getPositionY() + contentHeight - window.height);
    scrollView->setContentOffset(scrollView->minContainerOffset(), false);
    // Run once directly, so that the labels near the view exist without waiting for the first
    // scheduled call.
    updateParts();
    schedule([this](float) { updateParts(); }, 0, "show_parts");
}

void QzYinSiView::updateParts() {
    eng::Node* ui = getUINode();
    eng::Label* info = infoLabel(ui);
    // The window, a window's height above and below it, in the text layout's space.
    const float windowHeight = promo::window().height;
    const float low = ui->convertToNodeSpace(eng::Vec2(0, -windowHeight)).y;
    const float high = ui->convertToNodeSpace(eng::Vec2(0, 2 * windowHeight)).y;
    // The top edge of "info", whatever its anchor. With y growing upwards, each part's bottom is
    // the next one's top, so the loop places all parts from the measured heights, with or without
    // a label.
    float partTop = info->getPositionY() + (1.f - info->getAnchorPoint().y) * info->getContentSize().height;
    for (size_t i = 0; i < _parts.size(); ++i) {
        const float partBottom = partTop - _heights[i];
        const bool near = partBottom <= high && partTop >= low;
        // Part 0 is left out of both branches: its label is "info", which must stay because
        // position, font and colour are read from it.
        if (i > 0 && near && _labels[i] == nullptr) {
            eng::Label* label = eng::Label::createWithSystemFont(_parts[i], info->getSystemFontName(),
                                                                 info->getSystemFontSize(),
                                                                 eng::Size(info->getDimensions().width, _heights[i]),
                                                                 info->getHorizontalAlignment());
            label->setTextColor(info->getTextColor());
            // Anchored at its top edge, so that partTop can be used as its position directly.
            label->setAnchorPoint(eng::Vec2(info->getAnchorPoint().x, 1));
            label->setPosition(info->getPositionX(), partTop);
            label->setName("info_part");
            ui->addChild(label);
            _labels[i] = label;
        } else if (i > 0 && !near && _labels[i] != nullptr) {
            _labels[i]->removeFromParent();
            // The entry is a plain pointer to a label just taken off its parent; null also tells a
            // later pass to make the label anew.
            _labels[i] = nullptr;
        }
        partTop = partBottom;
    }
}

void QzYinSiView::addComeAction() {
    promo::slideIn(this, this, eng::Vec2(-promo::window().width, 0), eng::Vec2(0, 0));
}

void QzYinSiView::addExitAction() { promo::slideOut(this, this, eng::Vec2(-promo::window().width, 0)); }

eng::ScrollView* QzYinSiView::scroll() { return dynamic_cast<eng::ScrollView*>(getChildByName("scroll_view")); }

bool QzYinSiView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    setClickNode(nullptr);
    // While the view slides, the touch is claimed but starts nothing, so a second tap on the back
    // button cannot start another slide-out.
    if (getOpacity() != promo::kResting) return true;
    eng::Node* back = eng::requireNodeByPath(getChildByName("fanhui"), "fanhui");
    if (getIsClickNode(back, touch->getLocation()))
        setClickNode(back);
    else if (eng::ScrollView* view = scroll())
        view->onTouchBegan(touch, nullptr);
    return true;
}

void QzYinSiView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    // A touch that began on the back button does not scroll the text.
    if (getClickNode() != nullptr) return;
    if (eng::ScrollView* view = scroll()) view->onTouchMoved(touch, nullptr);
}

// Where the touch began decides: a press on the back button counts even if the finger has left it
// by the release. Without a scroll view yet, other touches end here with no effect.
void QzYinSiView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr) {
        if (eng::ScrollView* view = scroll()) view->onTouchEnded(touch, nullptr);
        return;
    }
    SoundManager::getInstance()->playClickToolDouDou();
    EffectManager::getInstance()->playToFlatToInit(clicked, 1.f, 1.f);
    addExitAction();
}

}  // namespace game
