// Layout files: any bytes must give a document or errors, never a crash, a hang or a leak; a
// document that parses must build its tree and play its timeline safely.
// Labels reach fontconfig, whose caches outlive a run: the build links in the suppressions of
// tests/lsan.supp.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/scene/Node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto doc = std::make_shared<eng::LayoutDocument>();
    std::vector<eng::LayoutIssue> errors;
    if (!eng::parseLayoutDocument(text, *doc, errors)) {
        if (errors.empty()) __builtin_trap();  // a failure always says why
        return 0;
    }
    eng::Node* root = eng::LayoutLoader::createNode(*doc);
    if (doc->hasTimeline) {
        eng::LayoutTimeline* timeline =
            eng::LayoutTimeline::create(std::shared_ptr<const eng::TimelineDesc>(doc, &doc->timeline));
        timeline->retain();
        timeline->startWithTarget(root);
        timeline->gotoFrameAndPlay(0, true);
        for (int i = 0; i < 8; ++i) timeline->step(0.25);
        timeline->stop();
        timeline->release();
    }
    eng::AutoreleasePool::getInstance().clear();
    return 0;
}
