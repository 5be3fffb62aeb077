// The shared game data of one run: its defaults, and the one reference held on each snapshot.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/nodes/RenderTexture.h"
#include "game/frame/DataManager.h"
#include "tests/support/GameHarness.h"

namespace {

using game::DataManager;

// Reads and writes one property as an int whatever type its accessors use, so a single loop can
// check them all.
struct Field {
    const char* name;
    std::function<int(DataManager*)> get;
    std::function<void(DataManager*, int)> set;
    int byDefault;
};

// Pastes the name into both accessors: FIELD(IsCommon, 0) gives a row named "IsCommon" that calls
// getIsCommon and setIsCommon and expects 0. The lambdas take the instance as an argument, so the
// table holds no pointer across a relaunch.
#define FIELD(Name, Default)                                                                 \
    Field {                                                                                  \
        #Name, [](DataManager* d) { return static_cast<int>(d->get##Name()); },              \
            [](DataManager* d, int v) { d->set##Name(v); }, Default                         \
    }

const Field kFields[] = {
    FIELD(FirstHome, 0),          FIELD(IsCommon, 0),           FIELD(HuaZhuangMeiMao, 2),
    FIELD(HuaZhuangYanYing, 1),   FIELD(HuaZhuangYanXian, 2),   FIELD(HuaZhuangJieMao, 1),
    FIELD(HuaZhuangSaiHong, 1),   FIELD(HuaZhuangKouHong, 2),   FIELD(ZhuangBanYanJing, 1),
    FIELD(ZhuangBanTouFa, 1),     FIELD(ZhuangBanTouShi, 0),    FIELD(ZhuangBanErHuan, 0),
    FIELD(ZhuangBanXiangLian, 0), FIELD(ZhuangBanXieZi, 1),     FIELD(ZhuangBanWaZi, 0),
    FIELD(ZhuangBanShouChi, 0),   FIELD(ZhuangBanShangYi, 0),   FIELD(ZhuangBanXiaYi, 0),
    FIELD(ZhuangBanYiFu, 1),      FIELD(ZhuangBanWeiJin, 0),    FIELD(ZhuangBanTouSha, 1),
    FIELD(ZhuangBanShouTao, 1),   FIELD(ZhuangBanNanYiFu, 1),   FIELD(ZhuangBanNanXieZi, 1),
    FIELD(ZhuangBanNanTouFa, 1),  FIELD(ZhuangBanNanTouShi, 1), FIELD(IsFirstDiTu, 0),
    FIELD(IsReview, 0),
};

#undef FIELD

TEST(DataManager, EveryRunStartsFromTheDefaults) {
    test::GameHarness h;
    h.launch();
    // The second pass is the real check: it finds the defaults again only if nothing written in
    // the first pass outlived relaunch(). The instance is fetched anew in each pass.
    for (int run = 0; run < 2; ++run) {
        DataManager* data = DataManager::getInstance();
        for (const Field& f : kFields) {
            EXPECT_EQ(f.get(data), f.byDefault) << f.name << " in run " << run;
            // The value written must differ from the default, or the next run could not tell a
            // reset from a leftover: a default of 1 becomes 0, while 0 and 2 become 1.
            f.set(data, f.byDefault == 1 ? 0 : 1);  // chosen in this run, forgotten by the next
        }
        EXPECT_EQ(data->getSaveFace(), nullptr);
        EXPECT_EQ(data->getSaveHunSha(), nullptr);
        h.relaunch();
    }
}

TEST(DataManager, EachSnapshotHoldsOneReference) {
    test::GameHarness h;
    h.launch();
    DataManager* data = DataManager::getInstance();
    using Getter = eng::RenderTexture* (DataManager::*)() const;
    using Setter = void (DataManager::*)(eng::RenderTexture*);
    // Member pointers let both slots go through the same steps.
    const std::pair<Getter, Setter> slots[] = {{&DataManager::getSaveFace, &DataManager::setSaveFace},
                                               {&DataManager::getSaveHunSha, &DataManager::setSaveHunSha}};
    for (const auto& [get, set] : slots) {
        eng::RenderTexture* first = eng::RenderTexture::create(8, 8);
        eng::RenderTexture* second = eng::RenderTexture::create(8, 8);
        // Counts are compared with this starting value, so the test does not depend on how many
        // references create() leaves. The reference from create() also keeps `first` readable
        // after the slot has dropped it.
        const uint32_t base = first->getReferenceCount();
        (data->*set)(first);
        EXPECT_EQ(first->getReferenceCount(), base + 1);
        (data->*set)(first);
        EXPECT_EQ(first->getReferenceCount(), base + 1) << "storing the same target again changes nothing";
        (data->*set)(second);
        EXPECT_EQ((data->*get)(), second);
        EXPECT_EQ(first->getReferenceCount(), base) << "the replaced one is let go";
        EXPECT_EQ(second->getReferenceCount(), base + 1);
    }
    // The held targets go with the data when the process ends (the leak checker sees it).
}

}  // namespace
