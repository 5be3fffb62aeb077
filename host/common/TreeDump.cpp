/*
 * Turns a node tree into indented JSON text. treeToJson() sets up the writer and hands the root to
 * writeNode(), which writes one object and calls itself for the children, depth first. Numbers and
 * strings go through the small helpers above it, so that odd floats and bytes still give valid
 * JSON.
 */
#include "host/common/TreeDump.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/base/Utf8.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"

namespace host {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Whole numbers are written as integers, other floats with the fewest digits that read back as
// the same float (0.3, not 0.30000001192092896). JSON has no NaN or infinity; a broken transform shows as null rather
// than breaking the file.
void number(Writer& w, float value) {
    if (!std::isfinite(value)) {
        w.Null();
        return;
    }
    // The bound keeps the cast well inside int64_t; whole values from 1e15 up take the digits path
    // below. Negative zero comes out as 0.
    if (value == std::trunc(value) && std::fabs(value) < 1e15f) {
        w.Int64(static_cast<int64_t>(value));
        return;
    }
    char text[32];
    // Nine significant digits are enough for any float to read back exactly, so the loop ends with
    // a match. 0.3f stops at six digits, while one third needs eight: 0.33333334.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    // Read back as a double, not a float, because widening the float would bring the extra digits
    // back.
    w.Double(std::strtod(text, nullptr));
}

void pair(Writer& w, const char* key, float a, float b) {
    w.Key(key);
    w.StartArray();
    number(w, a);
    number(w, b);
    w.EndArray();
}

// Names and texts may hold any bytes (a reply's, say); what is no UTF-8 is written as U+FFFD.
void string(Writer& w, const std::string& s) {
    const std::string valid = eng::validUtf8(s);
    // The length is passed along so that a zero byte inside the text does not cut it short.
    w.String(valid.c_str(), static_cast<rapidjson::SizeType>(valid.size()));
}

// Needs a non-null node; treeToJson() handles a null root itself. The recursion goes as deep as
// the tree.
void writeNode(Writer& w, const eng::Node* node) {
    w.StartObject();
    w.Key("class");
    string(w, node->className());
    w.Key("name");
    string(w, node->getName());
    w.Key("tag");
    w.Int(node->getTag());
    w.Key("z");
    w.Int(node->getLocalZOrder());
    pair(w, "pos", node->getPositionX(), node->getPositionY());
    pair(w, "anchor", node->getAnchorPoint().x, node->getAnchorPoint().y);
    pair(w, "size", node->getContentSize().width, node->getContentSize().height);
    pair(w, "scale", node->getScaleX(), node->getScaleY());
    w.Key("rotation");
    number(w, node->getRotation());
    w.Key("visible");
    w.Bool(node->isVisible());
    w.Key("opacity");
    w.Int(node->getOpacity());
    // Other nodes, and sprites without a file, get no "picture" key at all, so readers must treat
    // it as optional.
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node); sprite != nullptr && !sprite->getFile().empty()) {
        w.Key("picture");
        string(w, sprite->getFile());
    }
    eng::Rect box = worldBox(node);
    w.Key("world");
    w.StartArray();
    number(w, box.getMinX());
    number(w, box.getMinY());
    number(w, box.getMaxX());
    number(w, box.getMaxY());
    w.EndArray();
    w.Key("children");
    w.StartArray();
    for (const eng::Node* child : node->getChildren()) writeNode(w, child);
    w.EndArray();
    w.EndObject();
}

}  // namespace

eng::Rect worldBox(const eng::Node* node) {
    const eng::Size& s = node->getContentSize();
    return node->getNodeToWorldTransform().apply(eng::Rect(0, 0, s.width, s.height));
}

std::string treeToJson(const eng::Node* root) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 2);
    // Keeps number arrays such as "pos" on one line instead of one line per value.
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    if (root == nullptr)
        writer.Null();
    else
        writeNode(writer, root);
    std::string out(buffer.GetString(), buffer.GetSize());
    out += '\n';
    return out;
}

}  // namespace host
