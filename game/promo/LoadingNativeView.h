#pragma once

#include "game/frame/LoadingView.h"

namespace game {

// A loading curtain for native adverts, with the curtain's touch handlers. Nothing creates it.
class LoadingNativeView : public LoadingView {};

}  // namespace game
