#include "game/frame/PrintScreenManager.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/java/JavaBridge.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "game/frame/MainLayer.h"
#include "game/frame/Singletons.h"
#include "game/frame/UiLayer.h"
#include "game/promo/JavaNames.h"

namespace game {

namespace {
constexpr int kWritePending = 0;
constexpr int kWriteDone = 1;
constexpr int kWriteFailed = -1;
}  // namespace

PrintScreenManager* PrintScreenManager::getInstance() { return Singleton<PrintScreenManager>::get(); }

PrintScreenManager::~PrintScreenManager() = default;

eng::RenderTexture* PrintScreenManager::printScreen() {
    saved = false;
    written.reset();

    // One window-sized target for the whole run; a window that has changed size since gets a
    // new one, so the picture is never cut off.
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    const int width = static_cast<int>(window.width), height = static_cast<int>(window.height);
    if (renderTexture != nullptr && (renderTexture->getPixelsWide() != width || renderTexture->getPixelsHigh() != height)) {
        renderTexture->removeFromParentAndCleanup(false);
        renderTexture = nullptr;
    }
    if (renderTexture == nullptr) {
        renderTexture = eng::RenderTexture::create(width, height);
        if (renderTexture == nullptr) return nullptr;
    }
    // A panel still showing the last capture must not be drawn into the target it shows.
    renderTexture->removeFromParentAndCleanup(false);

    // Cleared each time: nothing of an earlier capture stays in the picture.
    renderTexture->beginWithClear(eng::Color4B(0, 0, 0, 0));
    if (MainLayer* mainLayer = MainLayer::getInstance()) {
        // The photo holds the scene as composed: drawn without the banner's raise, it fills the
        // picture, with no empty band along the foot and nothing of its top cut away.
        const float raise = mainLayer->getPositionY();
        mainLayer->setPositionY(0.f);
        renderTexture->visitNode(mainLayer);
        mainLayer->setPositionY(raise);
    }
    if (UiLayer* top = UiLayer::getInstance()) renderTexture->visitNode(top);
    renderTexture->end();
    return renderTexture;
}

void PrintScreenManager::savePrintScreen() {
    shareType = SHARE_SAVE;
    beginSavePrintScreen();
}

void PrintScreenManager::sendEmailPrintScreen() {
    shareType = SHARE_EMAIL;
    beginSavePrintScreen();
}

void PrintScreenManager::beginSavePrintScreen() {
    if (renderTexture == nullptr) return;
    eng::Scene* root = eng::Engine::getInstance().getRunningScene();
    if (root == nullptr) return;

    // A file that could not be written is asked for again.
    if (saved && written && *written == kWriteFailed) saved = false;

    if (!saved) {
        bool called = false;
        std::string path = eng::JavaBridge::getInstance().callStaticString(
            JavaNames::adView(), "getSDPictures", "()Ljava/lang/String;", {}, &called);
        // No picture folder: nothing is written and nothing handed over; the next request asks again.
        if (!called || path.empty()) return;

        auto file = std::make_shared<int>(kWritePending);
        written = file;
        renderTexture->saveToFile(path, true,
                                  [file](bool ok, const std::string&) { *file = ok ? kWriteDone : kWriteFailed; });
        saved = true;
    }

    // The request's own share type goes with it: a second request within the delay does not
    // change what the first one asked for.
    const int type = shareType;
    std::shared_ptr<int> file = written;
    root->runAction(eng::Sequence::create(eng::DelayTime::create(kHandOverDelay), eng::CallFunc::create([type, file] {
        // The file is written on a worker, begun at the end of the request's frame; it is
        // there long before the hand-over unless the machine is very slow, and then it is
        // waited for, so the Java part is told at the same moment as ever.
        if (file && *file == kWritePending) eng::RenderTexture::finishSaves();
        if (file && *file == kWriteDone) PrintScreenManager::getInstance()->savePrintScreening(type);
    })));
}

void PrintScreenManager::savePrintScreening(int type) {
    const char* method = nullptr;
    if (type == SHARE_SAVE) method = "savePrintScreen";
    else if (type == SHARE_EMAIL) method = "sendEmailPrintScreen";
    if (method == nullptr) return;
    eng::JavaBridge::getInstance().callStaticVoid(JavaNames::adView(), method, "()V");
}

}  // namespace game
