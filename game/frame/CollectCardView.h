#pragma once

#include "game/frame/BaseView.h"

namespace game {

// Celebrates a newly won card: the card pulses over turning light rays, and after 4 s it
// spins into the button bar's achievement slot, trailing a particle; 1 s later the view goes.
// The creator shows the card with addCollectCard.
class CollectCardView : public BaseView {
public:
    void onRun() override;

    // Puts card `id` into the holder "core" and starts its pulse and trail.
    void addCollectCard(int id);

private:
    void flyAway();
};

}  // namespace game
