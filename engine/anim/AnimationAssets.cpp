#include "engine/anim/AnimationAssets.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace vl {

namespace {

using json = nlohmann::json;

// Thrown inside the parser and caught at its entry: `where` is the place inside the file.
struct DataError {
    std::string where;
    std::string what;
};

std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

[[noreturn]] void Fail(const std::string& where, std::string what) { throw DataError{where, std::move(what)}; }

std::string Join(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}
std::string Index(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

void Keys(const json& j, const std::string& where, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) Fail(where.empty() ? "(top)" : where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : allowed) ok = ok || it.key() == k;
        if (!ok) Fail(Join(where, it.key()), "unknown field");
    }
}

float Number(const json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number");
    const double v = j.get<double>();
    if (!std::isfinite(v)) Fail(where, "not a finite number");
    return static_cast<float>(v);
}
bool Boolean(const json& j, const std::string& where) {
    if (!j.is_boolean()) Fail(where, "expected true or false");
    return j.get<bool>();
}
std::string Text(const json& j, const std::string& where) {
    if (!j.is_string()) Fail(where, "expected a string");
    return j.get<std::string>();
}
const json* Opt(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// A curve is a number (constant) or a list of keys: [time, value] (straight lines between such keys),
// [time, value, inTangent, outTangent], or {"time", "value", "in", "out"}.
AnimationCurve ParseCurve(const json& j, const std::string& where) {
    if (j.is_number()) return AnimationCurve({Keyframe(0.f, Number(j, where))});
    if (!j.is_array() || j.empty()) Fail(where, "expected a number or a list of keys");
    std::vector<Keyframe> keys;
    std::vector<bool> linear;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& k = j[i];
        const std::string kw = Index(where, i);
        Keyframe key;
        bool lin = false;
        if (k.is_array()) {
            if (k.size() != 2 && k.size() != 4) Fail(kw, "a key is [time, value] or [time, value, in, out]");
            key.time = Number(k[0], kw + "[0]");
            key.value = Number(k[1], kw + "[1]");
            if (k.size() == 4) {
                key.inTangent = Number(k[2], kw + "[2]");
                key.outTangent = Number(k[3], kw + "[3]");
            } else {
                lin = true;
            }
        } else if (k.is_object()) {
            Keys(k, kw, {"time", "value", "in", "out"});
            if (!Opt(k, "time") || !Opt(k, "value")) Fail(kw, "a key needs time and value");
            key.time = Number(k["time"], Join(kw, "time"));
            key.value = Number(k["value"], Join(kw, "value"));
            if (auto* v = Opt(k, "in")) key.inTangent = Number(*v, Join(kw, "in"));
            if (auto* v = Opt(k, "out")) key.outTangent = Number(*v, Join(kw, "out"));
        } else {
            Fail(kw, "a key is [time, value], [time, value, in, out] or an object");
        }
        keys.push_back(key);
        linear.push_back(lin);
    }
    const int bad = AnimationCurve::FindUnorderedKey(keys);
    if (bad >= 0) {
        std::ostringstream msg;
        msg << "key time " << keys[static_cast<std::size_t>(bad)].time;
        if (bad > 0) msg << " is not after the previous key's " << keys[static_cast<std::size_t>(bad - 1)].time;
        else msg << " is not a finite number";
        Fail(Index(where, static_cast<std::size_t>(bad)), msg.str() + " (keys must be in time order)");
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!linear[i]) continue;
        if (i > 0) keys[i].inTangent = (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
        if (i + 1 < keys.size())
            keys[i].outTangent = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
        if (i == 0) keys[i].inTangent = keys[i].outTangent;
        if (i + 1 == keys.size()) keys[i].outTangent = keys[i].inTangent;
    }
    return AnimationCurve(std::move(keys));
}

Vector3Curve ParseVectorCurve(const json& j, const std::string& where) {
    Keys(j, where, {"x", "y", "z"});
    Vector3Curve c;
    static const char* const axes[3] = {"x", "y", "z"};
    for (int a = 0; a < 3; ++a) {
        if (auto* v = Opt(j, axes[a])) c.Set(a, ParseCurve(*v, Join(where, axes[a])));
    }
    return c;
}

Vector3 ParseVector3(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) Fail(where, "expected [x, y, z]");
    return {Number(j[0], where + "[0]"), Number(j[1], where + "[1]"), Number(j[2], where + "[2]")};
}

std::shared_ptr<AnimationClip> ParseClipObject(const json& j, const std::string& where, std::string defaultName) {
    Keys(j, where, {"name", "length", "loop", "rootMotion", "curves", "events", "poses"});
    auto clip = std::make_shared<AnimationClip>(std::move(defaultName), 1.f);
    if (auto* v = Opt(j, "name")) clip->name = Text(*v, Join(where, "name"));
    if (auto* v = Opt(j, "length")) {
        clip->length = Number(*v, Join(where, "length"));
        if (clip->length < 0.f) Fail(Join(where, "length"), Num(clip->length) + " is negative");
    }
    if (auto* v = Opt(j, "loop")) clip->loop = Boolean(*v, Join(where, "loop"));
    if (auto* rm = Opt(j, "rootMotion")) {
        const std::string rw = Join(where, "rootMotion");
        Keys(*rm, rw, {"position", "rotation"});
        if (auto* v = Opt(*rm, "position")) clip->rootPosition = ParseVectorCurve(*v, Join(rw, "position"));
        if (auto* v = Opt(*rm, "rotation")) clip->rootRotation = ParseVectorCurve(*v, Join(rw, "rotation"));
    }
    if (auto* cs = Opt(j, "curves")) {
        const std::string cw = Join(where, "curves");
        if (!cs->is_object()) Fail(cw, "expected an object of named curves");
        for (auto it = cs->begin(); it != cs->end(); ++it) clip->SetCurve(it.key(), ParseCurve(*it, Join(cw, it.key())));
    }
    if (auto* evs = Opt(j, "events")) {
        const std::string ew = Join(where, "events");
        if (!evs->is_array()) Fail(ew, "expected a list");
        for (std::size_t i = 0; i < evs->size(); ++i) {
            const json& e = (*evs)[i];
            const std::string w = Index(ew, i);
            Keys(e, w, {"time", "function", "float", "int", "string"});
            ClipEvent ev;
            if (!Opt(e, "time") || !Opt(e, "function")) Fail(w, "an event needs time and function");
            ev.time = Number(e["time"], Join(w, "time"));
            if (ev.time < 0.f || ev.time > 1.f) Fail(Join(w, "time"), "outside 0..1 (event times are normalised)");
            ev.functionName = Text(e["function"], Join(w, "function"));
            if (auto* v = Opt(e, "float")) ev.floatParameter = Number(*v, Join(w, "float"));
            if (auto* v = Opt(e, "int")) {
                if (!v->is_number_integer()) Fail(Join(w, "int"), "expected a whole number");
                ev.intParameter = v->get<int>();
            }
            if (auto* v = Opt(e, "string")) ev.stringParameter = Text(*v, Join(w, "string"));
            clip->AddEvent(std::move(ev));
        }
    }
    if (auto* ps = Opt(j, "poses")) {
        const std::string pw = Join(where, "poses");
        if (!ps->is_object()) Fail(pw, "expected an object of bone poses");
        for (auto it = ps->begin(); it != ps->end(); ++it) {
            const std::string w = Join(pw, it.key());
            ClipPose pose;
            if (!HumanBoneFromName(it.key(), pose.bone)) Fail(w, "unknown bone");
            Keys(*it, w, {"position", "rotation"});
            if (auto* v = Opt(*it, "position")) pose.position = ParseVectorCurve(*v, Join(w, "position"));
            if (auto* v = Opt(*it, "rotation")) pose.rotation = ParseVectorCurve(*v, Join(w, "rotation"));
            clip->SetPose(std::move(pose));
        }
    }
    if (std::string e = clip->Validate(); !e.empty()) {
        const auto colon = e.find(": ");
        if (colon == std::string::npos) Fail(where, e);
        Fail(Join(where, e.substr(0, colon)), e.substr(colon + 2));
    }
    return clip;
}

std::string StemOf(std::string_view path) {
    std::string s(path);
    const auto slash = s.find_last_of('/');
    if (slash != std::string::npos) s = s.substr(slash + 1);
    if (s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0) s.resize(s.size() - 5);
    return s;
}

// ---------------------------------------------------------------- files and cache
struct Cache {
    std::string root;   // empty: the data library's resource root
    std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> clips;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers;
    std::unordered_map<std::string, std::shared_ptr<const Avatar>> avatars;
};
Cache& C() {
    static Cache c;
    return c;
}

bool ReadFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

json ParseJson(std::string_view text) {
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        Fail("", "malformed JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    }
}

std::string Message(std::string_view source, const DataError& e) {
    std::string m(source);
    if (!e.where.empty()) m += ": " + e.where;
    return m + ": " + e.what;
}

template <class T, class F>
std::shared_ptr<const T> Guarded(std::string_view source, std::string* error, F&& parse) {
    try {
        auto out = parse();
        if (error) error->clear();
        return out;
    } catch (const DataError& e) {
        const std::string m = Message(source, e);
        LogError(m);
        if (error) *error = m;
        return nullptr;
    }
}

std::shared_ptr<const AnimatorController> ParseControllerJson(const json& j, const std::string& source);

// Reads and parses a resource's file once; later loads of the same file share the parsed asset. A file
// that cannot be read or parsed is not cached, so a mended file loads on the next try.
template <class T, class Parse>
std::shared_ptr<const T> CachedLoad(std::unordered_map<std::string, std::shared_ptr<const T>>& cache,
                                    std::string_view resourcePath, const char* what, std::string* error,
                                    Parse parse) {
    const std::string file = AnimationAssets::FileFor(resourcePath);
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::string text;
    if (!ReadFile(file, text)) {
        const std::string m = file + ": cannot read the " + what + " \"" + std::string(resourcePath) + "\"";
        LogError(m);
        if (error) *error = m;
        return nullptr;
    }
    auto asset = parse(text, file, error);
    if (asset) cache[file] = asset;
    return asset;
}

}  // namespace

void AnimationAssets::SetRoot(std::string folder) {
    C().root = std::move(folder);
    ClearCache();
}

const std::string& AnimationAssets::Root() { return C().root.empty() ? Resources::Root() : C().root; }

std::string AnimationAssets::FileFor(std::string_view resourcePath) {
    std::string p(resourcePath);
    const bool hasExt = p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0;
    if (!p.empty() && p.front() == '/') return hasExt ? p : p + ".json";
    return Root() + "/" + p + (hasExt ? "" : ".json");
}

void AnimationAssets::ClearCache() {
    C().clips.clear();
    C().controllers.clear();
    C().avatars.clear();
}

std::shared_ptr<const AnimationClip> AnimationAssets::ParseClip(std::string_view text, std::string_view source,
                                                                std::string* error) {
    return Guarded<AnimationClip>(source, error, [&]() -> std::shared_ptr<const AnimationClip> {
        return ParseClipObject(ParseJson(text), "", StemOf(source));
    });
}

std::shared_ptr<const AnimationClip> AnimationAssets::LoadClip(std::string_view resourcePath, std::string* error) {
    return CachedLoad(C().clips, resourcePath, "clip", error, &AnimationAssets::ParseClip);
}

std::shared_ptr<const AnimatorController> AnimationAssets::ParseController(std::string_view text, std::string_view source,
                                                                           std::string* error) {
    return Guarded<AnimatorController>(source, error,
                                       [&]() { return ParseControllerJson(ParseJson(text), std::string(source)); });
}

std::shared_ptr<const AnimatorController> AnimationAssets::LoadController(std::string_view resourcePath,
                                                                          std::string* error) {
    return CachedLoad(C().controllers, resourcePath, "animator controller", error,
                      &AnimationAssets::ParseController);
}

std::shared_ptr<const Avatar> AnimationAssets::ParseAvatar(std::string_view text, std::string_view source,
                                                           std::string* error) {
    return Guarded<Avatar>(source, error, [&]() -> std::shared_ptr<const Avatar> {
        const json j = ParseJson(text);
        Keys(j, "", {"name", "isHuman", "bones"});
        auto avatar = std::make_shared<Avatar>(StemOf(source));
        if (auto* v = Opt(j, "name")) avatar->name = Text(*v, "name");
        if (auto* v = Opt(j, "isHuman")) avatar->isHuman = Boolean(*v, "isHuman");
        if (auto* bs = Opt(j, "bones")) {
            if (!bs->is_object()) Fail("bones", "expected an object of bones");
            for (auto it = bs->begin(); it != bs->end(); ++it) {
                const std::string w = Join("bones", it.key());
                HumanBodyBones bone;
                if (!HumanBoneFromName(it.key(), bone)) Fail(w, "unknown bone");
                if (it->is_string()) {
                    avatar->SetBone(bone, it->get<std::string>());
                    continue;
                }
                Keys(*it, w, {"path", "position", "rotation"});
                std::string path;
                if (auto* v = Opt(*it, "path")) path = Text(*v, Join(w, "path"));
                Vector3 pos, rot;
                if (auto* v = Opt(*it, "position")) pos = ParseVector3(*v, Join(w, "position"));
                if (auto* v = Opt(*it, "rotation")) rot = ParseVector3(*v, Join(w, "rotation"));
                avatar->SetBone(bone, path, pos, Quaternion::Euler(rot));
            }
        }
        return avatar;
    });
}

std::shared_ptr<const Avatar> AnimationAssets::LoadAvatar(std::string_view resourcePath, std::string* error) {
    return CachedLoad(C().avatars, resourcePath, "avatar", error, &AnimationAssets::ParseAvatar);
}

namespace {

AnimatorControllerBuilder::Transition ParseTransition(const json& j, const std::string& where, bool anyState) {
    if (anyState) {
        Keys(j, where, {"to", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset", "conditions",
                        "canTransitionToSelf"});
    } else {
        Keys(j, where, {"to", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset", "conditions"});
    }
    AnimatorControllerBuilder::Transition t;
    if (!Opt(j, "to")) Fail(Join(where, "to"), "missing");
    t.to = Text(j["to"], Join(where, "to"));
    if (auto* v = Opt(j, "exitTime")) {
        t.hasExitTime = true;
        t.exitTime = Number(*v, Join(where, "exitTime"));
    }
    if (auto* v = Opt(j, "hasExitTime")) t.hasExitTime = Boolean(*v, Join(where, "hasExitTime"));
    if (auto* v = Opt(j, "duration")) t.duration = Number(*v, Join(where, "duration"));
    if (auto* v = Opt(j, "fixedDuration")) t.fixedDuration = Boolean(*v, Join(where, "fixedDuration"));
    if (auto* v = Opt(j, "offset")) t.offset = Number(*v, Join(where, "offset"));
    if (auto* v = Opt(j, "canTransitionToSelf")) t.canTransitionToSelf = Boolean(*v, Join(where, "canTransitionToSelf"));
    if (auto* cs = Opt(j, "conditions")) {
        const std::string cw = Join(where, "conditions");
        if (!cs->is_array()) Fail(cw, "expected a list");
        for (std::size_t i = 0; i < cs->size(); ++i) {
            const json& c = (*cs)[i];
            const std::string w = Index(cw, i);
            Keys(c, w, {"parameter", "mode", "threshold"});
            AnimatorControllerBuilder::Condition cond;
            if (!Opt(c, "parameter")) Fail(Join(w, "parameter"), "missing");
            cond.parameter = Text(c["parameter"], Join(w, "parameter"));
            if (auto* v = Opt(c, "mode")) {
                if (!ConditionModeFromName(Text(*v, Join(w, "mode")), cond.mode))
                    Fail(Join(w, "mode"), "one of If, IfNot, Greater, Less, Equals, NotEqual");
            }
            if (auto* v = Opt(c, "threshold")) cond.threshold = Number(*v, Join(w, "threshold"));
            t.conditions.push_back(std::move(cond));
        }
    }
    return t;
}

std::shared_ptr<const AnimatorController> ParseControllerJson(const json& j, const std::string& source) {
    Keys(j, "", {"name", "parameters", "clips", "layers"});
    AnimatorControllerBuilder b(StemOf(source));
    if (auto* v = Opt(j, "name")) b.name = Text(*v, "name");

    if (auto* ps = Opt(j, "parameters")) {
        if (!ps->is_array()) Fail("parameters", "expected a list");
        for (std::size_t i = 0; i < ps->size(); ++i) {
            const json& p = (*ps)[i];
            const std::string w = Index("parameters", i);
            Keys(p, w, {"name", "type", "default"});
            AnimatorControllerBuilder::Parameter par;
            if (!Opt(p, "name")) Fail(Join(w, "name"), "missing");
            par.name = Text(p["name"], Join(w, "name"));
            if (auto* v = Opt(p, "type")) {
                if (!ParameterTypeFromName(Text(*v, Join(w, "type")), par.type))
                    Fail(Join(w, "type"), "one of Float, Int, Bool, Trigger");
            }
            if (auto* v = Opt(p, "default")) {
                switch (par.type) {
                    case AnimatorControllerParameterType::Float: par.defaultFloat = Number(*v, Join(w, "default")); break;
                    case AnimatorControllerParameterType::Int:
                        if (!v->is_number_integer()) Fail(Join(w, "default"), "expected a whole number");
                        par.defaultInt = v->get<int>();
                        break;
                    case AnimatorControllerParameterType::Bool: par.defaultBool = Boolean(*v, Join(w, "default")); break;
                    case AnimatorControllerParameterType::Trigger: Fail(Join(w, "default"), "a trigger has no default");
                }
            }
            b.parameters.push_back(std::move(par));
        }
    }

    std::map<std::string, std::shared_ptr<const AnimationClip>> inlineClips;
    if (auto* cs = Opt(j, "clips")) {
        if (!cs->is_object()) Fail("clips", "expected an object of named clips");
        for (auto it = cs->begin(); it != cs->end(); ++it) {
            inlineClips[it.key()] = ParseClipObject(*it, Join("clips", it.key()), it.key());
        }
    }
    // A clip is a name from "clips", a resource path of a clip file, or an inline object.
    auto clipRef = [&](const json& c, const std::string& where) -> std::shared_ptr<const AnimationClip> {
        if (c.is_object()) return ParseClipObject(c, where, "Clip");
        const std::string name = Text(c, where);
        if (auto it = inlineClips.find(name); it != inlineClips.end()) return it->second;
        std::string err;
        auto clip = AnimationAssets::LoadClip(name, &err);
        if (!clip) Fail(where, "clip \"" + name + "\" could not be loaded (" + err + ")");
        return clip;
    };

    if (auto* ls = Opt(j, "layers")) {
        if (!ls->is_array()) Fail("layers", "expected a list");
        for (std::size_t li = 0; li < ls->size(); ++li) {
            const json& lj = (*ls)[li];
            const std::string lw = Index("layers", li);
            Keys(lj, lw, {"name", "weight", "ikPass", "mask", "defaultState", "states", "anyStateTransitions"});
            auto& layer = b.AddLayer(li == 0 ? "Base Layer" : "Layer " + std::to_string(li));
            if (auto* v = Opt(lj, "name")) layer.name = Text(*v, Join(lw, "name"));
            if (auto* v = Opt(lj, "weight")) layer.weight = Number(*v, Join(lw, "weight"));
            if (auto* v = Opt(lj, "ikPass")) layer.ikPass = Boolean(*v, Join(lw, "ikPass"));
            if (auto* v = Opt(lj, "defaultState")) layer.defaultState = Text(*v, Join(lw, "defaultState"));
            if (auto* m = Opt(lj, "mask")) {
                const std::string mw = Join(lw, "mask");
                if (!m->is_array()) Fail(mw, "expected a list of body parts");
                layer.mask = 0;
                for (std::size_t i = 0; i < m->size(); ++i) {
                    AvatarMaskBodyPart part;
                    if (!BodyPartFromName(Text((*m)[i], Index(mw, i)), part))
                        Fail(Index(mw, i), "one of Root, Body, Head, LeftLeg, RightLeg, LeftArm, RightArm");
                    layer.mask |= MaskBit(part);
                }
            }
            if (auto* ss = Opt(lj, "states")) {
                const std::string sw0 = Join(lw, "states");
                if (!ss->is_array()) Fail(sw0, "expected a list");
                for (std::size_t si = 0; si < ss->size(); ++si) {
                    const json& sj = (*ss)[si];
                    const std::string sw = Index(sw0, si);
                    Keys(sj, sw, {"name", "tag", "clip", "blend", "speed", "speedParameter", "mirror", "mirrorParameter",
                                  "transitions"});
                    if (!Opt(sj, "name")) Fail(Join(sw, "name"), "missing");
                    auto& st = layer.AddState(Text(sj["name"], Join(sw, "name")));
                    if (auto* v = Opt(sj, "tag")) st.tag = Text(*v, Join(sw, "tag"));
                    if (Opt(sj, "clip") && Opt(sj, "blend")) Fail(sw, "a state plays a clip or a blend, not both");
                    if (auto* v = Opt(sj, "clip")) st.Clip(clipRef(*v, Join(sw, "clip")));
                    if (auto* bl = Opt(sj, "blend")) {
                        const std::string bw = Join(sw, "blend");
                        Keys(*bl, bw, {"type", "parameter", "parameterY", "children"});
                        std::string type = "1D";
                        if (auto* v = Opt(*bl, "type")) type = Text(*v, Join(bw, "type"));
                        if (type != "1D" && type != "2D") Fail(Join(bw, "type"), "\"1D\" or \"2D\"");
                        std::string px, py;
                        if (auto* v = Opt(*bl, "parameter")) px = Text(*v, Join(bw, "parameter"));
                        if (auto* v = Opt(*bl, "parameterY")) py = Text(*v, Join(bw, "parameterY"));
                        std::vector<AnimatorControllerBuilder::BlendChild> kids;
                        if (auto* cs = Opt(*bl, "children")) {
                            const std::string cw = Join(bw, "children");
                            if (!cs->is_array()) Fail(cw, "expected a list");
                            for (std::size_t i = 0; i < cs->size(); ++i) {
                                const json& cj = (*cs)[i];
                                const std::string w = Index(cw, i);
                                Keys(cj, w, {"clip", "threshold", "position"});
                                AnimatorControllerBuilder::BlendChild kid;
                                if (!Opt(cj, "clip")) Fail(Join(w, "clip"), "missing");
                                kid.clip = clipRef(cj["clip"], Join(w, "clip"));
                                if (auto* v = Opt(cj, "threshold")) kid.threshold = Number(*v, Join(w, "threshold"));
                                if (auto* v = Opt(cj, "position")) {
                                    if (!v->is_array() || v->size() != 2) Fail(Join(w, "position"), "expected [x, y]");
                                    kid.position = {Number((*v)[0], Join(w, "position[0]")),
                                                    Number((*v)[1], Join(w, "position[1]"))};
                                }
                                kids.push_back(std::move(kid));
                            }
                        }
                        if (type == "1D") st.Blend1D(px, std::move(kids));
                        else st.Blend2D(px, py, std::move(kids));
                    }
                    if (auto* v = Opt(sj, "speed")) st.speed = Number(*v, Join(sw, "speed"));
                    if (auto* v = Opt(sj, "speedParameter")) st.speedParameter = Text(*v, Join(sw, "speedParameter"));
                    if (auto* v = Opt(sj, "mirror")) st.mirror = Boolean(*v, Join(sw, "mirror"));
                    if (auto* v = Opt(sj, "mirrorParameter")) st.mirrorParameter = Text(*v, Join(sw, "mirrorParameter"));
                    if (auto* ts = Opt(sj, "transitions")) {
                        const std::string tw = Join(sw, "transitions");
                        if (!ts->is_array()) Fail(tw, "expected a list");
                        for (std::size_t ti = 0; ti < ts->size(); ++ti)
                            st.transitions.push_back(ParseTransition((*ts)[ti], Index(tw, ti), false));
                    }
                }
            }
            if (auto* ts = Opt(lj, "anyStateTransitions")) {
                const std::string tw = Join(lw, "anyStateTransitions");
                if (!ts->is_array()) Fail(tw, "expected a list");
                for (std::size_t ti = 0; ti < ts->size(); ++ti)
                    layer.anyState.push_back(ParseTransition((*ts)[ti], Index(tw, ti), true));
            }
        }
    }

    std::string err;
    auto controller = b.Build(&err);
    if (!controller) {
        const auto colon = err.find(": ");
        Fail(colon == std::string::npos ? std::string() : err.substr(0, colon),
             colon == std::string::npos ? err : err.substr(colon + 2));
    }
    return controller;
}

}  // namespace

}  // namespace vl
