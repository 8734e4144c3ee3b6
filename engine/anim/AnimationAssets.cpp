/*
 * Turns JSON text into shared, read-only clips, controllers and avatars, and caches those that
 * came from files, one map per kind. A Load call resolves the path with FileFor, looks in its
 * cache, reads the file and hands the text to the matching Parse call. The Parse calls work inside
 * Guarded: helpers report bad input by throwing, and Guarded turns that into a logged error and a
 * null result. Parsing a controller may load clip files in turn, so one load can fill two caches.
 * The root folder and the caches live in one static object, and changing the root empties the
 * caches.
 */
#include "engine/anim/AnimationAssets.h"

#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/json/Json.h"

namespace vl {

namespace {

// Upper bound for numbers that are limited on the low side only, such as a clip's length.
constexpr float kInf = std::numeric_limits<float>::infinity();

std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// A curve is a number (constant) or a list of keys: [time, value] (straight lines between such keys),
// [time, value, inTangent, outTangent], or {"time", "value", "in", "out"}.
AnimationCurve ParseCurve(const json::Value& j) {
    // A bare number becomes a single key at time 0.
    if (j.IsNumber()) return AnimationCurve({Keyframe(0.f, j.Float())});
    if (!j.IsArray() || j.size() == 0)
        j.Fail("expected a curve (a number or a list of keys), got " + j.Describe());
    std::vector<Keyframe> keys;
    // Runs parallel to keys and marks those written as [time, value]. Their tangents depend on
    // both neighbours, so they are filled in after the whole list has been read and its order
    // checked.
    std::vector<bool> linear;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json::Value k = j.At(i);
        Keyframe key;
        bool lin = false;
        if (k.IsArray()) {
            if (k.size() != 2 && k.size() != 4)
                k.Fail("expected a key ([time, value] or [time, value, in, out]), got " + k.Describe());
            key.time = k.At(0).Float();
            key.value = k.At(1).Float();
            if (k.size() == 4) {
                key.inTangent = k.At(2).Float();
                key.outTangent = k.At(3).Float();
            } else {
                lin = true;
            }
        } else if (k.IsObject()) {
            k.Keys({"time", "value", "in", "out"}, "a key");
            key.time = k.Required("time").Float();
            key.value = k.Required("value").Float();
            // A tangent left out here keeps Keyframe's default. The object form is not marked
            // linear, so {"time": 1, "value": 2} and [1, 2] are not interchangeable: the second
            // gets its tangents from its neighbours.
            if (auto v = k.Optional("in")) key.inTangent = v->Float();
            if (auto v = k.Optional("out")) key.outTangent = v->Float();
        } else {
            k.Fail("expected a key ([time, value], [time, value, in, out] or an object), got " +
                   k.Describe());
        }
        keys.push_back(key);
        linear.push_back(lin);
    }
    // This must come before the tangent loop, which divides by the time between neighbouring keys:
    // two keys at the same time would make that a division by zero. A negative result means the
    // order is fine.
    const int bad = AnimationCurve::FindUnorderedKey(keys);
    if (bad >= 0) {
        const auto b = static_cast<std::size_t>(bad);
        std::string msg = "key time " + Num(keys[b].time);
        msg +=
            bad > 0 ? " is not after the previous key's " + Num(keys[b - 1].time) : " is not a finite number";
        // There is one key per JSON element, so the key's index also finds the element to blame in
        // the message.
        j.At(b).Fail(msg + " (keys must be in time order)");
    }
    // Gives each linear key the slope of the segment on either side. For [[0, 0], [1, 2], [3, 2]]
    // the slopes are 2 and 0: the first key gets 2 and 2, the middle one 2 in and 0 out, the last
    // 0 and 0. A neighbour with tangents of its own keeps them, so a segment between the two kinds
    // is straight at the linear end alone.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!linear[i]) continue;
        if (i > 0)
            keys[i].inTangent = (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
        if (i + 1 < keys.size())
            keys[i].outTangent = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
        // The first key has no segment before it and the last none after it, so the missing side
        // copies the other. A lone key passes both tests and ends with two equal tangents, with no
        // division done.
        if (i == 0) keys[i].inTangent = keys[i].outTangent;
        if (i + 1 == keys.size()) keys[i].outTangent = keys[i].inTangent;
    }
    return AnimationCurve(std::move(keys));
}

// Axes that are absent stay unset in the curve's axes bits and evaluate to 0, so {"y": 3} moves y
// alone. An empty object gives a curve with no axis set.
Vector3Curve ParseVectorCurve(const json::Value& j) {
    j.Keys({"x", "y", "z"}, "a curve per axis");
    Vector3Curve c;
    static const char* const axes[3] = {"x", "y", "z"};
    for (int a = 0; a < 3; ++a) {
        if (auto v = j.Optional(axes[a])) c.Set(a, ParseCurve(*v));
    }
    return c;
}

Vector3 ParseVector3(const json::Value& j) {
    float v[3];
    j.Floats(v, "[x, y, z]");
    return {v[0], v[1], v[2]};
}

// Builds a clip from its JSON object and throws on the first problem. It serves clip files, the
// entries of a controller's "clips" and objects written in place of a clip name, which differ in
// defaultName: the name used when the JSON has none. A clip without "length" lasts 1 second.
std::shared_ptr<AnimationClip> ParseClipObject(const json::Value& j, std::string defaultName) {
    j.Keys({"name", "length", "loop", "rootMotion", "curves", "events", "poses"}, "a clip");
    auto clip = std::make_shared<AnimationClip>(std::move(defaultName), 1.f);
    if (auto v = j.Optional("name")) clip->name = v->String();
    if (auto v = j.Optional("length")) clip->length = v->Float(0.f, kInf, "a length in seconds");
    if (auto v = j.Optional("loop")) clip->loop = v->Bool();
    if (auto rm = j.Optional("rootMotion")) {
        rm->Keys({"position", "rotation"}, "root motion");
        if (auto v = rm->Optional("position")) clip->rootPosition = ParseVectorCurve(*v);
        if (auto v = rm->Optional("rotation")) clip->rootRotation = ParseVectorCurve(*v);
    }
    if (auto cs = j.Optional("curves")) {
        cs->ExpectObject("named curves");
        // SetCurve replaces a curve of the same name, so if a name comes up twice the later one
        // stays.
        for (const json::Member& m : cs->Members()) clip->SetCurve(std::string(m.key), ParseCurve(m.value));
    }
    if (auto evs = j.Optional("events")) {
        evs->ExpectArray("a list of events");
        for (std::size_t i = 0; i < evs->size(); ++i) {
            const json::Value e = evs->At(i);
            e.Keys({"time", "function", "float", "int", "string"}, "an event");
            ClipEvent ev;
            // Event times are fractions of the clip, not seconds: in a clip of length 2, an event
            // at 0.25 sits at half a second.
            ev.time = e.Required("time").Float(0.f, 1.f, "a normalised time");
            // The value is kept, not just its string, so that an empty name is reported at the
            // "function" field rather than at the event as a whole.
            const json::Value function = e.Required("function");
            ev.functionName = function.String("a function name");
            if (ev.functionName.empty())
                function.Fail("expected a function name, got " + function.Describe());
            if (auto v = e.Optional("float")) ev.floatParameter = v->Float();
            if (auto v = e.Optional("int"))
                ev.intParameter = v->Int(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            if (auto v = e.Optional("string")) ev.stringParameter = v->String();
            // AddEvent sorts by time, so the file may list events in any order; those with equal
            // times keep the order of the file.
            clip->AddEvent(std::move(ev));
        }
    }
    if (auto ps = j.Optional("poses")) {
        ps->ExpectObject("bone poses");
        for (const json::Member& m : ps->Members()) {
            ClipPose pose;
            // The bone is the member's key, which has no value of its own to fail on, so the error
            // is raised on the member's value and quotes the key.
            if (!HumanBoneFromName(m.key, pose.bone)) m.value.Fail("unknown bone " + json::Quote(m.key));
            m.value.Keys({"position", "rotation"}, "a pose");
            if (auto v = m.value.Optional("position")) pose.position = ParseVectorCurve(*v);
            if (auto v = m.value.Optional("rotation")) pose.rotation = ParseVectorCurve(*v);
            clip->SetPose(std::move(pose));
        }
    }
    // The reads above check what Validate does; this stays for what they may come to miss.
    if (std::string e = clip->Validate(); !e.empty()) j.Fail(e);
    return clip;
}

// Default asset name from a path: "Animations/Player.json" gives "Player". Text without a slash or
// extension comes back whole, so a source that is not a path works too. The size test leaves a
// name that is nothing but ".json" as it is, rather than making it empty.
std::string StemOf(std::string_view path) {
    std::string s(path);
    const auto slash = s.find_last_of('/');
    if (slash != std::string::npos) s = s.substr(slash + 1);
    if (s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0) s.resize(s.size() - 5);
    return s;
}

// ---------------------------------------------------------------- files and cache
struct Cache {
    std::string root;  // empty: the data library's resource root
    // The maps are keyed by the result of FileFor, not by the path the caller gave, so
    // "Animations/Player" and "Animations/Player.json" share one entry.
    std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> clips;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers;
    std::unordered_map<std::string, std::shared_ptr<const Avatar>> avatars;
};
// A function-local static is built on first use, so a load made during another file's static
// initialisation still finds it ready.
Cache& C() {
    static Cache c;
    return c;
}

// Null with the error logged (and copied to `error`) for every problem: a bad file never throws out of
// the loaders.
template <class T, class F>
std::shared_ptr<const T> Guarded(std::string_view source, std::string* error, F&& parse) {
    std::string m;
    try {
        // The error string is cleared on success, so a caller may reuse one string over several
        // parses and test it after each.
        auto out = parse();
        if (error) error->clear();
        return out;
    } catch (const json::Error& e) {
        // A json::Error goes out as it stands, because its text already tells the place. Other
        // exceptions know nothing of the input, so the source is put in front of them. The order
        // of the handlers matters if json::Error derives from std::exception.
        m = e.what();
    } catch (const std::exception& e) {
        m = std::string(source) + ": " + e.what();
    }
    LogError(m);
    if (error) *error = m;
    return nullptr;
}

// Declared ahead because ParseController needs it, while its definition stands with the other
// controller helpers further down.
std::shared_ptr<const AnimatorController> ParseControllerJson(const json::Value& j,
                                                              const std::string& source);

// Reads and parses a resource's file once; later loads of the same file share the parsed asset. A file
// that cannot be read or parsed is not cached, so a mended file loads on the next try.
template <class T, class Parse>
std::shared_ptr<const T> CachedLoad(std::unordered_map<std::string, std::shared_ptr<const T>>& cache,
                                    std::string_view resourcePath, std::string* error, Parse parse) {
    const std::string file = AnimationAssets::FileFor(resourcePath);
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::string text;
    // Reading happens before parse is called and so outside Guarded; a read failure therefore
    // needs its own catch to give the same result: logged, copied and null.
    try {
        text = json::ReadFile(file);
    } catch (const json::Error& e) {
        LogError(e.what());
        if (error) *error = e.what();
        return nullptr;
    }
    // The resolved file serves as the source, so errors name it and an asset without a "name" is
    // called after its stem. No iterator into the cache is held across this call, since parsing
    // may load other assets.
    auto asset = parse(text, file, error);
    if (asset) cache[file] = asset;
    return asset;
}

}  // namespace

void AnimationAssets::SetRoot(std::string folder) {
    C().root = std::move(folder);
    // Entries are keyed by full file name, so those under the old root could not be reached by
    // relative paths any more, yet would stay in memory.
    ClearCache();
}

// The fallback is looked up on every call and not copied, so a later change of the resource root
// is followed as long as no folder is set here. The caches are not emptied by such a change.
const std::string& AnimationAssets::Root() { return C().root.empty() ? Resources::Root() : C().root; }

// With root "assets", "Animations/Player" gives "assets/Animations/Player.json", and adding
// ".json" to the path gives the same. A leading slash leaves out the root, so "/data/walk" becomes
// "/data/walk.json".
std::string AnimationAssets::FileFor(std::string_view resourcePath) {
    std::string p(resourcePath);
    const bool hasExt = p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0;
    if (!p.empty() && p.front() == '/') return hasExt ? p : p + ".json";
    return Root() + "/" + p + (hasExt ? "" : ".json");
}

// Drops the cache's own references and leaves the root alone. Assets held elsewhere live on
// through their shared pointers, so after a reload an old and a new copy of the same file can
// exist side by side.
void AnimationAssets::ClearCache() {
    C().clips.clear();
    C().controllers.clear();
    C().avatars.clear();
}

std::shared_ptr<const AnimationClip> AnimationAssets::ParseClip(std::string_view text,
                                                                std::string_view source, std::string* error) {
    return Guarded<AnimationClip>(source, error, [&]() -> std::shared_ptr<const AnimationClip> {
        const json::Document doc = json::Parse(text, std::string(source));
        const json::Value root = doc.root();
        return ParseClipObject(root, StemOf(source));
    });
}

std::shared_ptr<const AnimationClip> AnimationAssets::LoadClip(std::string_view resourcePath,
                                                               std::string* error) {
    // The cache's type fixes T, and ParseClip fits the parse(text, file, error) shape that
    // CachedLoad calls.
    return CachedLoad(C().clips, resourcePath, error, &AnimationAssets::ParseClip);
}

std::shared_ptr<const AnimatorController> AnimationAssets::ParseController(std::string_view text,
                                                                           std::string_view source,
                                                                           std::string* error) {
    return Guarded<AnimatorController>(source, error, [&]() {
        const json::Document doc = json::Parse(text, std::string(source));
        const json::Value root = doc.root();
        // Clips named by path are loaded in here, and a failure there is logged by LoadClip first
        // and then again by Guarded as part of the controller's error.
        return ParseControllerJson(root, std::string(source));
    });
}

std::shared_ptr<const AnimatorController> AnimationAssets::LoadController(std::string_view resourcePath,
                                                                          std::string* error) {
    return CachedLoad(C().controllers, resourcePath, error, &AnimationAssets::ParseController);
}

std::shared_ptr<const Avatar> AnimationAssets::ParseAvatar(std::string_view text, std::string_view source,
                                                           std::string* error) {
    return Guarded<Avatar>(source, error, [&]() -> std::shared_ptr<const Avatar> {
        const json::Document doc = json::Parse(text, std::string(source));
        const json::Value j = doc.root();
        j.Keys({"name", "isHuman", "bones"}, "an avatar");
        auto avatar = std::make_shared<Avatar>(StemOf(source));
        if (auto v = j.Optional("name")) avatar->name = v->String();
        if (auto v = j.Optional("isHuman")) avatar->isHuman = v->Bool();
        if (auto bs = j.Optional("bones")) {
            bs->ExpectObject("bones by name");
            for (const json::Member& m : bs->Members()) {
                // Has no value until HumanBoneFromName succeeds; Fail throws, so the lines after
                // the check can rely on it.
                HumanBodyBones bone;
                if (!HumanBoneFromName(m.key, bone)) m.value.Fail("unknown bone " + json::Quote(m.key));
                // A plain string is short for an object with just a path. It takes the
                // two-argument SetBone, which passes no position or rotation.
                if (m.value.IsString()) {
                    avatar->SetBone(bone, m.value.String());
                    continue;
                }
                m.value.Keys({"path", "position", "rotation"}, "a bone (or its path)");
                std::string path;
                if (auto v = m.value.Optional("path")) path = v->String();
                Vector3 pos, rot;
                if (auto v = m.value.Optional("position")) pos = ParseVector3(*v);
                if (auto v = m.value.Optional("rotation")) rot = ParseVector3(*v);
                // The rotation is written as three Euler angles and stored as a quaternion.
                avatar->SetBone(bone, path, pos, Quaternion::Euler(rot));
            }
        }
        return avatar;
    });
}

std::shared_ptr<const Avatar> AnimationAssets::LoadAvatar(std::string_view resourcePath, std::string* error) {
    return CachedLoad(C().avatars, resourcePath, error, &AnimationAssets::ParseAvatar);
}

namespace {

// Reads one transition. Those from any state accept one more key, "canTransitionToSelf"; on a
// state's own transition that key is refused as unknown, so the read of it further down finds
// nothing there. Whether the target state and the parameters exist is left to the builder.
AnimatorControllerBuilder::Transition ParseTransition(const json::Value& j, bool anyState) {
    if (anyState) {
        j.Keys({"to", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset", "conditions",
                "canTransitionToSelf"},
               "a transition");
    } else {
        j.Keys({"to", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset", "conditions"},
               "a transition");
    }
    AnimatorControllerBuilder::Transition t;
    t.to = j.Required("to").String("a state name");
    // Giving an exit time switches it on, and an explicit "hasExitTime" must be read afterwards to
    // have the last word: {"exitTime": 0.9, "hasExitTime": false} ends with the time stored but
    // not in use.
    if (auto v = j.Optional("exitTime")) {
        t.hasExitTime = true;
        t.exitTime = v->Float();
    }
    if (auto v = j.Optional("hasExitTime")) t.hasExitTime = v->Bool();
    if (auto v = j.Optional("duration")) t.duration = v->Float();
    if (auto v = j.Optional("fixedDuration")) t.fixedDuration = v->Bool();
    if (auto v = j.Optional("offset")) t.offset = v->Float();
    if (auto v = j.Optional("canTransitionToSelf")) t.canTransitionToSelf = v->Bool();
    if (auto cs = j.Optional("conditions")) {
        cs->ExpectArray("a list of conditions");
        for (std::size_t i = 0; i < cs->size(); ++i) {
            const json::Value c = cs->At(i);
            c.Keys({"parameter", "mode", "threshold"}, "a condition");
            AnimatorControllerBuilder::Condition cond;
            cond.parameter = c.Required("parameter").String("a parameter name");
            if (auto v = c.Optional("mode")) {
                v->OneOf({"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"}, "a condition mode");
                // OneOf has already refused unknown names, so the result needs no check. The names
                // listed there and those ConditionModeFromName knows must be kept the same.
                ConditionModeFromName(v->String(), cond.mode);
            }
            if (auto v = c.Optional("threshold")) cond.threshold = v->Float();
            t.conditions.push_back(std::move(cond));
        }
    }
    return t;
}

// The builder names places as "layers[0].states[1].transitions[0].to", each part a fixed key or an
// index: the same place as a JSON pointer.
std::string PointerOf(std::string_view place) {
    std::string out = "/";
    for (char c : place) {
        if (c == '.' || c == '[')
            out += '/';
        else if (c != ']')
            out += c;
    }
    return out;
}

// Fills an AnimatorControllerBuilder from the JSON and lets Build check the references between its
// parts. Parameters and inline clips are read before the layers, since a state may name a clip
// from "clips". Throws on the first problem.
std::shared_ptr<const AnimatorController> ParseControllerJson(const json::Value& j,
                                                              const std::string& source) {
    j.Keys({"name", "parameters", "clips", "layers"}, "an animator controller");
    AnimatorControllerBuilder b(StemOf(source));
    if (auto v = j.Optional("name")) b.name = v->String();

    if (auto ps = j.Optional("parameters")) {
        ps->ExpectArray("a list of parameters");
        for (std::size_t i = 0; i < ps->size(); ++i) {
            const json::Value p = ps->At(i);
            p.Keys({"name", "type", "default"}, "a parameter");
            AnimatorControllerBuilder::Parameter par;
            par.name = p.Required("name").String("a parameter name");
            // The type must be read before the default, because it decides how the default is read
            // and which field takes it. With no "type", the builder's own default type decides.
            if (auto v = p.Optional("type")) {
                v->OneOf({"Float", "Int", "Bool", "Trigger"}, "a parameter type");
                ParameterTypeFromName(v->String(), par.type);
            }
            if (auto v = p.Optional("default")) {
                switch (par.type) {
                    case AnimatorControllerParameterType::Float:
                        par.defaultFloat = v->Float();
                        break;
                    case AnimatorControllerParameterType::Int:
                        par.defaultInt =
                            v->Int(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
                        break;
                    case AnimatorControllerParameterType::Bool:
                        par.defaultBool = v->Bool();
                        break;
                    case AnimatorControllerParameterType::Trigger:
                        v->Fail("a trigger has no default");
                }
            }
            b.parameters.push_back(std::move(par));
        }
    }

    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> inlineClips;
    if (auto cs = j.Optional("clips")) {
        cs->ExpectObject("named clips");
        // Every entry is parsed, whether or not a state uses it, so a mistake in an unused clip
        // still refuses the controller.
        for (const json::Member& m : cs->Members())
            inlineClips[std::string(m.key)] = ParseClipObject(m.value, std::string(m.key));
    }
    // A clip is a name from "clips", a resource path of a clip file, or an inline object.
    auto clipRef = [&](const json::Value& c) -> std::shared_ptr<const AnimationClip> {
        // An object written in place makes a new clip each time, while two states that give the
        // same name share one.
        if (c.IsObject()) return ParseClipObject(c, "Clip");
        const std::string& name = c.String("a clip name, path or object");
        // Names from "clips" come first and hide a clip file with the same path.
        if (auto it = inlineClips.find(name); it != inlineClips.end()) return it->second;
        std::string err;
        auto clip = AnimationAssets::LoadClip(name, &err);
        if (!clip) c.Fail("clip " + json::Quote(name) + " could not be loaded (" + err + ")");
        return clip;
    };

    if (auto ls = j.Optional("layers")) {
        ls->ExpectArray("a list of layers");
        for (std::size_t li = 0; li < ls->size(); ++li) {
            const json::Value lj = ls->At(li);
            lj.Keys({"name", "weight", "ikPass", "mask", "defaultState", "states", "anyStateTransitions"},
                    "a layer");
            // The reference is used within this pass of the loop only; it should not be kept past
            // the next AddLayer, which may move the layers.
            auto& layer = b.AddLayer(li == 0 ? "Base Layer" : "Layer " + std::to_string(li));
            if (auto v = lj.Optional("name")) layer.name = v->String();
            if (auto v = lj.Optional("weight")) layer.weight = v->Float();
            if (auto v = lj.Optional("ikPass")) layer.ikPass = v->Bool();
            if (auto v = lj.Optional("defaultState")) layer.defaultState = v->String();
            if (auto m = lj.Optional("mask")) {
                m->ExpectArray("a list of body parts");
                // A mask in the file replaces the default instead of adding to it, so an empty
                // list gives 0, while leaving "mask" out keeps the builder's default. Naming a
                // part twice changes nothing, as the bits are joined with OR.
                layer.mask = 0;
                for (std::size_t i = 0; i < m->size(); ++i) {
                    const json::Value e = m->At(i);
                    AvatarMaskBodyPart part;
                    e.OneOf({"Root", "Body", "Head", "LeftLeg", "RightLeg", "LeftArm", "RightArm"},
                            "a body part");
                    BodyPartFromName(e.String(), part);
                    layer.mask |= MaskBit(part);
                }
            }
            if (auto ss = lj.Optional("states")) {
                ss->ExpectArray("a list of states");
                for (std::size_t si = 0; si < ss->size(); ++si) {
                    const json::Value sj = ss->At(si);
                    sj.Keys({"name", "tag", "clip", "blend", "speed", "speedParameter", "mirror",
                             "mirrorParameter", "transitions"},
                            "a state");
                    auto& st = layer.AddState(sj.Required("name").String("a state name"));
                    if (auto v = sj.Optional("tag")) st.tag = v->String();
                    const auto clip = sj.Optional("clip");
                    const auto blend = sj.Optional("blend");
                    // Checked before either is resolved, so no clip file is loaded for a state
                    // that is refused. Giving neither is allowed at this point.
                    if (clip && blend) sj.Fail("a state plays a clip or a blend, not both");
                    if (clip) st.Clip(clipRef(*clip));
                    if (blend) {
                        const json::Value& bl = *blend;
                        bl.Keys({"type", "parameter", "parameterY", "children"}, "a blend");
                        bool twoD = false;
                        // OneOf returns the index of the match, so 1 stands for "2D"; changing the
                        // order of that list would swap the types. The default is 1D.
                        if (auto v = bl.Optional("type")) twoD = v->OneOf({"1D", "2D"}, "a blend type") == 1;
                        std::string px, py;
                        if (auto v = bl.Optional("parameter")) px = v->String();
                        if (auto v = bl.Optional("parameterY")) py = v->String();
                        std::vector<AnimatorControllerBuilder::BlendChild> kids;
                        if (auto cs = bl.Optional("children")) {
                            cs->ExpectArray("a list of blended clips");
                            for (std::size_t i = 0; i < cs->size(); ++i) {
                                const json::Value cj = cs->At(i);
                                cj.Keys({"clip", "threshold", "position"}, "a blended clip");
                                AnimatorControllerBuilder::BlendChild kid;
                                const json::Value kidClip = cj.Required("clip");
                                kid.clip = clipRef(kidClip);
                                // Threshold and position are both accepted for either blend type;
                                // the type is not consulted here.
                                if (auto v = cj.Optional("threshold")) kid.threshold = v->Float();
                                if (auto v = cj.Optional("position")) {
                                    float xy[2];
                                    v->Floats(xy, "[x, y]");
                                    kid.position = {xy[0], xy[1]};
                                }
                                kids.push_back(std::move(kid));
                            }
                        }
                        if (twoD)
                            st.Blend2D(px, py, std::move(kids));
                        else
                            st.Blend1D(px, std::move(kids));
                    }
                    // Times the clip's own pace; past a thousand a state's time would race towards where a
                    // double no longer counts loops.
                    if (auto v = sj.Optional("speed")) st.speed = v->Float(-1000.f, 1000.f, "a speed");
                    if (auto v = sj.Optional("speedParameter")) st.speedParameter = v->String();
                    if (auto v = sj.Optional("mirror")) st.mirror = v->Bool();
                    if (auto v = sj.Optional("mirrorParameter")) st.mirrorParameter = v->String();
                    if (auto ts = sj.Optional("transitions")) {
                        ts->ExpectArray("a list of transitions");
                        for (std::size_t ti = 0; ti < ts->size(); ++ti) {
                            const json::Value t = ts->At(ti);
                            st.transitions.push_back(ParseTransition(t, false));
                        }
                    }
                }
            }
            if (auto ts = lj.Optional("anyStateTransitions")) {
                ts->ExpectArray("a list of transitions");
                for (std::size_t ti = 0; ti < ts->size(); ++ti) {
                    const json::Value t = ts->At(ti);
                    layer.anyState.push_back(ParseTransition(t, true));
                }
            }
        }
    }

    // Build returns null and describes the problem in err, with the place in front when it has
    // one.
    std::string err;
    auto controller = b.Build(&err);
    if (!controller) {
        // The builder's checks (states, parameters and clips that must exist) name the place their way.
        const auto colon = err.find(": ");
        if (colon == std::string::npos) j.Fail(err);
        // Split at the first ": ", so "layers[0].defaultState: unknown" is reported at
        // "/layers/0/defaultState" with the text "unknown". The error is thrown directly because
        // j.Fail would point at the controller as a whole. Guarded catches it like the others.
        throw json::Error(j.Where() + ": " + PointerOf(std::string_view(err).substr(0, colon)) + ": " +
                          err.substr(colon + 2));
    }
    return controller;
}

}  // namespace

}  // namespace vl
