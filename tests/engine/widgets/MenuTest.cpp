/*
 * Sends presses, moves and releases to a menu and checks which callback runs, which item is
 * selected and whether the touch reaches a listener behind the menu. MenuScene builds the nodes
 * and converts points, so tests give coordinates in menu space. The press decides whether the menu
 * claims the touch, and the release decides whether an item is activated. The last test leaves
 * touches aside and checks which picture an image item shows in each state.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/events/EventListener.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "tests/support/Harness.h"

using eng::Menu;
using eng::MenuItem;
using eng::Node;
using eng::Size;
using eng::Vec2;

namespace {

// A menu inside a moved and scaled holder, with two 100 x 100 items: "a" centred at (50, 50)
// of the menu and "b" centred at (100, 50), drawn above "a" where they overlap (x 50..100).
// A listener at a positive fixed priority hears every touch the menu lets through.
struct MenuScene {
    test::Harness h;
    Node* holder = nullptr;
    Menu* menu = nullptr;
    MenuItem* a = nullptr;
    MenuItem* b = nullptr;
    std::vector<std::string> activated;
    int passedThrough = 0;

    MenuScene() {
        holder = Node::create();
        holder->setPosition(100, 200);
        holder->setScale(2.f);
        h.scene()->addChild(holder);
        // The callbacks hold the address of this scene, so a MenuScene must stay where it was
        // built and not be copied or moved.
        a = MenuItem::create([this](eng::Ref*) { activated.push_back("a"); });
        b = MenuItem::create([this](eng::Ref*) { activated.push_back("b"); });
        for (MenuItem* item : {a, b}) item->setContentSize(Size(100, 100));
        a->setPosition(50, 50);
        b->setPosition(100, 50);
        // The items keep equal z-orders, so the order of these arguments puts "b" above "a".
        menu = Menu::create(a, b);
        holder->addChild(menu);
        auto* below = eng::EventListenerTouchOneByOne::create();
        // Returning false leaves the touch unclaimed after counting it, so one press adds at most
        // one and its moves and release are not heard here.
        below->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++passedThrough;
            return false;
        };
        eng::Engine::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(below, 1);
    }
    // The window point of a point in the menu's space.
    Vec2 at(float x, float y) const { return menu->convertToWorldSpace(Vec2(x, y)); }
};

}  // namespace

TEST(Menu, ClaimingRules) {
    // A claimed touch need not activate anything: a press on an item that is released elsewhere
    // has claimed true and an empty activated list.
    struct Case {
        const char* what;
        std::function<void(MenuScene&)> setup;
        Vec2 press;  // menu space
        Vec2 release;
        std::vector<std::string> activated;
        bool claimed;
    };
    // With centred anchors "a" spans x 0..100 and "b" 50..150, both y 0..100. So x = 20 hits only
    // "a", 75 hits both, 140 only "b", and y = 150 misses both.
    const Case cases[] = {
        {"tap on an item", [](MenuScene&) {}, {20, 50}, {20, 50}, {"a"}, true},
        {"overlap: the topmost item wins", [](MenuScene&) {}, {75, 50}, {75, 50}, {"b"}, true},
        {"overlap: a raised item wins", [](MenuScene& s) { s.a->setLocalZOrder(1); }, {75, 50}, {75, 50}, {"a"},
         true},
        {"a hidden top item lets the one below take it", [](MenuScene& s) { s.b->setVisible(false); }, {75, 50},
         {75, 50}, {"a"}, true},
        {"hidden ancestor", [](MenuScene& s) { s.holder->setVisible(false); }, {20, 50}, {20, 50}, {}, false},
        {"hidden menu", [](MenuScene& s) { s.menu->setVisible(false); }, {20, 50}, {20, 50}, {}, false},
        {"disabled menu", [](MenuScene& s) { s.menu->setEnabled(false); }, {20, 50}, {20, 50}, {}, false},
        {"disabled item", [](MenuScene& s) { s.a->setEnabled(false); }, {20, 50}, {20, 50}, {}, false},
        {"hidden item", [](MenuScene& s) { s.a->setVisible(false); }, {20, 50}, {20, 50}, {}, false},
        {"outside every item", [](MenuScene&) {}, {20, 150}, {20, 150}, {}, false},
        {"released off the item", [](MenuScene&) {}, {20, 50}, {20, 150}, {}, true},
        {"released on another item", [](MenuScene&) {}, {20, 50}, {140, 50}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case keeps one setup, such as a hidden holder, from leaking into
        // the next.
        MenuScene s;
        c.setup(s);
        s.h.down(s.at(c.press.x, c.press.y));
        s.h.move(s.at(c.release.x, c.release.y));
        s.h.up(s.at(c.release.x, c.release.y));
        EXPECT_EQ(s.activated, c.activated);
        // The listener behind the menu hears the press exactly when the menu did not claim it.
        EXPECT_EQ(s.passedThrough, c.claimed ? 0 : 1);
        EXPECT_FALSE(s.a->isSelected());
        EXPECT_FALSE(s.b->isSelected());
    }
}

TEST(Menu, SelectedWhileTheFingerIsOverTheItem) {
    MenuScene s;
    s.h.down(s.at(20, 50));
    EXPECT_TRUE(s.a->isSelected());
    s.h.move(s.at(20, 150));
    EXPECT_FALSE(s.a->isSelected());
    // The item pressed first stays the tracked one while the finger is away, so coming back
    // selects it again and the release still activates it.
    s.h.move(s.at(30, 60));
    EXPECT_TRUE(s.a->isSelected());
    s.h.up(s.at(30, 60));
    EXPECT_EQ(s.activated, std::vector<std::string>{"a"});
    EXPECT_FALSE(s.a->isSelected());

    // A cancel unselects without activating.
    s.h.down(s.at(20, 50));
    s.h.cancel(s.at(20, 50));
    EXPECT_FALSE(s.a->isSelected());
    // The count is still 1 from the first tap, so the cancelled touch added nothing.
    EXPECT_EQ(s.activated.size(), 1u);

    // Disabled while pressed: nothing on release.
    s.h.down(s.at(20, 50));
    s.a->setEnabled(false);
    s.h.up(s.at(20, 50));
    EXPECT_EQ(s.activated.size(), 1u);
}

TEST(Menu, CallbackMayRemoveTheMenuAndAMenuCanComeBack) {
    MenuScene s;
    s.a->setCallback([&s](eng::Ref* sender) {
        EXPECT_EQ(sender, s.a);
        s.activated.push_back("a");
        s.menu->removeFromParent();  // the last reference but the one kept during the call
    });
    // The test's own reference keeps the menu alive once the callback has removed it, so its
    // parent can be checked and it can be added back. It is released as soon as the holder owns
    // the menu again.
    s.menu->retain();
    s.h.tap(s.at(20, 50));
    EXPECT_EQ(s.activated, std::vector<std::string>{"a"});
    EXPECT_EQ(s.menu->getParent(), nullptr);

    // Removed with cleanup and added again: it still takes touches.
    s.holder->addChild(s.menu);
    s.menu->release();
    s.h.step();
    // The replaced callback is still set, so this tap removes the menu a second time, now without
    // the test's reference. Only the scene's own list is read afterwards.
    s.h.tap(s.at(20, 50));
    EXPECT_EQ(s.activated.size(), 2u);
}

TEST(Menu, ItemImageShowsThePictureOfItsState) {
    test::Harness h;
    Node* normal = Node::create();
    // Only the normal picture gets a size, so the item's 40 x 30 must come from that one.
    normal->setContentSize(Size(40, 30));
    Node* selected = Node::create();
    Node* disabled = Node::create();
    auto* item = eng::MenuItemImage::createWithSprites(normal, selected, disabled);
    EXPECT_EQ(item->getContentSize(), Size(40, 30));
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // One digit per picture in the order normal, selected, disabled: "010" means that only the
    // selected one is visible.
    auto shown = [&]() {
        std::string s;
        for (Node* n : {normal, selected, disabled}) s += n->isVisible() ? "1" : "0";
        return s;
    };
    EXPECT_EQ(shown(), "100");
    item->selected();
    EXPECT_EQ(shown(), "010");
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), "001");

    // Without selected and disabled pictures the normal one stands for them.
    Node* only = Node::create();
    auto* plain = eng::MenuItemImage::createWithSprites(only, nullptr);
    plain->selected();
    EXPECT_EQ(plain->getShownImage(), only);
    plain->setEnabled(false);
    EXPECT_EQ(plain->getShownImage(), only);
    EXPECT_TRUE(only->isVisible());

    // From files: one picture for every state, as the game's buttons use.
    std::string file = std::filesystem::temp_directory_path() / ("lunavelle-menu-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(eng::Image(30, 20).saveToPNG(file));
    auto* fromFiles = eng::MenuItemImage::create(file, file, file);
    // The file goes before the checks, so the 30 x 20 size has to come from what create() has
    // already loaded.
    std::filesystem::remove(file);
    EXPECT_EQ(fromFiles->getContentSize(), Size(30, 20));
    ASSERT_NE(fromFiles->getSelectedImage(), nullptr);
    // The same path given three times still makes three separate child nodes, so each state can be
    // shown or hidden by itself.
    EXPECT_NE(fromFiles->getSelectedImage(), fromFiles->getNormalImage());
    EXPECT_EQ(fromFiles->getChildrenCount(), 3u);
}
