#pragma once

#include <memory>

#include "engine/base/Ref.h"

namespace eng {
class RenderTexture;
}

namespace game {

template <typename T>
class Singleton;

// Keeps the screenshot: captures the main and top layers into one render target that is made
// on first use and reused for the rest of the run, writes it as a PNG to the path the Java part
// gives, and 0.3 s later asks the Java part to put that file into the gallery or to mail it.
// Only the first request of a capture that gets a path writes a file; later requests for the
// same capture hand the same file over again.
class PrintScreenManager {
public:
    enum ShareType : int {
        SHARE_NONE = 0,
        SHARE_SAVE = 1,   // into the gallery
        SHARE_EMAIL = 2,  // by e-mail
    };
    // How long after a request the Java part is told; the file is begun at the end of the
    // request's frame, written off the main thread, and there by then.
    static constexpr double kHandOverDelay = 0.3;

    static PrintScreenManager* getInstance();

    // Captures the main layer and then the top layer, as they are on screen now, into the
    // render target (cleared first) and returns it; the main layer is drawn without the
    // banner's raise, as the scene is composed. The capture counts as not yet written.
    eng::RenderTexture* printScreen();

    // Requests for the current capture: into the gallery, or by e-mail.
    void savePrintScreen();
    void sendEmailPrintScreen();
    // Writes the file unless this capture already has one, then schedules the hand-over with
    // the share type of this request. Without a path from the Java part nothing happens.
    void beginSavePrintScreen();
    // Tells the Java part to save (SHARE_SAVE) or mail (SHARE_EMAIL) the written file.
    void savePrintScreening(int type);

    eng::RenderTexture* getRenderTexture() const { return renderTexture; }
    bool getSaved() const { return saved; }
    int getShareType() const { return shareType; }

private:
    friend class Singleton<PrintScreenManager>;
    PrintScreenManager() = default;
    ~PrintScreenManager();

    eng::RefPtr<eng::RenderTexture> renderTexture;
    bool saved = false;
    int shareType = SHARE_NONE;
    // Where the current capture's file stands: pending, written or failed; set when the write
    // is reported. Shared with the queued write and the scheduled hand-overs.
    std::shared_ptr<int> written;
};

}  // namespace game
