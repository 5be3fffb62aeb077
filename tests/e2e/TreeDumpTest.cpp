// The scene-tree and journal dumps read back as JSON.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <limits>

#include "engine/core/Journal.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "host/common/TreeDump.h"
#include "tests/support/Harness.h"

namespace {

// Returns a value, so it cannot use ASSERT; on text that does not parse it records the failure
// with the text and still returns. Tests that index into the result depend on the shape being
// there.
rapidjson::Document parse(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    EXPECT_FALSE(doc.HasParseError()) << text;
    return doc;
}

std::vector<double> numbers(const rapidjson::Value& array) {
    std::vector<double> out;
    // A null stands where the dump had no finite number. GetDouble on it would trip rapidjson's
    // assertion, so it becomes NAN, which equals nothing and makes a comparison fail instead.
    for (const auto& v : array.GetArray()) out.push_back(v.IsNull() ? NAN : v.GetDouble());
    return out;
}

TEST(TreeDump, NamesEveryPropertyAndTheWorldBox) {
    test::Harness h({300, 400});
    eng::Node* panel = eng::Node::create();
    panel->setName("panel");
    panel->setTag(7);
    panel->setContentSize({40, 20});
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(100, 50);
    panel->setScale(2, -1);
    panel->setRotation(90);
    panel->setOpacity(128);
    panel->setVisible(false);
    eng::Node* inner = eng::Node::create();
    inner->setName("inner");
    inner->setContentSize({10, 10});
    // 0.3f widened to double is 0.30000001192092896, so the text search at the end of this test
    // fails if the dump widens the float before printing it.
    inner->setPosition(0.3f, 0);
    panel->addChild(inner);
    // Added first but with the higher z, so that drawing order and adding order differ: "below" at
    // -1 has to come out as the first child.
    h.scene()->addChild(panel, 2);
    eng::Node* below = eng::Node::create();
    below->setName("below");
    h.scene()->addChild(below, -1);

    std::string text = host::treeToJson(h.scene());
    rapidjson::Document root = parse(text);
    ASSERT_TRUE(root.IsObject());
    EXPECT_STREQ(root["class"].GetString(), "eng::Scene");
    EXPECT_EQ(numbers(root["size"]), (std::vector<double>{300, 400}));
    EXPECT_EQ(numbers(root["world"]), (std::vector<double>{0, 0, 300, 400}));

    // Children in drawing order.
    const auto& kids = root["children"];
    ASSERT_EQ(kids.Size(), 2u);
    EXPECT_STREQ(kids[0]["name"].GetString(), "below");
    EXPECT_EQ(kids[0]["z"].GetInt(), -1);

    const auto& p = kids[1];
    EXPECT_STREQ(p["class"].GetString(), "eng::Node");
    EXPECT_STREQ(p["name"].GetString(), "panel");
    EXPECT_EQ(p["tag"].GetInt(), 7);
    EXPECT_EQ(p["z"].GetInt(), 2);
    EXPECT_EQ(numbers(p["pos"]), (std::vector<double>{100, 50}));
    EXPECT_EQ(numbers(p["anchor"]), (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(numbers(p["size"]), (std::vector<double>{40, 20}));
    EXPECT_EQ(numbers(p["scale"]), (std::vector<double>{2, -1}));
    EXPECT_EQ(p["rotation"].GetDouble(), 90);
    EXPECT_FALSE(p["visible"].GetBool());
    EXPECT_EQ(p["opacity"].GetInt(), 128);
    // 80 x 20 after the scale, turned a quarter: 20 wide and 80 tall around the position.
    std::vector<double> world = numbers(p["world"]);
    // Left, bottom, right, top. The anchor is the middle, so the negative scale leaves the extents
    // at 40 and 10 either side; the quarter turn swaps them, giving 100 ± 10 across and 50 ± 40
    // up. The last two are a corner, not a width and height, which the scene's own box at the
    // origin could not show.
    std::vector<double> expected = {90, 10, 110, 90};
    ASSERT_EQ(world.size(), 4u);
    // The turn goes through sine and cosine, so unlike the plain properties the corners are
    // compared with a tolerance.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(world[i], expected[i], 1e-3) << i;

    ASSERT_EQ(p["children"].Size(), 1u);
    EXPECT_STREQ(p["children"][0]["name"].GetString(), "inner");
    // No tag was set on this node; -1 is what it starts with.
    EXPECT_EQ(p["children"][0]["tag"].GetInt(), -1);
    // Floats are written with the digits they were given.
    EXPECT_NE(text.find("[0.3, 0]"), std::string::npos) << text;
}

TEST(TreeDump, NoSceneAndBrokenNumbersStayValidJson) {
    EXPECT_EQ(host::treeToJson(nullptr), "null\n");

    test::Harness h;
    eng::Node* odd = eng::Node::create();
    // JSON has no notation for either number. Written as null they keep their places, so index 0
    // is still x and index 1 still y.
    odd->setPosition(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity());
    h.scene()->addChild(odd);
    rapidjson::Document root = parse(host::treeToJson(h.scene()));
    const auto& pos = root["children"][0]["pos"];
    EXPECT_TRUE(pos[0].IsNull());
    EXPECT_TRUE(pos[1].IsNull());
}

// Whatever bytes a name or a reply holds, both dumps stay JSON a strict reader takes: what is
// no UTF-8 is written as U+FFFD, the rest as it was.
TEST(TreeDump, BytesThatAreNoUtf8AreReplacedInBothDumps) {
    test::Harness h;
    // U+FFFD in UTF-8. The cases expect one for each rejected byte, not one for each broken
    // sequence: the three-byte surrogate gives three, the four bytes beyond U+10FFFF give four.
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        const char* raw;
        std::string written;
    } cases[] = {
        {"plain \xC3\xA9 \xE4\xB8\xAD", "plain \xC3\xA9 \xE4\xB8\xAD"},
        {"cut \xE4\xB8", "cut " + replacement + replacement},
        {"overlong \xC0\x80", "overlong " + replacement + replacement},
        {"surrogate \xED\xA0\x80", "surrogate " + replacement + replacement + replacement},
        {"beyond \xF4\x90\x80\x80", "beyond " + replacement + replacement + replacement + replacement},
        {"stray \xFF\x80", "stray " + replacement + replacement},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        eng::Node* node = eng::Node::create();
        node->setName(c.raw);
        // Scene and journal are both emptied for each case, because the lookups below read the
        // first child and the first entry.
        h.scene()->removeAllChildren();
        h.scene()->addChild(node);
        eng::Journal::getInstance().clear();
        eng::Journal::getInstance().record("http", {{"body", c.raw}});
        for (const std::string& text : {host::treeToJson(h.scene()), eng::Journal::getInstance().toJson()}) {
            rapidjson::Document doc;
            // Without this flag rapidjson lets malformed UTF-8 through, and a dump that copied the
            // raw bytes would still parse.
            doc.Parse<rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
            ASSERT_FALSE(doc.HasParseError()) << text;
            // The journal is an array of entries, the tree a single object, so the root's type
            // tells which of the two texts this is.
            const rapidjson::Value& value = doc.IsArray() ? doc[0]["body"] : doc["children"][0]["name"];
            // Built with the length, so that a zero character inside the value shows up as a
            // mismatch instead of cutting the string short.
            EXPECT_EQ(std::string(value.GetString(), value.GetStringLength()), c.written);
        }
    }
}

}  // namespace
