#pragma once

#include <string>

#include "game/toolkit/DropView.h"

namespace eng {
class RenderTexture;
}

namespace game {

// The base of the make-up, dress-up and photo-show views. It carries the bride's look from one
// to the next: the made-up face is captured into a window-sized render target that the shared
// game data keeps, and the later views paint that snapshot, the bridal-gown snapshot and one
// numbered picture per outfit part onto the bride "nv" and the groom "nan" of their layouts.
// Everything works on the view's UI node; a node the layout lacks is left alone.
class SaveFaceView : public DropView {
public:
    // Captures "face" into a new snapshot that replaces the stored one, anchored so that the
    // face's window position is the snapshot's origin and sized to the face on screen; the
    // snapshot waits off screen as a child of this view. The scene manager calls it when the
    // make-up scene is left. Nothing without a "face" node.
    void onSaveFace();
    // The stored face (or bridal-gown) snapshot fills "nv"/"face" (or "nv"/"hunsha") in place
    // of that node's children. Nothing while none is stored.
    void addSaveFace();
    void addSaveHunSha();

    // Each re-reads its number from the shared game data and re-pictures its part; `sparkle`
    // plays the costume-change sparkle on it.
    void addHuaZhuangYanJing(bool sparkle);
    void addHuaZhuangTouFa(bool sparkle);
    void addZhuangBanTouFa(bool sparkle);
    void addZhuangBanTouShi(bool sparkle);
    void addZhuangBanXiangLian(bool sparkle);
    // The bride's dress: its back layer only for dresses 5 and 9, its top layer from dress 2.
    void addZhuangBanYiFu(bool sparkle);
    // The veil, then the gloves.
    void addZhuangBanHunSha(bool sparkle);
    void addZhuangBanShouChi(bool sparkle);
    void addZhuangBanXieZi(bool sparkle);
    void addZhuangBanNanTouFa(bool sparkle);
    void addZhuangBanNanTouShi(bool sparkle);
    // The groom's suit: its back layer only for suits 1 to 4; the top layer keeps its visibility.
    void addZhuangBanNanYiFu(bool sparkle);
    void addZhuangBanNanXieZi(bool sparkle);

    // The couple as the shared game data dresses them, as the dress-up and the photo show
    // open: the face and gown snapshots, then every part of the bride and of the groom, none
    // sparkling but the veil and gloves when `hunShaSparkle`.
    void addZhuangBanCouple(bool hunShaSparkle);

private:
  // The node at `path` (names joined by '/') under the UI node; a missing one warns and gives null.
  eng::Node* part(const std::string& path);
  // Gives the part the picture prefix + number + ".png"; false when it is not there.
  bool paint(const std::string& path, const std::string& prefix, int number);
  void sparkleOn(const std::string& path, bool big);
  void showSnapshot(eng::RenderTexture* snapshot, const std::string& path);
};

}  // namespace game
