#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"

namespace vl {

using namespace animdetail;

namespace {

// A change of the root pose, in the frame of the pose it starts from.
struct Delta {
    Vector3 pos;
    Quaternion rot;
};

Delta Compose(const Delta& a, const Delta& b) { return {a.pos + a.rot * b.pos, a.rot * b.rot}; }

// Mirroring swaps left and right: x flips, and so do turns about y and z.
Vector3 MirrorV(const Vector3& v) { return {-v.x, v.y, v.z}; }
Quaternion MirrorQ(const Quaternion& q) { return {q.x, -q.y, -q.z, q.w}; }

HumanBodyBones MirrorBone(HumanBodyBones b) {
    using B = HumanBodyBones;
    switch (b) {
        case B::LeftUpperLeg: return B::RightUpperLeg;
        case B::RightUpperLeg: return B::LeftUpperLeg;
        case B::LeftLowerLeg: return B::RightLowerLeg;
        case B::RightLowerLeg: return B::LeftLowerLeg;
        case B::LeftFoot: return B::RightFoot;
        case B::RightFoot: return B::LeftFoot;
        case B::LeftShoulder: return B::RightShoulder;
        case B::RightShoulder: return B::LeftShoulder;
        case B::LeftUpperArm: return B::RightUpperArm;
        case B::RightUpperArm: return B::LeftUpperArm;
        case B::LeftLowerArm: return B::RightLowerArm;
        case B::RightLowerArm: return B::LeftLowerArm;
        case B::LeftHand: return B::RightHand;
        case B::RightHand: return B::LeftHand;
        case B::LeftToes: return B::RightToes;
        case B::RightToes: return B::LeftToes;
        default: return b;
    }
}

HumanBodyBones GoalBone(AvatarIKGoal g) {
    switch (g) {
        case AvatarIKGoal::LeftFoot: return HumanBodyBones::LeftFoot;
        case AvatarIKGoal::RightFoot: return HumanBodyBones::RightFoot;
        case AvatarIKGoal::LeftHand: return HumanBodyBones::LeftHand;
        default: return HumanBodyBones::RightHand;
    }
}

// Clip time 0..1 of a state time: looping clips wrap, others hold their ends.
float ClipTime(double t, bool loop) {
    if (!loop) return static_cast<float>(std::clamp(t, 0.0, 1.0));
    return static_cast<float>(t - std::floor(t));
}

Delta Segment(const AnimationClip& c, float u0, float u1) {
    Vector3 p0, p1;
    Quaternion q0, q1;
    c.SampleRoot(u0, p0, q0);
    c.SampleRoot(u1, p1, q1);
    const Quaternion inv = Quaternion::Inverse(q0);
    return {inv * (p1 - p0), inv * q1};
}

// The root's motion while the clip plays from state time a to b, across as many loops as that spans
// (at most 16 whole loops are added: more in one step only happens after a stall).
Delta ClipDelta(const AnimationClip& c, double a, double b) {
    if (!c.hasRootMotion() || a == b) return {};
    if (!c.loop) {
        const float ua = ClipTime(a, false), ub = ClipTime(b, false);
        return ua == ub ? Delta{} : Segment(c, ua, ub);
    }
    const double fa = std::floor(a), fb = std::floor(b);
    if (fa == fb) return Segment(c, static_cast<float>(a - fa), static_cast<float>(b - fa));
    if (b > a) {
        Delta d = Segment(c, static_cast<float>(a - fa), 1.f);
        const int full = static_cast<int>(std::min(fb - fa - 1.0, 16.0));
        if (full > 0) {
            const Delta loop = Segment(c, 0.f, 1.f);
            for (int k = 0; k < full; ++k) d = Compose(d, loop);
        }
        return Compose(d, Segment(c, 0.f, static_cast<float>(b - fb)));
    }
    Delta d = Segment(c, static_cast<float>(a - fa), 0.f);
    const int full = static_cast<int>(std::min(fa - fb - 1.0, 16.0));
    if (full > 0) {
        const Delta loop = Segment(c, 1.f, 0.f);
        for (int k = 0; k < full; ++k) d = Compose(d, loop);
    }
    return Compose(d, Segment(c, 1.f, static_cast<float>(b - fb)));
}

// Weighted sum of rotations on one hemisphere, normalised (identity when they cancel out).
struct RotAccum {
    float x = 0, y = 0, z = 0, w = 0;
    void Add(const Quaternion& q, float weight) {
        const float s = (q.w * w + q.x * x + q.y * y + q.z * z) < 0.f ? -weight : weight;
        x += q.x * s, y += q.y * s, z += q.z * s, w += q.w * s;
    }
    Quaternion Get() const {
        const float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 1e-8f ? Quaternion(x / n, y / n, z / n, w / n) : Quaternion::identity;
    }
};

struct Registry {
    std::vector<Animator*> list;
    bool dirty = false;
    int iterating = 0;
};
Registry& Animators() {
    static Registry r;
    return r;
}

// A parameter named by string or by hash; the name only words the warnings.
struct ParamKey {
    int hash;
    std::string_view name;
    ParamKey(std::string_view n) : hash(StringToHash(n)), name(n) {}
    ParamKey(int id) : hash(id) {}
};

}  // namespace

// ------------------------------------------------------------------------------------------ Impl
struct Animator::Impl {
    struct ParamRt {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;   // damped SetFloat state
    };
    struct LayerRt {
        float weight = 1;
        int cur = -1;
        double curTime = 0, curPrev = 0;
        bool curFresh = true;   // entered this step: an event at its start time fires
        int next = -1;
        double nextTime = 0, nextPrev = 0;
        bool nextFresh = true;
        bool inTransition = false;
        bool fromScript = false;
        bool anyState = false;
        float duration = 0;   // seconds
        float elapsed = 0;
        int entryBegin = 0, entryCount = 0, curEntryCount = 0;
    };
    struct Entry {
        const MotionChild* child;
        double prev, now;
        float weight;   // child weight in its state times the state's transition weight
        float u;        // clip time 0..1 at `now`
        bool mirror;
        bool fresh;
        bool isNext;
        int layer;
        const State* state;
    };
    struct Goal {
        Vector3 pos;
        Quaternion rot;
        float posWeight = 0, rotWeight = 0;
        bool posSet = false, rotSet = false;
        Vector3 finalPos;
        Quaternion finalRot;
    };
    struct Match {
        bool active = false;
        bool complete = false;
        Vector3 position;
        Quaternion rotation;
        AvatarTarget part = AvatarTarget::Root;
        MatchTargetWeightMask mask;
        float start = 0, end = 1;
        int state = -1;
        double base = 0;   // the loop the match was asked in
    };
    struct PendingEvent {
        const ClipEvent* event;
        const Entry* entry;
    };

    Animator* owner;
    std::shared_ptr<const AnimatorController> controller;
    std::shared_ptr<const Avatar> avatar;
    std::vector<ParamRt> params;
    std::vector<LayerRt> layers;
    std::vector<Entry> entries;
    std::vector<float> weights;
    std::vector<float> driveValue, layerValue;
    std::vector<unsigned char> driveHas, layerHas;
    std::vector<PendingEvent> pendingEvents;
    std::vector<int> logged;   // hashes of names already logged

    bool bonesStale = true;
    std::array<Ref<Transform>, kHumanBoneCount> bones;
    std::array<Vector3, kHumanBoneCount> restPos{};
    std::array<Quaternion, kHumanBoneCount> restRot{};
    std::array<Vector3, kHumanBoneCount> poseCachePos{};
    std::array<Quaternion, kHumanBoneCount> poseCacheRot{};
    std::array<std::uint32_t, kHumanBoneCount> poseStamp{};
    std::uint32_t evalStamp = 1;

    Vector3 deltaPos;   // world
    Quaternion deltaRot;
    Vector3 startPos;
    Quaternion startRot;
    float lastDt = 0;
    bool rootMotionApplied = false;

    std::array<Goal, kIKGoalCount> goals{};
    bool inIK = false;
    bool ikDone = false;   // the goals' final poses are from an evaluation
    Match match;
    bool everDisabled = false;

    explicit Impl(Animator* a) : owner(a) {}

    // ---------------------------------------------------------------- logging
    bool FirstTime(int hash) {
        if (std::find(logged.begin(), logged.end(), hash) != logged.end()) return false;
        logged.push_back(hash);
        return true;
    }
    std::string Where() const {
        std::string w = "Animator on \"" + (owner->gameObject() ? owner->gameObject()->name() : std::string("?")) + "\"";
        if (controller) w += " (controller \"" + controller->name() + "\")";
        return w;
    }
    static std::string NameOr(std::string_view name, int hash) {
        return name.empty() ? "hash " + std::to_string(hash) : "\"" + std::string(name) + "\"";
    }
    void Warn(int hash, const std::string& message) {
        if (owner->logWarnings && FirstTime(hash)) LogWarning(Where() + ": " + message, owner);
    }

    // ---------------------------------------------------------------- set-up
    void Allocate() {
        params.assign(controller ? static_cast<std::size_t>(controller->parameterCount()) : 0u, ParamRt{});
        layers.assign(controller ? static_cast<std::size_t>(controller->layerCount()) : 0u, LayerRt{});
        const std::size_t maxKids = controller ? static_cast<std::size_t>(controller->maxChildren()) : 1u;
        entries.clear();
        entries.reserve(layers.size() * 2 * maxKids);
        weights.assign(maxKids, 0.f);
        const std::size_t nd = controller ? static_cast<std::size_t>(controller->drivenCount()) : 0u;
        driveValue.assign(nd, 0.f);
        layerValue.assign(nd, 0.f);
        driveHas.assign(nd, 0);
        layerHas.assign(nd, 0);
        pendingEvents.clear();
        pendingEvents.reserve(8);
        ResetState();
    }

    void ResetState() {
        if (!controller) return;
        for (int i = 0; i < controller->parameterCount(); ++i) {
            const Param& p = controller->parameter(i);
            ParamRt& r = params[static_cast<std::size_t>(i)];
            r.f = p.defaultFloat;
            r.i = p.defaultInt;
            r.b = p.defaultBool;
            r.velocity = 0;
        }
        for (int i = 0; i < controller->layerCount(); ++i) {
            const Layer& cl = controller->layer(i);
            LayerRt& l = layers[static_cast<std::size_t>(i)];
            l = LayerRt{};
            l.weight = cl.weight;
            l.cur = cl.defaultState;
        }
        entries.clear();
        match = Match{};
        deltaPos = Vector3::zero;
        deltaRot = Quaternion::identity;
        for (Goal& g : goals) g = Goal{};
        ikDone = false;
        ++evalStamp;
    }

    void BindBones() {
        bonesStale = false;
        Transform* root = owner->transform();
        for (int i = 0; i < kHumanBoneCount; ++i) {
            bones[static_cast<std::size_t>(i)].reset();
            restPos[static_cast<std::size_t>(i)] = Vector3::zero;
            restRot[static_cast<std::size_t>(i)] = Quaternion::identity;
            if (!avatar) continue;
            const Avatar::Bone& b = avatar->bone(static_cast<HumanBodyBones>(i));
            if (!b.mapped) continue;
            restPos[static_cast<std::size_t>(i)] = b.restPosition;
            restRot[static_cast<std::size_t>(i)] = b.restRotation;
            Transform* t = root ? root->Find(b.path) : nullptr;
            if (!t) {
                if (owner->logWarnings)
                    LogWarning(Where() + ": avatar \"" + avatar->name + "\" maps " + HumanBoneName(static_cast<HumanBodyBones>(i)) +
                                   " to \"" + b.path + "\", which is not under the object",
                               owner);
                continue;
            }
            bones[static_cast<std::size_t>(i)] = Ref<Transform>(t);
            restPos[static_cast<std::size_t>(i)] = root->InverseTransformPoint(t->position());
            restRot[static_cast<std::size_t>(i)] = Quaternion::Inverse(root->rotation()) * t->rotation();
        }
        ++evalStamp;
    }

    // ---------------------------------------------------------------- lookups
    const Layer& CL(int layer) const { return controller->layer(layer); }

    // Resolves a state for Play/CrossFade: returns false (logged once) when there is none.
    bool Resolve(int hash, int& layer, int& state, std::string_view name, const char* op) {
        if (!controller) {
            Warn(hash, std::string(op) + " " + NameOr(name, hash) + ": no controller");
            return false;
        }
        if (layer >= controller->layerCount()) {
            Warn(hash, std::string(op) + " " + NameOr(name, hash) + ": no layer " + std::to_string(layer));
            return false;
        }
        if (layer < 0) {
            for (int l = 0; l < controller->layerCount(); ++l) {
                state = controller->FindState(l, hash);
                if (state >= 0) {
                    layer = l;
                    return true;
                }
            }
        } else {
            state = controller->FindState(layer, hash);
            if (state >= 0) return true;
        }
        Warn(hash, std::string(op) + ": state " + NameOr(name, hash) + " not found" +
                       (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
        return false;
    }

    // The parameter a call names, or null after a warning: no controller, no such parameter, or another
    // type (a trigger reads as a bool when triggerOk).
    ParamRt* FindParam(ParamKey key, AnimatorControllerParameterType want, bool triggerOk = false) {
        const int hash = key.hash;
        const std::string_view name = key.name;
        if (!controller) {
            Warn(hash, "parameter " + NameOr(name, hash) + ": no controller");
            return nullptr;
        }
        const int i = controller->FindParameter(hash);
        if (i < 0) {
            Warn(hash, "parameter " + NameOr(name, hash) + " does not exist");
            return nullptr;
        }
        const auto type = controller->parameter(i).type;
        if (type != want && !(triggerOk && type == AnimatorControllerParameterType::Trigger)) {
            Warn(hash, "parameter " + NameOr(name, hash) + " is not of the type asked for");
            return nullptr;
        }
        return &params[static_cast<std::size_t>(i)];
    }

    // ---------------------------------------------------------------- blend weights and lengths
    // Fills weights[0..childCount) for the state's motion from the current parameter values.
    void BlendWeights(const Layer& cl, const State& s) {
        const int n = s.childCount;
        if (n <= 0) return;
        const MotionChild* kids = &cl.children[static_cast<std::size_t>(s.firstChild)];
        float* w = weights.data();
        std::fill(w, w + n, 0.f);
        if (s.motion == MotionType::Clip || n == 1) {
            w[0] = 1;
            return;
        }
        if (s.motion == MotionType::Blend1D) {
            const float x = params[static_cast<std::size_t>(s.paramX)].f;
            if (!(x > kids[0].threshold)) {
                w[0] = 1;
                return;
            }
            if (x >= kids[n - 1].threshold) {
                w[n - 1] = 1;
                return;
            }
            for (int i = 0; i + 1 < n; ++i) {
                const float a = kids[i].threshold, b = kids[i + 1].threshold;
                if (x >= a && x < b) {
                    const float t = (x - a) / (b - a);
                    w[i] = 1 - t;
                    w[i + 1] = t;
                    return;
                }
            }
            w[n - 1] = 1;
            return;
        }
        // Freeform 2-D: gradient bands. Each child's weight is the least of its "influence" against every
        // other child; weights are then normalised. A point on a child gives that child alone.
        const Vector2 p(params[static_cast<std::size_t>(s.paramX)].f, params[static_cast<std::size_t>(s.paramY)].f);
        float sum = 0;
        for (int i = 0; i < n; ++i) {
            float wi = 1;
            const Vector2 pi = kids[i].position;
            for (int j = 0; j < n && wi > 0; ++j) {
                if (j == i) continue;
                const Vector2 pij = kids[j].position - pi;
                const float d = Vector2::Dot(pij, pij);
                if (d <= 0) continue;
                wi = std::min(wi, 1.f - Vector2::Dot(p - pi, pij) / d);
            }
            w[i] = std::max(wi, 0.f);
            sum += w[i];
        }
        if (sum > 1e-6f) {
            for (int i = 0; i < n; ++i) w[i] /= sum;
            return;
        }
        int best = 0;
        float bestD = Mathf::Infinity;
        for (int i = 0; i < n; ++i) {
            const Vector2 d = p - kids[i].position;
            const float dd = Vector2::Dot(d, d);
            if (dd < bestD) bestD = dd, best = i;
        }
        w[best] = 1;
    }

    // Seconds of one pass of the state's motion at the weights in `weights` (1 for no motion or a pose).
    float MotionLength(const Layer& cl, const State& s) const {
        float len = 0;
        for (int i = 0; i < s.childCount; ++i) {
            len += weights[static_cast<std::size_t>(i)] * cl.children[static_cast<std::size_t>(s.firstChild + i)].clip->length;
        }
        return len > 1e-6f ? len : 1.f;
    }

    float Multiplier(const State& s) const {
        return s.speedParam >= 0 ? params[static_cast<std::size_t>(s.speedParam)].f : 1.f;
    }

    bool Mirrored(const State& s) const {
        return s.mirror != (s.mirrorParam >= 0 && params[static_cast<std::size_t>(s.mirrorParam)].b);
    }

    // State length in seconds at the current parameters (for durations and offsets in seconds).
    float StateSeconds(int layer, int state) {
        const Layer& cl = CL(layer);
        const State& s = cl.states[static_cast<std::size_t>(state)];
        BlendWeights(cl, s);
        return MotionLength(cl, s);
    }

    // ---------------------------------------------------------------- transitions
    bool ConditionsHold(const Layer& cl, const Transition& t) const {
        for (int k = 0; k < t.conditionCount; ++k) {
            const Condition& c = cl.conditions[static_cast<std::size_t>(t.firstCondition + k)];
            const ParamRt& p = params[static_cast<std::size_t>(c.param)];
            const auto type = controller->parameter(c.param).type;
            const float v = type == AnimatorControllerParameterType::Int ? static_cast<float>(p.i) : p.f;
            bool ok = false;
            switch (c.mode) {
                case AnimatorConditionMode::If: ok = p.b; break;
                case AnimatorConditionMode::IfNot: ok = !p.b; break;
                case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
                case AnimatorConditionMode::Less: ok = v < c.threshold; break;
                case AnimatorConditionMode::Equals: ok = p.i == static_cast<int>(c.threshold); break;
                case AnimatorConditionMode::NotEqual: ok = p.i != static_cast<int>(c.threshold); break;
            }
            if (!ok) return false;
        }
        return true;
    }

    void ConsumeTriggers(const Layer& cl, const Transition& t) {
        for (int k = 0; k < t.conditionCount; ++k) {
            const Condition& c = cl.conditions[static_cast<std::size_t>(t.firstCondition + k)];
            if (controller->parameter(c.param).type == AnimatorControllerParameterType::Trigger)
                params[static_cast<std::size_t>(c.param)].b = false;
        }
    }

    // Exit time reached between prev and now. Below 1 on a looping state it comes round every loop.
    static bool ExitReached(const Transition& t, const State& s, double prev, double now) {
        if (!t.hasExitTime) return true;
        const double e = t.exitTime;
        if (s.loop && e < 1.0) return std::floor(now - e) > std::floor(prev - e);
        return now >= e;
    }

    void Begin(LayerRt& l, int layerIndex, int to, float durationSec, double offset, bool fromScript, bool anyState) {
        if (durationSec <= 0.f) {
            l.cur = to;
            l.curTime = l.curPrev = offset;
            l.curFresh = true;
            l.inTransition = false;
            l.next = -1;
            return;
        }
        (void)layerIndex;
        l.inTransition = true;
        l.next = to;
        l.nextTime = l.nextPrev = offset;
        l.nextFresh = true;
        l.duration = durationSec;
        l.elapsed = 0;
        l.fromScript = fromScript;
        l.anyState = anyState;
    }

    void TryTransitions(LayerRt& l, int li) {
        const Layer& cl = CL(li);
        const State& s = cl.states[static_cast<std::size_t>(l.cur)];
        auto consider = [&](int index, bool any) -> bool {
            const Transition& t = cl.transitions[static_cast<std::size_t>(index)];
            if (any && t.to == l.cur && !t.canTransitionToSelf) return false;
            if (!ExitReached(t, s, l.curPrev, l.curTime) || !ConditionsHold(cl, t)) return false;
            ConsumeTriggers(cl, t);
            const float dur = t.fixedDuration ? t.duration : t.duration * StateSeconds(li, l.cur);
            Begin(l, li, t.to, dur, t.offset, false, any);
            return true;
        };
        for (int k = 0; k < cl.anyStateCount; ++k) {
            if (consider(cl.firstAnyState + k, true)) return;
        }
        for (int k = 0; k < s.transitionCount; ++k) {
            if (consider(s.firstTransition + k, false)) return;
        }
    }

    // ---------------------------------------------------------------- stepping
    // Advances the state's time by dt (already multiplied by the animator's speed) and records its clips.
    void AdvanceState(int li, int stateIndex, double& time, double& prev, float dt) {
        const Layer& cl = CL(li);
        const State& s = cl.states[static_cast<std::size_t>(stateIndex)];
        BlendWeights(cl, s);
        const float len = MotionLength(cl, s);
        prev = time;
        time += static_cast<double>(dt) * s.speed * Multiplier(s) / len;
    }

    void Record(int li, int stateIndex, double prev, double now, float stateWeight, bool fresh, bool isNext) {
        const Layer& cl = CL(li);
        const State& s = cl.states[static_cast<std::size_t>(stateIndex)];
        BlendWeights(cl, s);
        const bool mirror = Mirrored(s);
        for (int i = 0; i < s.childCount; ++i) {
            const float w = weights[static_cast<std::size_t>(i)] * stateWeight;
            if (w <= 0.f) continue;
            const MotionChild& c = cl.children[static_cast<std::size_t>(s.firstChild + i)];
            entries.push_back(Entry{&c, prev, now, w, ClipTime(now, c.clip->loop), mirror, fresh, isNext, li, &s});
        }
    }

    void StepLayer(int li, float dt) {
        LayerRt& l = layers[static_cast<std::size_t>(li)];
        l.entryBegin = static_cast<int>(entries.size());
        l.entryCount = l.curEntryCount = 0;
        if (l.cur < 0) return;
        bool curFresh = l.curFresh, nextFresh = l.nextFresh;
        if (l.inTransition) {
            AdvanceState(li, l.cur, l.curTime, l.curPrev, dt);
            AdvanceState(li, l.next, l.nextTime, l.nextPrev, dt);
            l.elapsed += std::fabs(dt);
            if (l.elapsed >= l.duration) {
                l.cur = l.next;
                l.curTime = l.nextTime;
                l.curPrev = l.nextPrev;
                curFresh = nextFresh;
                l.inTransition = false;
                l.next = -1;
            }
        } else {
            AdvanceState(li, l.cur, l.curTime, l.curPrev, dt);
            TryTransitions(l, li);   // Begin marks whatever it enters as fresh
            curFresh = l.curFresh;
            nextFresh = l.nextFresh;
        }
        const float p = l.inTransition ? std::clamp(l.elapsed / l.duration, 0.f, 1.f) : 0.f;
        Record(li, l.cur, l.curPrev, l.curTime, 1.f - p, curFresh, false);
        l.curEntryCount = static_cast<int>(entries.size()) - l.entryBegin;
        if (l.inTransition) Record(li, l.next, l.nextPrev, l.nextTime, p, nextFresh, true);
        l.entryCount = static_cast<int>(entries.size()) - l.entryBegin;
        l.curFresh = false;
        if (l.inTransition) l.nextFresh = false;
    }

    float LayerWeight(int li) const { return li == 0 ? 1.f : layers[static_cast<std::size_t>(li)].weight; }

    // ---------------------------------------------------------------- curves
    void DriveCurves() {
        const int nd = controller->drivenCount();
        if (nd == 0) return;
        std::fill(driveHas.begin(), driveHas.end(), 0);
        for (int s = 0; s < nd; ++s) driveValue[static_cast<std::size_t>(s)] = params[static_cast<std::size_t>(controller->drivenParam(s))].f;
        for (std::size_t li = 0; li < layers.size(); ++li) {
            const LayerRt& l = layers[li];
            const float lw = LayerWeight(static_cast<int>(li));
            if (l.entryCount == 0 || lw <= 0.f) continue;
            std::fill(layerHas.begin(), layerHas.end(), 0);
            std::fill(layerValue.begin(), layerValue.end(), 0.f);
            for (int e = 0; e < l.entryCount; ++e) {
                const Entry& en = entries[static_cast<std::size_t>(l.entryBegin + e)];
                for (int s = 0; s < nd; ++s) {
                    const int ci = controller->clipCurve(en.child->clipIndex, s);
                    float v;
                    if (ci >= 0) {
                        v = en.child->clip->curves()[static_cast<std::size_t>(ci)].second.Evaluate(en.u);
                        layerHas[static_cast<std::size_t>(s)] = 1;
                    } else {
                        v = controller->parameter(controller->drivenParam(s)).defaultFloat;
                    }
                    layerValue[static_cast<std::size_t>(s)] += en.weight * v;
                }
            }
            for (int s = 0; s < nd; ++s) {
                if (!layerHas[static_cast<std::size_t>(s)]) continue;
                float& out = driveValue[static_cast<std::size_t>(s)];
                out = li == 0 ? layerValue[static_cast<std::size_t>(s)] : Mathf::Lerp(out, layerValue[static_cast<std::size_t>(s)], lw);
                driveHas[static_cast<std::size_t>(s)] = 1;
            }
        }
        for (int s = 0; s < nd; ++s) {
            if (driveHas[static_cast<std::size_t>(s)])
                params[static_cast<std::size_t>(controller->drivenParam(s))].f = driveValue[static_cast<std::size_t>(s)];
        }
    }

    // ---------------------------------------------------------------- poses
    void ChildPose(const Entry& en, HumanBodyBones bone, float u, Vector3& p, Quaternion& q) const {
        const HumanBodyBones src = en.mirror ? MirrorBone(bone) : bone;
        if (const ClipPose* pose = en.child->clip->FindPose(src)) {
            p = pose->position.Evaluate(u);
            q = pose->rotation.empty() ? Quaternion::identity : Quaternion::Euler(pose->rotation.Evaluate(u));
        } else {
            p = restPos[static_cast<std::size_t>(src)];
            q = restRot[static_cast<std::size_t>(src)];
        }
        if (en.mirror) {
            p = MirrorV(p);
            q = MirrorQ(q);
        }
    }

    // The animated pose of a bone relative to the root, from the last evaluation (cached per evaluation).
    void LocalPose(HumanBodyBones bone, Vector3& pos, Quaternion& rot) {
        const std::size_t b = static_cast<std::size_t>(bone);
        if (poseStamp[b] == evalStamp) {
            pos = poseCachePos[b];
            rot = poseCacheRot[b];
            return;
        }
        pos = restPos[b];
        rot = restRot[b];
        const std::uint32_t bit = MaskBit(BodyPartOf(bone));
        for (std::size_t li = 0; li < layers.size(); ++li) {
            const LayerRt& l = layers[li];
            const float lw = LayerWeight(static_cast<int>(li));
            if (l.entryCount == 0 || lw <= 0.f || !(CL(static_cast<int>(li)).mask & bit)) continue;
            Vector3 lp;
            RotAccum lr;
            for (int e = 0; e < l.entryCount; ++e) {
                const Entry& en = entries[static_cast<std::size_t>(l.entryBegin + e)];
                Vector3 p;
                Quaternion q;
                ChildPose(en, bone, en.u, p, q);
                lp += p * en.weight;
                lr.Add(q, en.weight);
            }
            pos = Vector3::Lerp(pos, lp, lw);
            rot = Quaternion::Lerp(rot, lr.Get(), lw);
        }
        poseCachePos[b] = pos;
        poseCacheRot[b] = rot;
        poseStamp[b] = evalStamp;
    }

    void WorldPose(HumanBodyBones bone, Vector3& pos, Quaternion& rot) {
        Vector3 lp;
        Quaternion lq;
        LocalPose(bone, lp, lq);
        Transform* t = owner->transform();
        pos = t->TransformPoint(lp);
        rot = t->rotation() * lq;
    }

    // ---------------------------------------------------------------- root motion
    Delta LayerDelta(const LayerRt& l, bool curOnly, double endFor, bool toEnd) const {
        Vector3 pos;
        RotAccum rot;
        float total = 0;
        const int count = curOnly ? l.curEntryCount : l.entryCount;
        for (int e = 0; e < count; ++e) {
            const Entry& en = entries[static_cast<std::size_t>(l.entryBegin + e)];
            Delta d = ClipDelta(*en.child->clip, toEnd ? en.now : en.prev, toEnd ? endFor : en.now);
            if (en.mirror) d = {MirrorV(d.pos), MirrorQ(d.rot)};
            pos += d.pos * en.weight;
            rot.Add(d.rot, en.weight);
            total += en.weight;
        }
        if (curOnly && total > 1e-6f) pos = pos / total;
        return {pos, rot.Get()};
    }

    void RootMotion() {
        Delta total;
        for (std::size_t li = 0; li < layers.size(); ++li) {
            const LayerRt& l = layers[li];
            const float lw = LayerWeight(static_cast<int>(li));
            if (l.entryCount == 0 || lw <= 0.f || !(CL(static_cast<int>(li)).mask & MaskBit(AvatarMaskBodyPart::Root)))
                continue;
            const Delta d = LayerDelta(l, false, 0, false);
            if (li == 0) {
                total = d;
            } else {
                total.pos = Vector3::Lerp(total.pos, d.pos, lw);
                total.rot = Quaternion::Lerp(total.rot, d.rot, lw);
            }
        }
        Transform* t = owner->transform();
        startPos = t->position();
        startRot = t->rotation();
        Vector3 rootPos = startPos + startRot * total.pos;
        Quaternion rootRot = startRot * total.rot;
        MatchStep(rootPos, rootRot);
        deltaPos = rootPos - startPos;
        deltaRot = Quaternion::Normalize(Quaternion::Inverse(startRot) * rootRot);
    }

    // Bends this step's root motion so that the matched body part lands on its target at the end time.
    void MatchStep(Vector3& rootPos, Quaternion& rootRot) {
        if (!match.active) return;
        if (layers.empty()) {
            match.active = false;
            return;
        }
        const LayerRt& l = layers[0];
        if (l.inTransition || l.cur != match.state) {
            match.active = false;
            return;
        }
        const double t1 = l.curTime - match.base, t0 = l.curPrev - match.base;
        if (!match.complete && t1 < match.start) return;
        float f = 1.f;
        if (!match.complete && t1 < match.end) {
            const double from = std::max(t0, static_cast<double>(match.start));
            const double span = match.end - from;
            f = span > 1e-9 ? static_cast<float>(std::clamp((t1 - from) / span, 0.0, 1.0)) : 1.f;
        }
        const double endTime = match.base + match.end;
        const Delta rest = LayerDelta(l, true, std::max(endTime, l.curTime), true);

        // The part's pose relative to the root at the end time.
        Vector3 partPos;
        Quaternion partRot;
        if (match.part != AvatarTarget::Root) {
            HumanBodyBones bone = HumanBodyBones::Hips;
            switch (match.part) {
                case AvatarTarget::LeftFoot: bone = HumanBodyBones::LeftFoot; break;
                case AvatarTarget::RightFoot: bone = HumanBodyBones::RightFoot; break;
                case AvatarTarget::LeftHand: bone = HumanBodyBones::LeftHand; break;
                case AvatarTarget::RightHand: bone = HumanBodyBones::RightHand; break;
                default: break;
            }
            Vector3 sum;
            RotAccum rot;
            float total = 0;
            for (int e = 0; e < l.curEntryCount; ++e) {
                const Entry& en = entries[static_cast<std::size_t>(l.entryBegin + e)];
                Vector3 p;
                Quaternion q;
                ChildPose(en, bone, ClipTime(std::max(endTime, l.curTime), en.child->clip->loop), p, q);
                sum += p * en.weight;
                rot.Add(q, en.weight);
                total += en.weight;
            }
            partPos = total > 1e-6f ? sum / total : restPos[static_cast<std::size_t>(bone)];
            partRot = total > 1e-6f ? rot.Get() : restRot[static_cast<std::size_t>(bone)];
        }
        auto predict = [&](const Quaternion& rr, Vector3& wp, Quaternion& wq) {
            const Quaternion endRot = rr * rest.rot;
            wp = rootPos + rr * rest.pos + endRot * partPos;
            wq = endRot * partRot;
        };
        Vector3 wp;
        Quaternion wq;
        predict(rootRot, wp, wq);
        const float rw = Mathf::Clamp01(match.mask.rotationWeight) * f;
        if (rw > 0.f) {
            const Quaternion err = match.rotation * Quaternion::Inverse(wq);
            rootRot = Quaternion::Normalize(Quaternion::Slerp(Quaternion::identity, err, rw) * rootRot);
            predict(rootRot, wp, wq);
        }
        Vector3 e = match.position - wp;
        const Vector3& m = match.mask.positionXYZWeight;
        e = Vector3(e.x * Mathf::Clamp01(m.x), e.y * Mathf::Clamp01(m.y), e.z * Mathf::Clamp01(m.z));
        rootPos += e * f;
        if (f >= 1.f) match.active = false;
    }

    // ---------------------------------------------------------------- events
    void CollectEvents() {
        pendingEvents.clear();
        for (const Entry& en : entries) {
            if (LayerWeight(en.layer) <= 0.f) continue;
            const AnimationClip& clip = *en.child->clip;
            if (clip.events().empty() || en.now < en.prev) continue;
            if (!clip.loop) {
                const double a = std::clamp(en.prev, 0.0, 1.0), b = std::clamp(en.now, 0.0, 1.0);
                for (const ClipEvent& ev : clip.events()) {
                    if ((ev.time > a || (en.fresh && ev.time >= a)) && ev.time <= b) pendingEvents.push_back({&ev, &en});
                }
                continue;
            }
            const double first = std::floor(en.prev);
            const double last = std::min(std::floor(en.now), first + 16.0);
            for (double k = first; k <= last; k += 1.0) {
                for (const ClipEvent& ev : clip.events()) {
                    const double at = k + ev.time;
                    if ((at > en.prev || (en.fresh && at >= en.prev)) && at <= en.now) pendingEvents.push_back({&ev, &en});
                }
            }
        }
    }

    AnimatorStateInfo Info(int li, int state, double time) {
        AnimatorStateInfo info;
        if (!controller || state < 0) return info;
        const Layer& cl = CL(li);
        const State& s = cl.states[static_cast<std::size_t>(state)];
        info.fullPathHash = s.fullPathHash;
        info.pathHash = s.pathHash;
        info.shortNameHash = s.shortNameHash;
        info.tagHash = s.tagHash;
        info.normalizedTime = static_cast<float>(time);
        BlendWeights(cl, s);
        const float len = MotionLength(cl, s);
        info.length = s.speed != 0.f ? len / std::fabs(s.speed) : len;
        info.speed = s.speed;
        info.speedMultiplier = Multiplier(s);
        info.loop = s.loop;
        return info;
    }

    void DispatchEvents(const Ref<Animator>& self) {
        for (std::size_t i = 0; i < pendingEvents.size() && self; ++i) {
            const PendingEvent pe = pendingEvents[i];
            GameObject* go = owner->gameObject();
            bool receiver = false;
            for (const auto& c : go->components()) {
                if (c->HasReceiver(pe.event->functionName)) receiver = true;
            }
            if (!receiver) {
                if (FirstTime(StringToHash(pe.event->functionName) ^ 0x5bd1e995))
                    LogError(Where() + ": animation event \"" + pe.event->functionName + "\" of clip \"" +
                                 pe.entry->child->clip->name + "\" has no receiver",
                             owner);
                continue;
            }
            AnimationEvent ev;
            ev.time = pe.event->time;
            ev.functionName = pe.event->functionName;
            ev.floatParameter = pe.event->floatParameter;
            ev.intParameter = pe.event->intParameter;
            ev.stringParameter = pe.event->stringParameter;
            const LayerRt& l = layers[static_cast<std::size_t>(pe.entry->layer)];
            ev.animatorStateInfo = Info(pe.entry->layer, pe.entry->isNext ? l.next : l.cur, pe.entry->now);
            ev.animatorClipInfo = {pe.entry->child->clip, pe.entry->weight};
            go->SendMessage(ev.functionName, MessageArg(ev));
        }
        pendingEvents.clear();
    }

    // ---------------------------------------------------------------- IK and bones
    void BeginIK() {
        for (Goal& g : goals) {
            g.posSet = g.rotSet = false;
            g.posWeight = g.rotWeight = 0;
        }
    }

    void FinishIK() {
        for (int i = 0; i < kIKGoalCount; ++i) {
            Goal& g = goals[static_cast<std::size_t>(i)];
            Vector3 ap;
            Quaternion aq;
            WorldPose(GoalBone(static_cast<AvatarIKGoal>(i)), ap, aq);
            g.finalPos = g.posSet ? Vector3::Lerp(ap, g.pos, g.posWeight) : ap;
            g.finalRot = g.rotSet ? Quaternion::Slerp(aq, g.rot, g.rotWeight) : aq;
        }
    }

    void WriteBones() {
        if (!avatar) return;
        for (int i = 0; i < kHumanBoneCount; ++i) {
            Transform* t = bones[static_cast<std::size_t>(i)].get();
            if (!t) continue;
            const auto bone = static_cast<HumanBodyBones>(i);
            int goal = -1;
            switch (bone) {
                case HumanBodyBones::LeftFoot: goal = 0; break;
                case HumanBodyBones::RightFoot: goal = 1; break;
                case HumanBodyBones::LeftHand: goal = 2; break;
                case HumanBodyBones::RightHand: goal = 3; break;
                default: break;
            }
            if (goal >= 0) {
                t->SetPositionAndRotation(goals[static_cast<std::size_t>(goal)].finalPos,
                                          goals[static_cast<std::size_t>(goal)].finalRot);
            } else {
                Vector3 p;
                Quaternion q;
                WorldPose(bone, p, q);
                t->SetPositionAndRotation(p, q);
            }
        }
    }

    // ---------------------------------------------------------------- the whole evaluation
    void Evaluate(float dt) {
        lastDt = dt;
        deltaPos = Vector3::zero;
        deltaRot = Quaternion::identity;
        if (!controller || !owner->gameObject()) return;
        if (bonesStale) BindBones();
        Ref<Animator> self(owner);
        const float sdt = dt * owner->speed;
        entries.clear();
        ++evalStamp;
        for (std::size_t li = 0; li < layers.size(); ++li) StepLayer(static_cast<int>(li), sdt);
        DriveCurves();
        RootMotion();
        if (owner->fireEvents) {
            CollectEvents();
            if (!pendingEvents.empty()) DispatchEvents(self);
            if (!self || !controller) return;
        }

        // Root motion: components that implement OnAnimatorMove take it over.
        GameObject* go = owner->gameObject();
        bool taken = false;
        for (std::size_t i = 0; self && i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (!(c->hook_mask() & hooks::kAnimatorMove) || !c->isActiveAndEnabled()) continue;
            taken = true;
            Engine::Guard("OnAnimatorMove", c, [c] { c->OnAnimatorMove(); });
        }
        if (!self) return;
        if (!taken && owner->applyRootMotion) owner->ApplyBuiltinRootMotion();

        BeginIK();
        inIK = true;
        for (std::size_t li = 0; self && li < layers.size(); ++li) {
            if (!CL(static_cast<int>(li)).ikPass) continue;
            for (std::size_t i = 0; self && i < go->components().size(); ++i) {
                Component* c = go->components()[i].get();
                if (!(c->hook_mask() & hooks::kAnimatorIK) || !c->isActiveAndEnabled()) continue;
                const int layer = static_cast<int>(li);
                Engine::Guard("OnAnimatorIK", c, [c, layer] { c->OnAnimatorIK(layer); });
            }
        }
        if (!self) return;
        inIK = false;
        FinishIK();
        ikDone = true;
        WriteBones();
    }
};

// ------------------------------------------------------------------------------------------ Animator
Animator::Animator() : impl_(std::make_unique<Impl>(this)) {}
Animator::~Animator() {
    // A component destroyed without OnDisable (never enabled) is not in the registry; one that was is
    // taken out by OnDisable. This is a last guard against a dangling entry.
    auto& r = Animators();
    for (auto& a : r.list) {
        if (a == this) {
            a = nullptr;
            r.dirty = true;
        }
    }
}

VL_ENUM(AnimatorUpdateMode, {"Normal", AnimatorUpdateMode::Normal}, {"AnimatePhysics", AnimatorUpdateMode::AnimatePhysics},
        {"UnscaledTime", AnimatorUpdateMode::UnscaledTime});

VL_COMPONENT(Animator, fields.Add("controller", &Animator::controllerPath)
                           .Add("avatar", &Animator::avatarPath)
                           .Add("applyRootMotion", &Animator::applyRootMotion)
                           .Add("speed", &Animator::speed)
                           .Add("updateMode", &Animator::updateMode)
                           .Add("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
                           .Add("fireEvents", &Animator::fireEvents)
                           .Add("logWarnings", &Animator::logWarnings));

void Animator::Awake() {
    if (!impl_->controller && !controllerPath.empty()) {
        if (auto c = AnimationAssets::LoadController(controllerPath)) set_runtimeAnimatorController(std::move(c));
    }
    if (!impl_->avatar && !avatarPath.empty()) {
        if (auto a = AnimationAssets::LoadAvatar(avatarPath)) set_avatar(std::move(a));
    }
}

void Animator::OnEnable() {
    auto& r = Animators();
    if (!r.list.empty() && r.list.back() && r.list.back()->GetInstanceID() > GetInstanceID()) r.dirty = true;
    r.list.push_back(this);
    if (impl_->everDisabled && !keepAnimatorStateOnDisable) impl_->ResetState();
}

void Animator::OnDisable() {
    auto& r = Animators();
    for (auto& a : r.list) {
        if (a == this) {
            a = nullptr;
            r.dirty = true;
        }
    }
    impl_->everDisabled = true;
}

void Animator::UpdateAll(bool physicsStep) {
    auto& r = Animators();
    if (r.dirty && r.iterating == 0) {
        std::erase(r.list, nullptr);
        std::stable_sort(r.list.begin(), r.list.end(),
                         [](const Animator* a, const Animator* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        r.dirty = false;
    }
    ++r.iterating;
    const std::size_t n = r.list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = r.list[i];
        if (!a) continue;
        const bool physics = a->updateMode == AnimatorUpdateMode::AnimatePhysics;
        if (physics != physicsStep) continue;
        const float dt = a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        Engine::Guard("Animator", a, [a, dt] { a->impl_->Evaluate(dt); });
    }
    --r.iterating;
}

namespace {
struct AnimatorHooks {
    AnimatorHooks() {
        Engine::AddHook(Phase::Animation, 100, [] { Animator::UpdateAll(false); }, "Animator");
        // Before the physics step, so bodies moved by root motion collide in the same step.
        Engine::AddHook(Phase::FixedStep, 50, [] { Animator::UpdateAll(true); }, "Animator (physics)");
    }
};
const AnimatorHooks animatorHooks;
}  // namespace

const std::shared_ptr<const AnimatorController>& Animator::runtimeAnimatorController() const { return impl_->controller; }

void Animator::set_runtimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    impl_->controller = std::move(controller);
    impl_->logged.clear();
    impl_->Allocate();
}

const std::shared_ptr<const Avatar>& Animator::avatar() const { return impl_->avatar; }

void Animator::set_avatar(std::shared_ptr<const Avatar> avatar) {
    impl_->avatar = std::move(avatar);
    impl_->bonesStale = true;
}

bool Animator::isHuman() const { return impl_->avatar && impl_->avatar->isHuman && impl_->avatar->isValid(); }

void Animator::Rebind() {
    impl_->BindBones();
    impl_->ResetState();
}

void Animator::Update(float deltaTime) {
    Engine::Guard("Animator.Update", this, [this, deltaTime] { impl_->Evaluate(deltaTime); });
}

// ---------------------------------------------------------------- parameters
namespace {
constexpr auto kFloat = AnimatorControllerParameterType::Float;
constexpr auto kInt = AnimatorControllerParameterType::Int;
constexpr auto kBool = AnimatorControllerParameterType::Bool;
constexpr auto kTrigger = AnimatorControllerParameterType::Trigger;
}  // namespace

// A plain set drops the damping state, so the next damped set starts from rest.
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = impl_->FindParam(name, kFloat)) {
        p->f = value;
        p->velocity = 0;
    }
}
void Animator::SetFloat(int id, float value) {
    if (auto* p = impl_->FindParam(id, kFloat)) {
        p->f = value;
        p->velocity = 0;
    }
}
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (auto* p = impl_->FindParam(name, kFloat))
        p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, Mathf::Infinity, deltaTime);
}
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    if (auto* p = impl_->FindParam(id, kFloat))
        p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, Mathf::Infinity, deltaTime);
}
float Animator::GetFloat(std::string_view name) const {
    const auto* p = impl_->FindParam(name, kFloat);
    return p ? p->f : 0.f;
}
float Animator::GetFloat(int id) const {
    const auto* p = impl_->FindParam(id, kFloat);
    return p ? p->f : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = impl_->FindParam(name, kInt)) p->i = value;
}
void Animator::SetInteger(int id, int value) {
    if (auto* p = impl_->FindParam(id, kInt)) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const auto* p = impl_->FindParam(name, kInt);
    return p ? p->i : 0;
}
int Animator::GetInteger(int id) const {
    const auto* p = impl_->FindParam(id, kInt);
    return p ? p->i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = impl_->FindParam(name, kBool)) p->b = value;
}
void Animator::SetBool(int id, bool value) {
    if (auto* p = impl_->FindParam(id, kBool)) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const auto* p = impl_->FindParam(name, kBool, true);
    return p && p->b;
}
bool Animator::GetBool(int id) const {
    const auto* p = impl_->FindParam(id, kBool, true);
    return p && p->b;
}
void Animator::SetTrigger(std::string_view name) {
    if (auto* p = impl_->FindParam(name, kTrigger)) p->b = true;
}
void Animator::SetTrigger(int id) {
    if (auto* p = impl_->FindParam(id, kTrigger)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = impl_->FindParam(name, kTrigger)) p->b = false;
}
void Animator::ResetTrigger(int id) {
    if (auto* p = impl_->FindParam(id, kTrigger)) p->b = false;
}
bool Animator::IsParameterControlledByCurve(std::string_view name) const {
    if (!impl_->controller) return false;
    const int i = impl_->controller->FindParameter(StringToHash(name));
    return i >= 0 && impl_->controller->IsDriven(i);
}
int Animator::parameterCount() const { return impl_->controller ? impl_->controller->parameterCount() : 0; }

// ---------------------------------------------------------------- states
void Animator::Play(int stateHash, int layer, float normalizedTime, std::string_view name) {
    int state = -1;
    if (!impl_->Resolve(stateHash, layer, state, name, "Play")) return;
    auto& l = impl_->layers[static_cast<std::size_t>(layer)];
    double t = normalizedTime;
    if (std::isinf(normalizedTime) && normalizedTime < 0) t = l.cur == state && !l.inTransition ? l.curTime : 0.0;
    l.cur = state;
    l.curTime = l.curPrev = t;
    l.curFresh = true;
    l.inTransition = false;
    l.next = -1;
}

void Animator::PlayInFixedTime(std::string_view stateName, int layer, float fixedTime) {
    const int hash = StringToHash(stateName);
    int state = -1;
    if (!impl_->Resolve(hash, layer, state, stateName, "PlayInFixedTime")) return;
    const float len = impl_->StateSeconds(layer, state);
    Play(hash, layer, fixedTime / len, stateName);
}

void Animator::Fade(int stateHash, float duration, bool fixed, int layer, float offset, bool offsetInSeconds,
                    std::string_view name) {
    int state = -1;
    if (!impl_->Resolve(stateHash, layer, state, name, fixed ? "CrossFadeInFixedTime" : "CrossFade")) return;
    auto& l = impl_->layers[static_cast<std::size_t>(layer)];
    if (l.inTransition) {
        if (l.next == state) return;
        // Interrupted: whichever of the two states shows more goes on as the source.
        if (l.elapsed >= 0.5f * l.duration) {
            l.cur = l.next;
            l.curTime = l.nextTime;
            l.curPrev = l.nextPrev;
        }
        l.inTransition = false;
        l.next = -1;
    }
    if (l.cur < 0) l.cur = state;
    const float seconds = fixed ? duration : duration * impl_->StateSeconds(layer, l.cur);
    const double start = offsetInSeconds ? offset / impl_->StateSeconds(layer, state) : offset;
    impl_->Begin(l, layer, state, std::max(seconds, 0.f), start, true, false);
}

bool Animator::HasState(int layer, int stateHash) const {
    return impl_->controller && impl_->controller->FindState(layer, stateHash) >= 0;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(impl_->layers.size()) &&
           impl_->layers[static_cast<std::size_t>(layer)].inTransition;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(impl_->layers.size())) return {};
    const auto& l = impl_->layers[static_cast<std::size_t>(layer)];
    return impl_->Info(layer, l.cur, l.curTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(impl_->layers.size())) return {};
    const auto& l = impl_->layers[static_cast<std::size_t>(layer)];
    if (!l.inTransition) return {};
    return impl_->Info(layer, l.next, l.nextTime);
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    AnimatorTransitionInfo info;
    if (!IsInTransition(layer)) return info;
    const auto& l = impl_->layers[static_cast<std::size_t>(layer)];
    info.normalizedTime = l.duration > 0 ? std::clamp(l.elapsed / l.duration, 0.f, 1.f) : 1.f;
    info.duration = l.duration;
    info.anyState = l.anyState;
    info.fromScript = l.fromScript;
    return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    if (layer < 0 || layer >= static_cast<int>(impl_->layers.size())) return out;
    const auto& l = impl_->layers[static_cast<std::size_t>(layer)];
    for (int e = 0; e < l.curEntryCount && l.entryBegin + e < static_cast<int>(impl_->entries.size()); ++e) {
        const auto& en = impl_->entries[static_cast<std::size_t>(l.entryBegin + e)];
        out.push_back({en.child->clip, en.weight});
    }
    return out;
}

// ---------------------------------------------------------------- layers
int Animator::layerCount() const { return static_cast<int>(impl_->layers.size()); }
std::string_view Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return impl_->CL(layer).name;
}
int Animator::GetLayerIndex(std::string_view name) const {
    return impl_->controller ? impl_->controller->FindLayer(name) : -1;
}
float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.f;
    return impl_->LayerWeight(layer);
}
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer <= 0 || layer >= layerCount()) return;
    impl_->layers[static_cast<std::size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// ---------------------------------------------------------------- root motion
Vector3 Animator::deltaPosition() const { return impl_->deltaPos; }
Quaternion Animator::deltaRotation() const { return impl_->deltaRot; }
Vector3 Animator::velocity() const { return impl_->lastDt > 0 ? impl_->deltaPos / impl_->lastDt : Vector3::zero; }
Vector3 Animator::rootPosition() const { return transform()->position() + impl_->deltaPos; }
Quaternion Animator::rootRotation() const { return transform()->rotation() * impl_->deltaRot; }
bool Animator::hasRootMotion() const {
    if (!impl_->controller) return false;
    for (const auto& c : impl_->controller->animationClips()) {
        if (c->hasRootMotion()) return true;
    }
    return false;
}
void Animator::ApplyBuiltinRootMotion() {
    Transform* t = transform();
    t->SetPositionAndRotation(t->position() + impl_->deltaPos, Quaternion::Normalize(t->rotation() * impl_->deltaRot));
}

// ---------------------------------------------------------------- target matching
void Animator::MatchTarget(const Vector3& matchPosition, const Quaternion& matchRotation, AvatarTarget targetBodyPart,
                           const MatchTargetWeightMask& weightMask, float startNormalizedTime,
                           float targetNormalizedTime) {
    auto& m = impl_->match;
    if (!impl_->controller || impl_->layers.empty()) return;
    const auto& l = impl_->layers[0];
    if (l.inTransition || l.cur < 0) return;
    const auto& s = impl_->CL(0).states[static_cast<std::size_t>(l.cur)];
    const double base = s.loop ? std::floor(l.curTime) : 0.0;
    if (l.curTime - base >= targetNormalizedTime || targetNormalizedTime < startNormalizedTime) return;
    m.active = true;
    m.complete = false;
    m.position = matchPosition;
    m.rotation = matchRotation;
    m.part = targetBodyPart;
    m.mask = weightMask;
    m.start = startNormalizedTime;
    m.end = targetNormalizedTime;
    m.state = l.cur;
    m.base = base;
}

void Animator::InterruptMatchTarget(bool completeMatch) {
    if (completeMatch && impl_->match.active) {
        impl_->match.complete = true;
    } else {
        impl_->match.active = false;
    }
}

bool Animator::isMatchingTarget() const { return impl_->match.active; }

// ---------------------------------------------------------------- IK
namespace {
int GoalIndex(AvatarIKGoal g) { return std::clamp(static_cast<int>(g), 0, kIKGoalCount - 1); }
}  // namespace

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    if (!impl_->inIK) impl_->Warn(0x1c0ffee, "IK goals set outside OnAnimatorIK are reset before the IK pass");
    auto& g = impl_->goals[static_cast<std::size_t>(GoalIndex(goal))];
    g.pos = position;
    g.posSet = true;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    if (!impl_->inIK) impl_->Warn(0x1c0ffee, "IK goals set outside OnAnimatorIK are reset before the IK pass");
    auto& g = impl_->goals[static_cast<std::size_t>(GoalIndex(goal))];
    g.rot = rotation;
    g.rotSet = true;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    auto& g = impl_->goals[static_cast<std::size_t>(GoalIndex(goal))];
    g.posWeight = Mathf::Clamp01(weight);
    if (!g.posSet) {
        g.pos = GetIKPosition(goal);
        g.posSet = true;
    }
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    auto& g = impl_->goals[static_cast<std::size_t>(GoalIndex(goal))];
    g.rotWeight = Mathf::Clamp01(weight);
    if (!g.rotSet) {
        g.rot = GetIKRotation(goal);
        g.rotSet = true;
    }
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    const auto& g = impl_->goals[static_cast<std::size_t>(GoalIndex(goal))];
    if (!impl_->inIK && impl_->ikDone) return g.finalPos;
    if (g.posSet) return g.pos;
    Vector3 p;
    Quaternion q;
    impl_->WorldPose(GoalBone(goal), p, q);
    return p;
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    const auto& g = impl_->goals[static_cast<std::size_t>(GoalIndex(goal))];
    if (!impl_->inIK && impl_->ikDone) return g.finalRot;
    if (g.rotSet) return g.rot;
    Vector3 p;
    Quaternion q;
    impl_->WorldPose(GoalBone(goal), p, q);
    return q;
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return impl_->goals[static_cast<std::size_t>(GoalIndex(goal))].posWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return impl_->goals[static_cast<std::size_t>(GoalIndex(goal))].rotWeight;
}

// ---------------------------------------------------------------- bones
Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    const int b = static_cast<int>(bone);
    if (b < 0 || b >= kHumanBoneCount || !impl_->avatar) return nullptr;
    if (impl_->bonesStale) impl_->BindBones();
    return impl_->bones[static_cast<std::size_t>(b)].get();
}

Vector3 Animator::GetBonePosition(HumanBodyBones bone) const {
    const int b = static_cast<int>(bone);
    if (b < 0 || b >= kHumanBoneCount) return transform()->position();
    for (int g = 0; g < kIKGoalCount; ++g) {
        if (GoalBone(static_cast<AvatarIKGoal>(g)) == bone && !impl_->inIK && impl_->ikDone)
            return impl_->goals[static_cast<std::size_t>(g)].finalPos;
    }
    Vector3 p;
    Quaternion q;
    impl_->WorldPose(bone, p, q);
    return p;
}

}  // namespace vl
