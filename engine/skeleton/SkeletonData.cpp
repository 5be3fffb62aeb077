/*
 * Turns skeleton and atlas JSON text into plain structs, and refuses the whole input at the first
 * thing it does not expect. Both parsers work alike: parse the text, walk it with small checking
 * readers, and build a local result that reaches the caller only at the end. A reader that meets
 * bad input throws a Failure carrying the JSON path, which the parser turns into false and a
 * message. Bones are read before slots and animations, because those are checked against the bone
 * names gathered first.
 */
#include "engine/skeleton/SkeletonData.h"

#include <set>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace eng {

namespace {

using rapidjson::Value;

// Thrown by fail() and caught in the two parse functions below, so it does not escape to their
// callers.
struct Failure {
    std::string message;
};

[[noreturn]] void fail(const std::string& where, const std::string& message) { throw Failure{where + ": " + message}; }

// The value must be a JSON object, since FindMember() may not be used on other types; callers run
// onlyKeys() first to make sure of it.
const Value& member(const Value& object, const char* key, const std::string& where) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) fail(where, std::string("missing \"") + key + "\"");
    return it->value;
}

// For keys that may be left out: null means absent, and the caller then keeps the struct's
// default. The same object precondition as for member() applies.
const Value* optional(const Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Doubles as the object check that member() and optional() rely on. A misspelt key such as
// "rotaton" becomes an error here instead of being silently skipped.
void onlyKeys(const Value& object, const std::string& where, std::initializer_list<const char*> keys) {
    if (!object.IsObject()) fail(where, "expected an object");
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || std::string(k) == it->name.GetString();
        if (!known) fail(where, std::string("unknown key \"") + it->name.GetString() + "\"");
    }
}

std::string text(const Value& v, const std::string& where) {
    if (!v.IsString()) fail(where, "expected a string");
    return v.GetString();
}

float number(const Value& v, const std::string& where) {
    if (!v.IsNumber()) fail(where, "expected a number");
    return static_cast<float>(v.GetDouble());
}

// Both limits are allowed values. IsInt() holds only for integers that fit an int, so 2.5, 2.0 and
// 3000000000 are refused before GetInt() is reached.
int whole(const Value& v, const std::string& where, int lo, int hi) {
    if (!v.IsInt() || v.GetInt() < lo || v.GetInt() > hi)
        fail(where, "expected a whole number in " + std::to_string(lo) + ".." + std::to_string(hi));
    return v.GetInt();
}

Vec2 pairOf(const Value& v, const std::string& where) {
    if (!v.IsArray() || v.Size() != 2) fail(where, "expected [x, y]");
    return {number(v[0], where), number(v[1], where)};
}

const Value& array(const Value& v, const std::string& where) {
    if (!v.IsArray()) fail(where, "expected an array");
    return v;
}

// Overwrites only the fields present in the object and leaves the rest of the pose as it was. The
// factor applies to positions alone: with 0.5, [40, -10] becomes (20, -5), while rotation and bone
// scale are taken as written. When given, `has` needs three flags (position, rotation, scale) that
// start false, because they are only ever set here; setup poses pass null.
void readPose(const Value& v, const std::string& where, BonePose& pose, float scale, bool* has) {
    if (const Value* p = optional(v, "position")) {
        pose.position = pairOf(*p, where + "/position") * scale;
        if (has) has[0] = true;
    }
    if (const Value* r = optional(v, "rotation")) {
        pose.rotation = number(*r, where + "/rotation");
        if (has) has[1] = true;
    }
    if (const Value* s = optional(v, "scale")) {
        // A single number serves both axes: 2 gives scaleX 2 and scaleY 2, while [2, 1] sets them
        // separately.
        if (s->IsNumber()) {
            pose.scaleX = pose.scaleY = number(*s, where + "/scale");
        } else {
            Vec2 xy = pairOf(*s, where + "/scale");
            pose.scaleX = xy.x;
            pose.scaleY = xy.y;
        }
        if (has) has[2] = true;
    }
}

rapidjson::Document parseJson(const std::string& input) {
    rapidjson::Document doc;
    // The iterative parser keeps its nesting state on the heap, so deeply nested input does not
    // use up the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(input.data(), input.size());
    if (doc.HasParseError())
        fail("", std::string("not valid JSON at byte ") + std::to_string(doc.GetErrorOffset()) + ": " +
                     rapidjson::GetParseError_En(doc.GetParseError()));
    return doc;
}

// Reads one armature and checks its cross references on the way, so a returned armature has no
// slot or timeline that names an unknown bone. `where` is the JSON path so far and grows with each
// level, for example "/armatures/0/bones/2/name", to make messages point at the exact value.
ArmatureData readArmature(const Value& v, const std::string& where, float scale) {
    onlyKeys(v, where, {"name", "bones", "slots", "animations"});
    ArmatureData a;
    a.name = text(member(v, "name", where), where + "/name");
    std::set<std::string> bones;
    const Value& bl = array(member(v, "bones", where), where + "/bones");
    for (rapidjson::SizeType i = 0; i < bl.Size(); ++i) {
        std::string at = where + "/bones/" + std::to_string(i);
        onlyKeys(bl[i], at, {"name", "parent", "position", "rotation", "scale"});
        BoneData b;
        b.name = text(member(bl[i], "name", at), at + "/name");
        if (const Value* p = optional(bl[i], "parent")) b.parent = text(*p, at + "/parent");
        // Only bones already read count as parents, which gives the parents-before-children order
        // and rules out cycles. The check comes before the bone's own name is added, so a bone
        // naming itself as parent fails too. A "leg" with parent "hip" passes only if "hip" stands
        // earlier in the list.
        if (!b.parent.empty() && !bones.count(b.parent))
            fail(at + "/parent", "parent \"" + b.parent + "\" must be listed before its child");
        // insert() reports false for a name already in the set, so one call both tests for a
        // duplicate and records the name.
        if (!bones.insert(b.name).second) fail(at + "/name", "bone \"" + b.name + "\" is listed twice");
        readPose(bl[i], at, b.pose, scale, nullptr);
        a.bones.push_back(b);
    }
    if (const Value* sl = optional(v, "slots")) {
        array(*sl, where + "/slots");
        for (rapidjson::SizeType i = 0; i < sl->Size(); ++i) {
            std::string at = where + "/slots/" + std::to_string(i);
            onlyKeys((*sl)[i], at, {"name", "bone", "region", "zOrder", "pivot"});
            SlotData s;
            s.name = text(member((*sl)[i], "name", at), at + "/name");
            s.bone = text(member((*sl)[i], "bone", at), at + "/bone");
            // The set is complete by now, so slots may name bones in any order.
            if (!bones.count(s.bone)) fail(at + "/bone", "no bone \"" + s.bone + "\"");
            if (const Value* r = optional((*sl)[i], "region")) s.region = text(*r, at + "/region");
            if (const Value* z = optional((*sl)[i], "zOrder")) s.zOrder = whole(*z, at + "/zOrder", -100000, 100000);
            if (const Value* p = optional((*sl)[i], "pivot")) s.pivot = pairOf(*p, at + "/pivot");
            a.slots.push_back(s);
        }
    }
    if (const Value* al = optional(v, "animations")) {
        array(*al, where + "/animations");
        for (rapidjson::SizeType i = 0; i < al->Size(); ++i) {
            std::string at = where + "/animations/" + std::to_string(i);
            const Value& av = (*al)[i];
            onlyKeys(av, at, {"name", "duration", "playTimes", "bones"});
            AnimationData anim;
            anim.name = text(member(av, "name", at), at + "/name");
            // Must be read before the timelines, because it is the upper limit for their key
            // frames.
            anim.duration = whole(member(av, "duration", at), at + "/duration", 0, 1000000);
            if (const Value* p = optional(av, "playTimes")) anim.playTimes = whole(*p, at + "/playTimes", 0, 1000000);
            if (const Value* tl = optional(av, "bones")) {
                array(*tl, at + "/bones");
                for (rapidjson::SizeType t = 0; t < tl->Size(); ++t) {
                    std::string tat = at + "/bones/" + std::to_string(t);
                    onlyKeys((*tl)[t], tat, {"name", "frames"});
                    BoneTimeline line;
                    line.bone = text(member((*tl)[t], "name", tat), tat + "/name");
                    if (!bones.count(line.bone)) fail(tat + "/name", "no bone \"" + line.bone + "\"");
                    const Value& frames = array(member((*tl)[t], "frames", tat), tat + "/frames");
                    for (rapidjson::SizeType f = 0; f < frames.Size(); ++f) {
                        std::string fat = tat + "/frames/" + std::to_string(f);
                        onlyKeys(frames[f], fat, {"frame", "position", "rotation", "scale", "ease"});
                        BoneKeyFrame key;
                        // With a duration of 10, frames 0 to 10 are accepted, both ends included.
                        key.frame = whole(member(frames[f], "frame", fat), fat + "/frame", 0, anim.duration);
                        // Strictly increasing, so equal frames are refused as well: 0, 5, 5 fails
                        // on the third key. Neighbouring keys therefore lie at least one frame
                        // apart.
                        if (!line.frames.empty() && key.frame <= line.frames.back().frame)
                            fail(fat + "/frame", "frames must increase");
                        // Fresh flags for each key, so that a field given in one key does not
                        // count as present in the next. They also tell an explicit rotation of 0
                        // from one that was left out.
                        bool has[3] = {false, false, false};
                        readPose(frames[f], fat, key.pose, scale, has);
                        key.hasPosition = has[0];
                        key.hasRotation = has[1];
                        key.hasScale = has[2];
                        if (const Value* e = optional(frames[f], "ease")) {
                            std::string name = text(*e, fat + "/ease");
                            // The call both tests the name and stores the result in the key;
                            // without "ease" the key stays Linear.
                            if (!timelineEaseFromName(name, key.ease)) fail(fat + "/ease", "unknown ease \"" + name + "\"");
                        }
                        line.frames.push_back(key);
                    }
                    anim.bones.push_back(std::move(line));
                }
            }
            a.animations.push_back(std::move(anim));
        }
    }
    return a;
}

}  // namespace

// The match is exact, and of several animations with the same name the first wins. The pointer
// goes into the vector, so it holds only while that vector is neither changed nor destroyed.
const AnimationData* ArmatureData::findAnimation(const std::string& wanted) const {
    for (const AnimationData& a : animations)
        if (a.name == wanted) return &a;
    return nullptr;
}

// Follows the same rules as findAnimation(): first exact match, null when there is none, and a
// pointer into the vector.
const AtlasRegion* AtlasData::findRegion(const std::string& wanted) const {
    for (const AtlasRegion& r : regions)
        if (r.name == wanted) return &r;
    return nullptr;
}

// On failure `out` is untouched and `error` holds the message; on success `error` is left as it
// was. Only Failure is caught, so exceptions such as std::bad_alloc pass through to the caller.
bool parseSkeletonData(const std::string& input, float scale, SkeletonData& out, std::string& error) {
    try {
        rapidjson::Document doc = parseJson(input);
        onlyKeys(doc, "", {"name", "frameRate", "armatures"});
        SkeletonData data;
        if (const Value* n = optional(doc, "name")) data.name = text(*n, "/name");
        if (const Value* r = optional(doc, "frameRate")) {
            data.frameRate = number(*r, "/frameRate");
            // Written as a negated range so that NaN, for which every comparison is false, would
            // be refused too.
            if (!(data.frameRate >= 1.f && data.frameRate <= 1000.f)) fail("/frameRate", "expected 1..1000");
        }
        const Value& list = array(member(doc, "armatures", ""), "/armatures");
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
            data.armatures.push_back(readArmature(list[i], "/armatures/" + std::to_string(i), scale));
        // Reached only when every armature was read, so the caller does not see a half-filled
        // result.
        out = std::move(data);
        return true;
    } catch (const Failure& f) {
        error = f.message;
        return false;
    }
}

// Keeps the same promise about `out` and `error` as parseSkeletonData(). Region rectangles stay in
// the picture's own pixels, since no scale is applied here.
bool parseAtlasData(const std::string& input, const std::string& folder, AtlasData& out, std::string& error) {
    try {
        rapidjson::Document doc = parseJson(input);
        onlyKeys(doc, "", {"name", "picture", "regions"});
        AtlasData data;
        if (const Value* n = optional(doc, "name")) data.name = text(*n, "/name");
        data.picture = text(member(doc, "picture", ""), "/picture");
        // A relative picture is taken from the given folder: "ui" and "hero.png" give
        // "ui/hero.png". A path starting with '/' or an empty folder leaves the picture as
        // written.
        if (!folder.empty() && !data.picture.empty() && data.picture.front() != '/')
            data.picture = folder + "/" + data.picture;
        const Value& list = array(member(doc, "regions", ""), "/regions");
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            std::string at = "/regions/" + std::to_string(i);
            onlyKeys(list[i], at, {"name", "x", "y", "width", "height"});
            AtlasRegion r;
            r.name = text(member(list[i], "name", at), at + "/name");
            // Positions may be 0, but width and height start at 1, so an empty region is refused.
            r.rect = Rect(static_cast<float>(whole(member(list[i], "x", at), at + "/x", 0, 16384)),
                          static_cast<float>(whole(member(list[i], "y", at), at + "/y", 0, 16384)),
                          static_cast<float>(whole(member(list[i], "width", at), at + "/width", 1, 16384)),
                          static_cast<float>(whole(member(list[i], "height", at), at + "/height", 1, 16384)));
            data.regions.push_back(r);
        }
        out = std::move(data);
        return true;
    } catch (const Failure& f) {
        error = f.message;
        return false;
    }
}

}  // namespace eng
