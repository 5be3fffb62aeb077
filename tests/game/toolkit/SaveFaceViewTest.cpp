/*
 * Tests the view that saves a made-up face as a render texture and dresses two figures from
 * numbers held in the shared DataManager. A small subclass loads a fixture layout as its UI node;
 * a test then stores numbers or a snapshot, calls the view and reads the nodes that should have
 * changed. Snapshots travel from one view to the next through DataManager, so they have to survive
 * the removal of the view that made them. Window points have y going up while image rows start at
 * the top, so pixels are read through a flipping helper.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/scene/NodePath.h"
#include "game/frame/DataManager.h"
#include "game/frame/ReaderManager.h"
#include "game/toolkit/SaveFaceView.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace {

// fixtures/test_face.csb: the 320 x 200 panel "face" sits at (200, 300) of the layout;
// "nv"/"face" is a 160 x 100 box.
class FaceView : public game::SaveFaceView {
public:
    // Loads the layout at 768 x 1024 without alignment or scaling, so the fixture's own
    // coordinates can be used in the expected values. The node must be registered with setUINode
    // because at() searches from there.
    void onRun() override {
        eng::Node* ui = game::ReaderManager::getNodeFromStudio("test_face.csb", game::ALIGN_NONE, game::SCALE_NONE,
                                                               768, 1024);
        setUINode(ui);
        addChild(ui);
    }
    // Paths are relative to the UI node, not to the view, so moving or scaling that node does not
    // change them.
    eng::Node* at(const std::string& path) { return eng::findNodeByPath(getUINode(), path); }
    // The cast is not checked at run time, so the path must lead to a Sprite.
    std::string file(const std::string& path) { return static_cast<eng::Sprite*>(at(path))->getFile(); }
};

// Alpha is the lowest byte, which is why the snapshot test masks a pixel with 0xff to ask whether
// it is empty.
constexpr uint32_t kPanel = 0x4a7fc1ffu;  // sample/panel.png

// Takes a window point with y up. In a picture 1024 rows high, y = 400 reads row 623.
uint32_t windowPixel(const eng::Image& image, int x, int y) { return image.pixelAt(x, image.getHeight() - 1 - y); }

class SaveFaceViewTest : public toolkit_test::ToolkitTest {
protected:
    // Fetched again for each test, because gtest builds a new fixture object each time, after the
    // base fixture has been constructed.
    game::DataManager* data = game::DataManager::getInstance();
};

TEST_F(SaveFaceViewTest, SnapshotHoldsTheFaceWhereItWasAndReplacesTheLastOne) {
    FaceView* makeUp = add(eng::create<FaceView>());
    makeUp->getUINode()->setPosition(100, 50);  // the face at window (300, 350)
    makeUp->onSaveFace();
    eng::RenderTexture* first = data->getSaveFace();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 768);
    EXPECT_EQ(first->getPixelsHigh(), 1024);
    EXPECT_EQ(first->getParent(), makeUp);
    EXPECT_EQ(first->getPosition(), eng::Vec2(-768, -1024)) << "waits off screen";
    // The texture covers the whole 768 x 1024 window, but its content size is that of the face
    // alone, so that whoever places it can scale by the face's size.
    EXPECT_EQ(first->getContentSize(), eng::Size(320, 200));
    // The anchor is the face's window position as a fraction of the canvas: 300 / 768 across and
    // 350 / 1024 up. Placing the snapshot at a point therefore puts the face there, not the middle
    // of the canvas.
    EXPECT_FLOAT_EQ(first->getSprite()->getAnchorPoint().x, 300.f / 768);
    EXPECT_FLOAT_EQ(first->getSprite()->getAnchorPoint().y, 350.f / 1024);
    h.step();
    eng::Image picture = first->newImage();
    // A 320 x 200 face centred on (300, 350) spans x 140 to 460 and y 250 to 450. So (400, 400)
    // lies on it and (500, 400) is 40 pixels past its right edge.
    EXPECT_EQ(windowPixel(picture, 400, 400), kPanel) << "the face where it was on screen";
    EXPECT_EQ(windowPixel(picture, 500, 400) & 0xffu, 0u) << "nothing else is captured";

    // Leaving the make-up scene again: the new snapshot replaces and releases the first.
    first->retain();
    // With the parent's reference gone, two remain: the retain just above and the one held by the
    // shared data. The next save must drop the latter, and the test's own keeps the object
    // readable until then.
    first->removeFromParent();
    ASSERT_EQ(first->getReferenceCount(), 2u);
    // Scaling applies to the face's offset as well as its size: 100 + 2 * 200 = 500 and 50 + 2 *
    // 300 = 650.
    makeUp->getUINode()->setScale(2.f);  // the face at window (500, 650)
    makeUp->onSaveFace();
    eng::RenderTexture* second = data->getSaveFace();
    EXPECT_NE(second, first);
    EXPECT_EQ(first->getReferenceCount(), 1u) << "the shared data let go of the old one";
    first->release();
    EXPECT_EQ(second->getContentSize(), eng::Size(640, 400)) << "the face's size on screen";
    EXPECT_FLOAT_EQ(second->getSprite()->getAnchorPoint().x, 500.f / 768);
    EXPECT_FLOAT_EQ(second->getSprite()->getAnchorPoint().y, 650.f / 1024);
}

TEST_F(SaveFaceViewTest, StoredSnapshotsFillTheBride) {
    FaceView* before = add(eng::create<FaceView>());
    before->addSaveFace();
    before->addSaveHunSha();
    ASSERT_EQ(before->at("nv/face")->getChildren().size(), 1u);
    EXPECT_EQ(before->at("nv/face")->getChildren()[0]->getName(), "old") << "no snapshot yet: the layout's face";
    EXPECT_TRUE(before->at("nv/hunsha")->getChildren().empty());

    before->onSaveFace();
    // The snapshot was a child of this view. It outlives the removal because the shared data holds
    // its own reference.
    before->removeFromParent();  // torn down behind the curtain
    eng::RenderTexture* gown = eng::RenderTexture::create(100, 250);
    data->setSaveHunSha(gown);

    FaceView* dressUp = add(eng::create<FaceView>());
    dressUp->addSaveFace();
    dressUp->addSaveHunSha();
    eng::Node* face = dressUp->at("nv/face");
    // Still one child: the snapshot takes the place of the layout's "old" face instead of joining
    // it.
    ASSERT_EQ(face->getChildren().size(), 1u);
    eng::Node* shown = face->getChildren()[0];
    EXPECT_EQ(shown, data->getSaveFace());
    // The middle of the 160 x 100 box. The scale follows from the sizes: 160 / 320 and 100 / 200
    // are both 0.5.
    EXPECT_EQ(shown->getPosition(), eng::Vec2(80, 50));
    EXPECT_FLOAT_EQ(shown->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(shown->getScaleY(), 0.5f);
    EXPECT_EQ(gown->getParent(), dressUp->at("nv/hunsha"));
    // The axes are scaled independently, so a texture of 100 x 250 is stretched to 300 x 500 and
    // does not keep its proportions.
    EXPECT_FLOAT_EQ(gown->getScaleX(), 3.f);
    EXPECT_FLOAT_EQ(gown->getScaleY(), 2.f);
}

TEST_F(SaveFaceViewTest, BrideDressLayersFollowTheNumber) {
    FaceView* view = add(eng::create<FaceView>());
    struct Case {
        int dress;
        bool back, top;
    };
    // One view goes through all the cases, so a layer shown for one dress must be hidden again for
    // the next. Dress 7 has to come last, right after 9: it hides the back layer, and the check
    // after the loop expects that layer to hold the picture of 9.
    for (Case c : {Case{0, false, false}, Case{1, false, false}, Case{2, false, true}, Case{5, true, true},
                   Case{9, true, true}, Case{7, false, true}}) {
        data->setZhuangBanYiFu(c.dress);
        view->addZhuangBanYiFu(false);
        const std::string n = std::to_string(c.dress);
        EXPECT_EQ(view->file("nv/yifu"), "cvb_5_huanzhuang/nv/st/cvb_yifu" + n + ".png");
        EXPECT_EQ(view->at("nv/yifu_hou")->isVisible(), c.back) << "dress " << n;
        EXPECT_EQ(view->at("nv/yifu_shang")->isVisible(), c.top) << "dress " << n;
        if (c.back) {
            EXPECT_EQ(view->file("nv/yifu_hou"), "cvb_5_huanzhuang/nv/st/cvb_yifuhou" + n + ".png");
        }
        if (c.top) {
            EXPECT_EQ(view->file("nv/yifu_shang"), "cvb_5_huanzhuang/nv/st/cvb_yifushang" + n + ".png");
        }
    }
    EXPECT_EQ(view->file("nv/yifu_hou"), "cvb_5_huanzhuang/nv/st/cvb_yifuhou9.png") << "hidden layers keep theirs";

    // Suits 4 and 5 stand on either side of the limit for the back layer. The top layer's picture
    // is changed even though the layer stays hidden.
    for (int suit : {1, 4, 5}) {
        data->setZhuangBanNanYiFu(suit);
        view->addZhuangBanNanYiFu(false);
        EXPECT_EQ(view->at("nan/yifu_hou")->isVisible(), suit <= 4) << "suit " << suit;
        EXPECT_FALSE(view->at("nan/yifu_shang")->isVisible()) << "the top layer keeps the layout's visibility";
        EXPECT_EQ(view->file("nan/yifu_shang"), "cvb_5_huanzhuang/nan/st/cvb_yifushang" + std::to_string(suit) + ".png");
    }
}

TEST_F(SaveFaceViewTest, PartsArePaintedFromTheStoredNumbers) {
    FaceView* view = add(eng::create<FaceView>());
    // Neighbouring parts get different numbers, so a method that reads the wrong one shows up in
    // the file name. Zero is an ordinary number here and yields a picture ending in 0.
    data->setZhuangBanYanJing(3);
    data->setZhuangBanTouFa(4);
    data->setZhuangBanTouShi(0);
    data->setZhuangBanXiangLian(6);
    data->setZhuangBanShouChi(7);
    data->setZhuangBanXieZi(8);
    data->setZhuangBanTouSha(2);
    data->setZhuangBanShouTao(5);
    data->setZhuangBanNanTouFa(3);
    data->setZhuangBanNanTouShi(6);
    data->setZhuangBanNanXieZi(1);
    struct Case {
        void (game::SaveFaceView::*apply)(bool);
        const char* node;
        const char* picture;
    };
    // The hair number 4 feeds two pictures, one in each scene's folder. addZhuangBanHunSha is
    // listed twice because a single call sets both veil and gloves.
    const Case cases[] = {
        {&game::SaveFaceView::addHuaZhuangYanJing, "face/yanjing", "cvb_4/cvb_zhuangban/cvb_tongkong3.png"},
        {&game::SaveFaceView::addHuaZhuangTouFa, "toufa", "cvb_4/cvb_zhuangban/cvb_toufa4.png"},
        {&game::SaveFaceView::addZhuangBanTouFa, "nv/toufa", "cvb_5_huanzhuang/nv/st/cvb_toufa4.png"},
        {&game::SaveFaceView::addZhuangBanTouShi, "nv/toushi", "cvb_5_huanzhuang/nv/st/cvb_huangguan0.png"},
        {&game::SaveFaceView::addZhuangBanXiangLian, "nv/xianglian", "cvb_5_huanzhuang/nv/st/cvb_xianglian6.png"},
        {&game::SaveFaceView::addZhuangBanShouChi, "nv/shouchi", "cvb_5_huanzhuang/nv/st/cvb_penghua7.png"},
        {&game::SaveFaceView::addZhuangBanXieZi, "nv/xiezi", "cvb_5_huanzhuang/nv/st/cvb_xiezi8.png"},
        {&game::SaveFaceView::addZhuangBanHunSha, "nv/tousha", "cvb_5_huanzhuang/nv/st/cvb_tousha2.png"},
        {&game::SaveFaceView::addZhuangBanHunSha, "nv/shoutao", "cvb_5_huanzhuang/nv/st/cvb_shoutao5.png"},
        {&game::SaveFaceView::addZhuangBanNanTouFa, "nan/toufa", "cvb_5_huanzhuang/nan/st/cvb_toufa3.png"},
        {&game::SaveFaceView::addZhuangBanNanTouShi, "nan/toushi", "cvb_5_huanzhuang/nan/st/cvb_huangguan6.png"},
        {&game::SaveFaceView::addZhuangBanNanXieZi, "nan/xiezi", "cvb_5_huanzhuang/nan/st/cvb_xiezi1.png"},
    };
    for (const Case& c : cases) {
        (view->*c.apply)(false);
        EXPECT_EQ(view->file(c.node), c.picture);
    }
    // Counts whole file names, with or without a folder in front. The list is read anew on each
    // call, so counts accumulate over the test.
    auto count = [&](const std::string& name) {
        std::vector<std::string> s = h.soundsPlayed();
        return std::count_if(s.begin(), s.end(), [&](const std::string& f) {
            // The size test comes first so that the unsigned subtraction cannot wrap; the
            // character before the name is looked at only when f is longer than name.
            return f.size() >= name.size() && f.compare(f.size() - name.size(), name.size(), name) == 0 &&
                   (f.size() == name.size() || f[f.size() - name.size() - 1] == '/');
        });
    };
    EXPECT_EQ(count("huanzhuang_duan.mp3"), 0) << "no sparkle unless asked";
    view->addZhuangBanHunSha(true);
    EXPECT_EQ(count("huanzhuang_duan.mp3"), 1) << "one small sparkle for veil and gloves";
    view->addZhuangBanYiFu(true);
    EXPECT_EQ(count("huanzhuang.mp3"), 1) << "the large sparkle for a dress";
}

}  // namespace
