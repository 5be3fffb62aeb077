/*
 * Assembles a list item from pictures or nodes, sizes it to fit and switches its selection mark. A
 * background added before the pictures fixes the size; otherwise the first picture does.
 * onClickEffect places its mark by that size, so the content has to be added first.
 */
#include "game/toolkit/ListIconView.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "game/promo/RewardVideoManager.h"

namespace game {

namespace {
constexpr float kIconGrowth = 1.28f;
constexpr double kHaloHalfTurn = 2.0;
}  // namespace

void ListIconView::onClick(const eng::Vec2&) {}
void ListIconView::onClick() {}

void ListIconView::addFile(const std::string& file, float scale) {
    fileName = file;
    eng::Sprite* picture = eng::Sprite::create(file);
    // With a background or an earlier picture present, the new one is only centred; it neither
    // resizes the item nor takes the name "icon".
    if (getChildByName("icon") == nullptr && getChildByName("icon_bg") == nullptr) {
        setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        picture->setName("icon");
        const eng::Size& size = picture->getContentSize();
        // A 100 x 50 picture at scale 0.5 is shown at 50 x 25 in an item of 64 x 32, which leaves
        // a margin around it.
        setContentSize(eng::Size(size.width * kIconGrowth * scale, size.height * kIconGrowth * scale));
    }
    addChild(picture);
    picture->setScale(scale);
    const eng::Size& own = getContentSize();
    picture->setPosition(own.width / 2, own.height / 2);
    RewardVideoManager::getInstance()->addIconLock(this);
}

void ListIconView::addBgFile(const std::string& file) {
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    eng::Sprite* bg = eng::Sprite::create(file);
    bg->setName("icon_bg");
    addChild(bg);
    setContentSize(bg->getContentSize());
    bg->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void ListIconView::addMoreNode(eng::Node* a, eng::Node* b, float w, float h) {
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setContentSize(eng::Size(w, h));
    if (a != nullptr) {
        a->setName("icon1");
        // The centres lie at a quarter and three quarters of the width: 50 and 150 for w = 200.
        a->setPosition(w / 4, h / 2);
        addChild(a);
    }
    if (b != nullptr) {
        b->setName("icon2");
        b->setPosition(3 * w / 4, h / 2);
        addChild(b);
    }
}

void ListIconView::onClickEffect(bool chosen) {
    // The old mark goes first in either case, so choosing an item twice still leaves one mark.
    if (eng::Node* old = getChildByName("list_yes")) old->removeFromParent();
    if (!chosen) return;
    const eng::Size& size = getContentSize();
    if (isClickFlag == 1) {
        eng::Sprite* halo = eng::Sprite::create("list_yes_1.png");
        halo->setPosition(size.width / 2, size.height / 2);
        // Z-order -1 draws the halo behind the pictures, which are added at the default order.
        addChild(halo, -1, "list_yes");
        halo->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::RotateTo::create(kHaloHalfTurn, 180.f), eng::RotateTo::create(kHaloHalfTurn, 360.f),
            eng::CallFunc::create([halo] { halo->setRotation(0.f); }))));
    } else if (isClickFlag == 2) {
        eng::Sprite* mark = eng::Sprite::create("list_yes_2.png");
        mark->setAnchorPoint(eng::Vec2(0.5f, 0.f));
        mark->setPosition(size.width / 2, 0.f);
        addChild(mark, -1, "list_yes");
    }
}

}  // namespace game
