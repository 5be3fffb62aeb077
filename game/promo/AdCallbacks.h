#pragma once

namespace game {

// Installs the game's handlers of the Java part's five native callbacks: rewarded video
// closed, closed after completion and loaded (ADRewardVideoView), banner loaded (ADBannerView)
// and interstitial loaded (ADInterstialView). Whatever thread the Java part calls from, the
// bridge queues each callback and runs it on the main thread at the next frame.
void registerAdCallbacks();

}  // namespace game
