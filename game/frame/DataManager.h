#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace eng {
class RenderTexture;
}

namespace game {

template <typename T>
class Singleton;

// One field of the shared game data: a virtual getter and setter around a plain value.
#define LUNAVELLE_DATA_FIELD(Type, Name, Default)        \
public:                                                  \
    virtual Type get##Name() const { return m_##Name; }  \
    virtual void set##Name(Type value) { m_##Name = value; } \
                                                         \
private:                                                 \
    Type m_##Name = Default;

// What the stages hand to each other within one run: the make-up and dress-up choices, the
// face and bridal-gown snapshots, and two flags that pace the adverts on the title and the
// dress-up scene. Nothing here is saved; every launch starts from the defaults.
class DataManager {
public:
    static DataManager* getInstance();

    LUNAVELLE_DATA_FIELD(bool, FirstHome, false)         // the title was built before in this run
    LUNAVELLE_DATA_FIELD(bool, IsCommon, false)
    LUNAVELLE_DATA_FIELD(int32_t, HuaZhuangMeiMao, 2)    // eyebrows
    LUNAVELLE_DATA_FIELD(int32_t, HuaZhuangYanYing, 1)   // eye shadow
    LUNAVELLE_DATA_FIELD(int32_t, HuaZhuangYanXian, 2)   // eyeliner
    LUNAVELLE_DATA_FIELD(int32_t, HuaZhuangJieMao, 1)    // eyelashes
    LUNAVELLE_DATA_FIELD(int32_t, HuaZhuangSaiHong, 1)   // blush
    LUNAVELLE_DATA_FIELD(int32_t, HuaZhuangKouHong, 2)   // lipstick
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanYanJing, 1)   // eyes
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanTouFa, 1)     // bride's hair
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanTouShi, 0)    // bride's headwear
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanErHuan, 0)    // earrings
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanXiangLian, 0) // necklace
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanXieZi, 1)     // bride's shoes
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanWaZi, 0)      // socks
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanShouChi, 0)   // held in the hand
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanShangYi, 0)   // top
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanXiaYi, 0)     // skirt or trousers
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanYiFu, 1)      // bride's outfit; 0 the bridal gown
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanWeiJin, 0)    // scarf
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanTouSha, 1)    // veil
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanShouTao, 1)   // gloves
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanNanYiFu, 1)   // groom's outfit
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanNanXieZi, 1)  // groom's shoes
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanNanTouFa, 1)  // groom's hair
    LUNAVELLE_DATA_FIELD(int32_t, ZhuangBanNanTouShi, 1) // groom's headwear

public:
    // The face painted in the make-up stage, and the bride in the finished bridal gown. Each
    // holds one reference on its target: storing a new one retains it and releases the one
    // it replaces. Null until the first snapshot.
    virtual eng::RenderTexture* getSaveFace() const { return m_SaveFace; }
    virtual void setSaveFace(eng::RenderTexture* target);
    virtual eng::RenderTexture* getSaveHunSha() const { return m_SaveHunSha; }
    virtual void setSaveHunSha(eng::RenderTexture* target);

    LUNAVELLE_DATA_FIELD(bool, IsFirstDiTu, false)
    LUNAVELLE_DATA_FIELD(bool, IsReview, false)          // the dress-up stage was built before

protected:
    friend class Singleton<DataManager>;
    DataManager() = default;
    virtual ~DataManager();

private:
    eng::RefPtr<eng::RenderTexture> m_SaveFace;
    eng::RefPtr<eng::RenderTexture> m_SaveHunSha;
};

#undef LUNAVELLE_DATA_FIELD

}  // namespace game
