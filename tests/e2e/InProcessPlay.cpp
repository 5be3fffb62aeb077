/*
 * Turns what a test wants to do into settings and script text for a GameHost in the same process.
 * A button found by barButton, which reads the bar's two menus as they stand at the call, can go
 * to tapAtCentre. The line that comes back is parsed and run by playScript.
 */
#include "tests/e2e/InProcessPlay.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/ButtonLayer.h"
#include "host/headless/Script.h"
#include "host/headless/ScriptRunner.h"

namespace e2e {

host::LaunchSettings launchSettings(eng::Size window, uint32_t seed, const std::string& dataDir) {
    host::LaunchSettings settings;
    settings.window = window;
    settings.fixedClock = kFixedClock;
    settings.seed = seed;
    settings.dataDir = dataDir;
    return settings;
}

void playScript(host::GameHost& game, const std::string& lines) {
    std::vector<host::ScriptCommand> commands;
    // ASSERT_EQ leaves this function alone, so the calling test goes on; after a parse error none
    // of the lines run.
    ASSERT_EQ(host::parseScript(lines, commands), "");
    ASSERT_EQ(host::ScriptRunner(game).run(commands), "");
}

std::string tapAtCentre(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    // Worked out now, so a node that moves before the line is played is missed.
    eng::Vec2 at = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    return "tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
}

eng::MenuItem* barButton(const std::string& picture) {
    game::ButtonLayer* bar = game::ButtonLayer::getInstance();
    for (eng::Menu* menu : {bar->getMenu(), bar->getNextMenu()})
        for (eng::Node* child : menu->getChildren())
            if (auto* item = dynamic_cast<eng::MenuItemImage*>(child))
                if (auto* sprite = dynamic_cast<eng::Sprite*>(item->getNormalImage()))
                    if (sprite->getFile() == picture) return item;
    return nullptr;
}

}  // namespace e2e
