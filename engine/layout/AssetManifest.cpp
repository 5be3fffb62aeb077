/*
 * Reads a JSON list of pictures, checks it strictly and answers questions about their sizes by
 * name. loadPictures passes file text through parsePictures, and only a list that passes in full
 * reaches setPictures, which replaces the pictures and rebuilds the name index together. Lookups
 * try the plain name and then the name under each relative search path. installPlaceholderSizes
 * connects these lookups to TextureCache.
 */
#include "engine/layout/AssetManifest.h"

#include <algorithm>
#include <cstdio>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Warning.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes exactly "#" and six hex digits of either case: "#ff8000" gives 255, 128, 0. `out` is
// written only on success.
bool parseColor(const std::string& s, Color3B& out) {
    if (s.size() != 7 || s[0] != '#') return false;
    uint8_t c[3];
    for (int i = 0; i < 3; ++i) {
        int hi = hexDigit(s[1 + 2 * i]), lo = hexDigit(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        c[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = Color3B(c[0], c[1], c[2]);
    return true;
}

// A relative path without "..", "." steps, backslashes or empty steps.
bool isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/' || name.find('\\') != std::string::npos) return false;
    // Takes one step between slashes per round: "ui/a.png" gives "ui" and "a.png", while
    // "ui//a.png" gives an empty step and fails.
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string step = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (step.empty() || step == "." || step == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace

AssetManifest& AssetManifest::getInstance() {
    static AssetManifest instance;
    return instance;
}

// The names parsePictures accepts for "shape"; the comparison is exact, including case.
const std::vector<std::string>& AssetManifest::shapes() {
    static const std::vector<std::string> all = {"rect", "round_rect", "circle", "ring", "star", "arrow", "frame"};
    return all;
}

// Stops at the first problem and describes it in `error`. `out` may then hold the pictures read
// before it, so use it only when the result is true.
bool AssetManifest::parsePictures(const std::string& text, std::vector<ManifestPicture>& out, std::string& error) {
    out.clear();
    rapidjson::Document doc;
    // The iterative parser keeps its state on the heap, so deeply nested input does not use up the
    // call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        error = std::string("not valid JSON at byte ") + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    if (!doc.IsObject() || !doc.HasMember("pictures") || !doc["pictures"].IsArray()) {
        error = "expected an object with an array \"pictures\"";
        return false;
    }
    // Unknown keys are errors here and inside a picture, so a misspelt optional key is reported
    // and not silently ignored.
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it)
        if (std::string(it->name.GetString()) != "pictures") {
            error = std::string("unknown key \"") + it->name.GetString() + "\"";
            return false;
        }
    const auto& list = doc["pictures"];
    std::unordered_map<std::string, size_t> seen;
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const auto& e = list[i];
        // Puts the position in front of each message, counted from 0: the third picture reports as
        // "/pictures/2: ...".
        std::string where = "/pictures/" + std::to_string(i);
        auto fail = [&](const std::string& message) {
            error = where + ": " + message;
            return false;
        };
        if (!e.IsObject()) return fail("expected a picture object");
        ManifestPicture p;
        for (auto m = e.MemberBegin(); m != e.MemberEnd(); ++m) {
            std::string key = m->name.GetString();
            const auto& v = m->value;
            if (key == "name") {
                if (!v.IsString()) return fail("\"name\" is a string");
                p.name = v.GetString();
            } else if (key == "width" || key == "height") {
                // IsInt is false for a number written with a fraction, so 64.0 is refused as well
                // as 0 and anything above kMaxSide.
                if (!v.IsInt() || v.GetInt() < 1 || v.GetInt() > kMaxSide)
                    return fail("\"" + key + "\" is a whole number in 1.." + std::to_string(kMaxSide));
                (key == "width" ? p.width : p.height) = v.GetInt();
            } else if (key == "color") {
                if (!v.IsString() || !parseColor(v.GetString(), p.color)) return fail("\"color\" is \"#rrggbb\"");
            } else if (key == "alpha") {
                if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255) return fail("\"alpha\" is a whole number in 0..255");
                p.alpha = static_cast<uint8_t>(v.GetInt());
            } else if (key == "shape") {
                if (!v.IsString()) return fail("\"shape\" is a string");
                p.shape = v.GetString();
                if (std::find(shapes().begin(), shapes().end(), p.shape) == shapes().end())
                    return fail("unknown shape \"" + p.shape + "\"");
            } else if (key == "label") {
                if (!v.IsString()) return fail("\"label\" is a string");
                p.label = v.GetString();
            } else {
                return fail("unknown key \"" + key + "\" (known: name, width, height, color, alpha, shape, label)");
            }
        }
        // Tested after the loop because keys may come in any order. Zero marks a missing side,
        // since valid sides start at 1; a color has no such value, so the JSON itself is asked.
        // Alpha, shape and label may be left out and keep the defaults of ManifestPicture.
        if (p.name.empty() || p.width == 0 || p.height == 0 || !e.HasMember("color"))
            return fail("a picture needs \"name\", \"width\", \"height\" and \"color\"");
        if (!isSafeName(p.name)) return fail("\"" + p.name + "\" is not a plain relative path");
        // emplace does not insert a name that is already there, which shows the duplicate. Names
        // are compared exactly, so "a.png" and "A.png" are two pictures.
        if (!seen.emplace(p.name, i).second) return fail("\"" + p.name + "\" is listed twice");
        out.push_back(std::move(p));
    }
    return true;
}

bool AssetManifest::loadPictures(const std::string& file) {
    std::optional<std::string> text = FileUtils::getInstance().getContents(file);
    std::vector<ManifestPicture> pictures;
    // The message for a missing file; parsePictures puts its own in place when the text was read
    // but is wrong.
    std::string error = "file not found or unreadable";
    if (!text || !parsePictures(*text, pictures, error)) {
        warnf("layout", "picture manifest \"%s\": %s", file.c_str(), error.c_str());
        return false;
    }
    // Reached only after a full parse, so a bad file leaves the earlier pictures in use.
    setPictures(std::move(pictures));
    return true;
}

// Pointers from findPicture refer into the old list and must not be kept across this call. If a
// caller passes a name twice, the index keeps the first one.
void AssetManifest::setPictures(std::vector<ManifestPicture> pictures) {
    _pictures = std::move(pictures);
    _byName.clear();
    for (size_t i = 0; i < _pictures.size(); ++i) _byName.emplace(_pictures[i].name, i);
}

void AssetManifest::clear() { setPictures({}); }

// Null when the name is unknown. An exact match wins over the search paths, which are tried in
// their order.
const ManifestPicture* AssetManifest::findPicture(const std::string& name) const {
    auto it = _byName.find(name);
    if (it != _byName.end()) return &_pictures[it->second];
    for (const std::string& path : FileUtils::getInstance().getSearchPaths()) {
        // Parsed names are relative, so an absolute search path could not lead to one.
        if (path.empty() || path.front() == '/') continue;
        // The search path "res" or "res/" with the name "ui/a.png" looks for "res/ui/a.png".
        std::string prefix = path.back() == '/' ? path : path + "/";
        it = _byName.find(prefix + name);
        if (it != _byName.end()) return &_pictures[it->second];
    }
    return nullptr;
}

std::optional<Size> AssetManifest::pictureSize(const std::string& name) const {
    const ManifestPicture* p = findPicture(name);
    if (p == nullptr) return std::nullopt;
    return Size(static_cast<float>(p->width), static_cast<float>(p->height));
}

void AssetManifest::installPlaceholderSizes() {
    // The lookup asks the singleton each time, so pictures loaded or cleared later count without
    // installing it again.
    TextureCache::setPlaceholderSizeLookup(
        [](const std::string& name) { return AssetManifest::getInstance().pictureSize(name); });
}

}  // namespace eng
