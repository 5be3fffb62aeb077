#pragma once

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"

namespace actiontest {

// A node added to the harness's running scene.
inline eng::Node* addNode(test::Harness& h) {
    eng::Node* n = eng::Node::create();
    h.scene()->addChild(n);
    return n;
}

// Sets the state an action leaves at progress t, without the frame loop.
inline void setProgress(eng::FiniteTimeAction* action, eng::Node* target, float t) {
    action->startWithTarget(target);
    action->update(t);
}

}  // namespace actiontest
