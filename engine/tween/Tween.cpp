#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TransformTweens.h"

namespace vl {

namespace {
enum class Kind : std::uint8_t { None, Float, Int, Vector2, Vector3, Color, Quaternion };
// Where the value lives: a getter/setter pair, or a property of the target transform.
enum class Prop : std::uint8_t { Custom, Position, LocalPosition, LocalScale, Euler, LocalEuler, Rotation, LocalRotation };
enum class Effect : std::uint8_t { Normal, Shake, Punch, Call };
}  // namespace

struct SeqItem {
    TweenCore* child = nullptr;   // null for a callback
    float at = 0;
    std::function<void()> callback;
};

struct TweenCore {
    std::uint32_t gen = 1;
    bool alive = false;
    bool killed = false;
    bool isSequence = false;
    TweenCore* parent = nullptr;
    int activeIndex = -1;

    // Settings.
    float duration = 0, delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot, period = 0;
    bool useCurve = false;
    AnimationCurve curve;
    bool unscaled = false, autoKill = true, relative = false, from = false, snapping = false, paused = false;
    float timeScale = 1;
    Ref<Object> target;
    bool hasTarget = false;
    std::int64_t id = 0;
    bool hasId = false;

    // Play state: `elapsed` is this tween's own clock, delay included.
    double elapsed = 0;
    bool started = false, complete = false;
    int completedLoops = 0;
    double lastLocal = -1;   // as a child: the time its sequence last rendered it at

    // Value.
    Kind kind = Kind::None;
    Prop prop = Prop::Custom;
    std::uint8_t axes = 7;   // which components a transform tween writes
    RotateMode rotateMode = RotateMode::Fast;
    Effect effect = Effect::Normal;
    bool fixedStart = false;   // start values given, not read
    float start[4] = {}, endv[4] = {}, change[4] = {};
    Vector3 strength;
    int vibrato = 10;
    float randomness = 90, elasticity = 1;
    bool fadeOut = true;
    std::uint32_t seed = 0;
    Transform* transformTarget = nullptr;   // valid while `target` is

    std::function<float()> getF;
    std::function<void(float)> setF;
    std::function<int()> getI;
    std::function<void(int)> setI;
    std::function<Vector2()> getV2;
    std::function<void(Vector2)> setV2;
    std::function<Vector3()> getV3;
    std::function<void(Vector3)> setV3;
    std::function<Color()> getC;
    std::function<void(Color)> setC;
    std::function<Quaternion()> getQ;
    std::function<void(Quaternion)> setQ;
    std::function<void()> onStart, onUpdate, onStep, onComplete, onKill, call;

    // Sequence.
    std::vector<SeqItem> items;
    float seqDuration = 0, lastAt = 0;
    double seqLast = 0;   // timeline position last rendered
    int seqLoop = 0;
    bool seqFresh = true;   // callbacks at the current position have not fired yet
    bool targetLost = false;
};

namespace {

struct Manager {
    std::deque<TweenCore> storage;   // stable addresses
    std::vector<TweenCore*> freeList;
    std::vector<TweenCore*> active;   // root tweens and sequences
    std::uint32_t seedCounter = 0;
    bool warnedEndlessChild = false;
};
Manager& M() {
    static Manager m;
    return m;
}

void Call(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    Engine::Guard(what, nullptr, fn);
}

std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float Hash01(std::uint32_t seed, std::uint32_t k) {
    return static_cast<float>(Mix(seed ^ Mix(k + 0x9e3779b9U)) >> 8) / 16777216.f;
}

void ResetCore(TweenCore& c) {
    const std::uint32_t gen = c.gen;
    // Keep the sequence list's capacity for the next user.
    std::vector<SeqItem> items = std::move(c.items);
    items.clear();
    AnimationCurve curve = std::move(c.curve);
    curve.ClearKeys();
    c.getF = nullptr, c.setF = nullptr, c.getI = nullptr, c.setI = nullptr;
    c.getV2 = nullptr, c.setV2 = nullptr, c.getV3 = nullptr, c.setV3 = nullptr;
    c.getC = nullptr, c.setC = nullptr, c.getQ = nullptr, c.setQ = nullptr;
    c.onStart = nullptr, c.onUpdate = nullptr, c.onStep = nullptr, c.onComplete = nullptr, c.onKill = nullptr;
    c.call = nullptr;
    c.target.reset();
    TweenCore fresh;
    // Assigning a fresh core would drop the function objects' storage; only plain fields are copied.
    c.alive = false, c.killed = false, c.isSequence = false, c.parent = nullptr, c.activeIndex = -1;
    c.duration = fresh.duration, c.delay = 0, c.loops = 1, c.loopType = LoopType::Restart, c.ease = Ease::OutQuad;
    c.overshoot = kDefaultOvershoot, c.period = 0, c.useCurve = false;
    c.unscaled = false, c.autoKill = true, c.relative = false, c.from = false, c.snapping = false, c.paused = false;
    c.timeScale = 1, c.hasTarget = false, c.id = 0, c.hasId = false;
    c.elapsed = 0, c.started = false, c.complete = false, c.completedLoops = 0, c.lastLocal = -1;
    c.kind = Kind::None, c.prop = Prop::Custom, c.axes = 7, c.rotateMode = RotateMode::Fast, c.effect = Effect::Normal;
    c.fixedStart = false;
    for (int i = 0; i < 4; ++i) c.start[i] = c.endv[i] = c.change[i] = 0;
    c.strength = Vector3::zero, c.vibrato = 10, c.randomness = 90, c.elasticity = 1, c.fadeOut = true, c.seed = 0;
    c.transformTarget = nullptr;
    c.seqDuration = 0, c.lastAt = 0, c.seqLast = 0, c.seqLoop = 0, c.seqFresh = true, c.targetLost = false;
    c.items = std::move(items);
    c.curve = std::move(curve);
    c.gen = gen;
}

TweenCore* Create() {
    Manager& m = M();
    TweenCore* c;
    if (!m.freeList.empty()) {
        c = m.freeList.back();
        m.freeList.pop_back();
    } else {
        m.storage.emplace_back();
        c = &m.storage.back();
    }
    c->alive = true;
    c->seed = Mix(++m.seedCounter);
    c->activeIndex = static_cast<int>(m.active.size());
    m.active.push_back(c);
    return c;
}

void Release(TweenCore* c) {
    for (SeqItem& it : c->items) {
        if (it.child) Release(it.child);
    }
    ++c->gen;
    ResetCore(*c);
    M().freeList.push_back(c);
}

void Kill(TweenCore* c, bool fireCallbacks = true);

double FullDuration(const TweenCore* c) {
    const float d = c->isSequence ? c->seqDuration : c->duration;
    const int loops = c->loops < 0 ? (c->parent ? 1 : -1) : c->loops;
    if (loops < 0) return INFINITY;
    return static_cast<double>(c->delay) + static_cast<double>(d) * loops;
}

int LoopsOf(const TweenCore* c) { return c->loops < 0 && c->parent ? 1 : c->loops; }

// ---------------------------------------------------------------- values
Transform* TargetTransform(const TweenCore* c) { return c->target ? c->transformTarget : nullptr; }

void Read(const TweenCore* c, float out[4]) {
    switch (c->prop) {
        case Prop::Custom:
            switch (c->kind) {
                case Kind::Float: out[0] = c->getF ? c->getF() : 0.f; break;
                case Kind::Int: out[0] = c->getI ? static_cast<float>(c->getI()) : 0.f; break;
                case Kind::Vector2: {
                    const Vector2 v = c->getV2 ? c->getV2() : Vector2();
                    out[0] = v.x, out[1] = v.y;
                    break;
                }
                case Kind::Vector3: {
                    const Vector3 v = c->getV3 ? c->getV3() : Vector3();
                    out[0] = v.x, out[1] = v.y, out[2] = v.z;
                    break;
                }
                case Kind::Color: {
                    const Color v = c->getC ? c->getC() : Color();
                    out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a;
                    break;
                }
                case Kind::Quaternion: {
                    const Quaternion q = c->getQ ? c->getQ() : Quaternion::identity;
                    out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
                    break;
                }
                case Kind::None: break;
            }
            return;
        default: break;
    }
    Transform* t = TargetTransform(c);
    if (!t) return;
    Vector3 v;
    Quaternion q;
    switch (c->prop) {
        case Prop::Position: v = t->position(); break;
        case Prop::LocalPosition: v = t->localPosition(); break;
        case Prop::LocalScale: v = t->localScale(); break;
        case Prop::Euler: v = t->eulerAngles(); break;
        case Prop::LocalEuler: v = t->localEulerAngles(); break;
        case Prop::Rotation: q = t->rotation(); break;
        case Prop::LocalRotation: q = t->localRotation(); break;
        default: break;
    }
    if (c->prop == Prop::Rotation || c->prop == Prop::LocalRotation) {
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
    } else {
        out[0] = v.x, out[1] = v.y, out[2] = v.z;
    }
}

void Write(const TweenCore* c, const float v[4]) {
    if (c->prop == Prop::Custom) {
        switch (c->kind) {
            case Kind::Float:
                if (c->setF) c->setF(v[0]);
                break;
            case Kind::Int:
                if (c->setI) c->setI(Mathf::RoundToInt(v[0]));
                break;
            case Kind::Vector2:
                if (c->setV2) c->setV2(Vector2(v[0], v[1]));
                break;
            case Kind::Vector3:
                if (c->setV3) c->setV3(Vector3(v[0], v[1], v[2]));
                break;
            case Kind::Color:
                if (c->setC) c->setC(Color(v[0], v[1], v[2], v[3]));
                break;
            case Kind::Quaternion:
                if (c->setQ) c->setQ(Quaternion(v[0], v[1], v[2], v[3]));
                break;
            case Kind::None: break;
        }
        return;
    }
    Transform* t = TargetTransform(c);
    if (!t) return;
    if (c->prop == Prop::Rotation || c->prop == Prop::LocalRotation) {
        const Quaternion q = Quaternion::Normalize(Quaternion(v[0], v[1], v[2], v[3]));
        if (c->prop == Prop::Rotation) t->set_rotation(q);
        else t->set_localRotation(q);
        return;
    }
    Vector3 out(v[0], v[1], v[2]);
    if (c->axes != 7) {
        float cur[4] = {};
        Read(c, cur);
        for (int a = 0; a < 3; ++a) {
            if (!(c->axes & (1u << a))) out[a] = cur[a];
        }
    }
    switch (c->prop) {
        case Prop::Position: t->set_position(out); break;
        case Prop::LocalPosition: t->set_localPosition(out); break;
        case Prop::LocalScale: t->set_localScale(out); break;
        case Prop::Euler: t->set_rotation(Quaternion::Euler(out)); break;
        case Prop::LocalEuler: t->set_localRotation(Quaternion::Euler(out)); break;
        default: break;
    }
}

int Components(const TweenCore* c) {
    switch (c->kind) {
        case Kind::Float:
        case Kind::Int: return 1;
        case Kind::Vector2: return 2;
        case Kind::Vector3: return 3;
        default: return 4;
    }
}

void Startup(TweenCore* c) {
    c->started = true;
    if (c->effect == Effect::Call) return;
    const int n = Components(c);
    float given[4];
    std::copy(c->endv, c->endv + 4, given);
    if (!c->fixedStart) Read(c, c->start);
    if (c->effect != Effect::Normal) return;   // shakes and punches move around the start
    const bool isQuat = c->kind == Kind::Quaternion;
    const bool additive = c->rotateMode == RotateMode::WorldAxisAdd || c->rotateMode == RotateMode::LocalAxisAdd;
    float end[4];
    for (int i = 0; i < 4; ++i) end[i] = given[i];
    if (!isQuat && (c->relative || ((c->prop == Prop::Euler || c->prop == Prop::LocalEuler) && additive))) {
        for (int i = 0; i < n; ++i) end[i] = c->start[i] + given[i];
    }
    if (c->from) {
        for (int i = 0; i < 4; ++i) std::swap(c->start[i], end[i]);
    }
    std::copy(end, end + 4, c->endv);
    for (int i = 0; i < n; ++i) c->change[i] = end[i] - c->start[i];
    if ((c->prop == Prop::Euler || c->prop == Prop::LocalEuler) && c->rotateMode == RotateMode::Fast) {
        for (int i = 0; i < 3; ++i) c->change[i] = Mathf::DeltaAngle(c->start[i], end[i]);
    }
}

float Eased(const TweenCore* c, float f) {
    if (c->useCurve) return c->curve.Evaluate(f);
    return EaseValue(c->ease, f, c->overshoot, c->period);
}

// Direction of shake point k: alternating sides, `randomness` degrees of freedom, in the space of the
// axes the strength uses.
Vector3 ShakeDirection(const TweenCore* c, int k) {
    const Vector3& s = c->strength;
    const bool ax[3] = {s.x != 0.f, s.y != 0.f, s.z != 0.f};
    const int used = ax[0] + ax[1] + ax[2];
    const float r1 = Hash01(c->seed, static_cast<std::uint32_t>(k) * 2u) * 2.f - 1.f;
    const float r2 = Hash01(c->seed, static_cast<std::uint32_t>(k) * 2u + 1u) * 2.f - 1.f;
    const float base = Hash01(c->seed, 0xffffu) * 360.f;
    const float yaw = (base + 180.f * static_cast<float>(k) + r1 * c->randomness) * Mathf::Deg2Rad;
    Vector3 d;
    if (used <= 1) {
        const float v = (k % 2 == 1 ? 1.f : -1.f) * (1.f - 0.5f * std::fabs(r1) * c->randomness / 180.f);
        d = Vector3(v, v, v);
    } else if (used == 2) {
        const float a = std::cos(yaw), b = std::sin(yaw);
        int first = -1;
        for (int i = 0; i < 3; ++i) {
            if (!ax[i]) continue;
            d[i] = first < 0 ? a : b;
            first = i;
        }
    } else {
        const float pitch = r2 * c->randomness * 0.5f * Mathf::Deg2Rad;
        d = Vector3(std::cos(pitch) * std::cos(yaw), std::cos(pitch) * std::sin(yaw), std::sin(pitch));
    }
    return Vector3(d.x * s.x, d.y * s.y, d.z * s.z);
}

Vector3 EffectPoint(const TweenCore* c, int k, int n) {
    if (k <= 0 || k >= n) return Vector3::zero;
    if (c->effect == Effect::Shake) {
        const float amp = c->fadeOut ? 1.f - static_cast<float>(k) / static_cast<float>(n) : 1.f;
        return ShakeDirection(c, k) * amp;
    }
    // Punch: out to the punch, then swings through the start, each swing smaller.
    const float amp = n > 2 ? 1.f - static_cast<float>(k - 1) / static_cast<float>(n - 1) : 1.f;
    const float side = (k % 2 == 1) ? 1.f : -c->elasticity;
    return c->strength * (side * amp);
}

Vector3 EffectOffset(const TweenCore* c, float f) {
    const int n = std::max(2, static_cast<int>(std::lround(static_cast<float>(c->vibrato) * c->duration)));
    const float p = Mathf::Clamp01(f) * static_cast<float>(n);
    const int k = std::min(static_cast<int>(p), n - 1);
    return Vector3::LerpUnclamped(EffectPoint(c, k, n), EffectPoint(c, k + 1, n), p - static_cast<float>(k));
}

void Apply(TweenCore* c, float e, int increments) {
    if (c->effect == Effect::Call) return;
    float v[4];
    const int n = Components(c);
    if (c->effect != Effect::Normal) {
        const Vector3 o = EffectOffset(c, e);
        for (int i = 0; i < 4; ++i) v[i] = c->start[i];
        for (int i = 0; i < std::min(n, 3); ++i) v[i] += o[i];
    } else if (c->kind == Kind::Quaternion || c->prop == Prop::Rotation || c->prop == Prop::LocalRotation) {
        const Quaternion q = Quaternion::SlerpUnclamped(Quaternion(c->start[0], c->start[1], c->start[2], c->start[3]),
                                                        Quaternion(c->endv[0], c->endv[1], c->endv[2], c->endv[3]), e);
        v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
    } else {
        const float k = e + static_cast<float>(increments);
        for (int i = 0; i < 4; ++i) v[i] = c->start[i] + c->change[i] * k;
    }
    if (c->snapping) {
        for (int i = 0; i < n; ++i) v[i] = Mathf::Round(v[i]);
    }
    Write(c, v);
}

void RenderSequence(TweenCore* s, double T);

// Puts the tween at time T of its own clock (delay included) and runs the callbacks that crossing
// brings. Returns false when the tween was killed by one of them.
bool Render(TweenCore* c, double T) {
    if (c->isSequence) {
        RenderSequence(c, T);
        return !c->killed;
    }
    if (T < c->delay) {
        if (c->started) {   // rewound into the delay: back at the start
            c->completedLoops = 0;
            c->complete = false;
            Apply(c, Eased(c, 0.f), 0);
        }
        return true;
    }
    if (!c->started) {
        Startup(c);
        Call(c->onStart, "tween OnStart");
        if (c->killed) return false;
    }
    const double local = T - c->delay;
    const int loops = LoopsOf(c);
    const double dur = c->duration;
    bool done = false;
    int loop = 0;
    double pos = 0;
    if (dur <= 0) {
        done = loops >= 0;
        loop = loops > 0 ? loops - 1 : 0;
        pos = 0;
    } else if (loops >= 0 && local >= dur * loops) {
        done = true;
        loop = loops - 1;
        pos = dur;
    } else {
        loop = static_cast<int>(std::floor(local / dur));
        pos = local - loop * dur;
    }
    if (loop < c->completedLoops) c->completedLoops = loop;
    while (c->completedLoops < loop) {
        ++c->completedLoops;
        Call(c->onStep, "tween OnStepComplete");
        if (c->killed) return false;
    }
    float f = dur > 0 ? static_cast<float>(pos / dur) : 1.f;
    if (c->loopType == LoopType::Yoyo && loop % 2 == 1) f = 1.f - f;
    Apply(c, Eased(c, f), c->loopType == LoopType::Incremental ? loop : 0);
    if (c->effect == Effect::Call && done && !c->complete) Call(c->call, "delayed call");
    if (c->killed) return false;
    Call(c->onUpdate, "tween OnUpdate");
    if (c->killed) return false;
    if (done && !c->complete) {
        c->completedLoops = std::max(loops, 1);
        c->complete = true;
        Call(c->onStep, "tween OnStepComplete");
        if (c->killed) return false;
        Call(c->onComplete, "tween OnComplete");
        if (c->killed) return false;
    } else if (!done) {
        c->complete = false;
    }
    return true;
}

// Moves a sequence's timeline from a to b (seconds), rendering the children the move touches.
bool Timeline(TweenCore* s, double a, double b) {
    const bool forward = b >= a;
    const std::size_t n = s->items.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t idx = forward ? k : n - 1 - k;
        SeqItem& it = s->items[idx];
        if (!it.child) {
            const bool fresh = s->seqFresh && it.at >= a;
            if (forward && (it.at > a || fresh) && it.at <= b) {
                Call(it.callback, "sequence callback");
                if (s->killed) return false;
            }
            continue;
        }
        TweenCore* c = it.child;
        if (c->hasTarget && !c->target) {
            s->targetLost = true;
            return false;
        }
        if (forward) {
            if (b < it.at) continue;
        } else if (!c->started) {
            continue;
        }
        const double local = std::clamp(b - it.at, 0.0, FullDuration(c));
        if (c->started && local == c->lastLocal) continue;
        c->lastLocal = local;
        Render(c, local);
        if (s->killed) return false;
    }
    s->seqFresh = false;
    return true;
}

void RenderSequence(TweenCore* s, double T) {
    if (T < s->delay && !s->started) return;
    if (!s->started) {
        s->started = true;
        s->seqLast = 0;
        s->seqLoop = 0;
        s->seqFresh = true;
        Call(s->onStart, "sequence OnStart");
        if (s->killed) return;
    }
    const double dur = s->seqDuration;
    const int loops = LoopsOf(s);
    const double local = std::max(0.0, T - s->delay);
    bool done = false;
    int loop = 0;
    double pos = 0;
    if (dur <= 0) {
        done = loops >= 0;
    } else if (loops >= 0 && local >= dur * loops) {
        done = true;
        loop = loops - 1;
        pos = dur;
    } else {
        loop = static_cast<int>(std::floor(local / dur));
        pos = local - loop * dur;
    }
    const bool yoyo = s->loopType == LoopType::Yoyo;
    auto warp = [&](double p) {
        if (dur <= 0) return 0.0;
        if (!s->useCurve && s->ease == Ease::Linear) return p;
        return static_cast<double>(Eased(s, static_cast<float>(p / dur))) * dur;
    };
    // Finish every pass the step crosses, then go to the new position.
    int guard = 0;
    while (s->seqLoop < loop && guard++ < 64) {
        const bool backwards = yoyo && s->seqLoop % 2 == 1;
        if (!Timeline(s, s->seqLast, backwards ? 0.0 : warp(dur))) return;
        ++s->seqLoop;
        ++s->completedLoops;
        Call(s->onStep, "sequence OnStepComplete");
        if (s->killed) return;
        if (yoyo) {
            s->seqLast = backwards ? 0.0 : warp(dur);
        } else {
            if (!Timeline(s, warp(dur), 0.0)) return;   // rewind: every child back to its start
            s->seqLast = 0;
            s->seqFresh = true;
        }
    }
    if (loop < s->seqLoop) {   // moved back in time (Goto, Restart)
        s->seqLoop = loop;
        s->completedLoops = loop;
    }
    const double p = (yoyo && loop % 2 == 1) ? dur - pos : pos;
    const double target = warp(p);
    const double previous = s->seqLast;
    if (!Timeline(s, previous, target)) return;
    s->seqLast = target;
    if (target == 0.0 && previous > 0.0) s->seqFresh = true;   // rewound: callbacks at 0 fire again
    Call(s->onUpdate, "sequence OnUpdate");
    if (s->killed) return;
    if (done && !s->complete) {
        s->complete = true;
        s->completedLoops = std::max(loops, 1);
        Call(s->onStep, "sequence OnStepComplete");
        if (s->killed) return;
        Call(s->onComplete, "sequence OnComplete");
    } else if (!done) {
        s->complete = false;
    }
}

void Kill(TweenCore* c, bool fireCallbacks) {
    if (c->killed) return;
    c->killed = true;
    ++c->gen;   // handles go stale at once; the core returns to the pool at the next update
    for (SeqItem& it : c->items) {
        if (it.child) Kill(it.child, fireCallbacks);
    }
    if (fireCallbacks) Call(c->onKill, "tween OnKill");
}

void CompleteNow(TweenCore* c) {
    if (c->complete || c->killed) return;
    if (c->loops < 0) c->loops = c->completedLoops + 1;   // an endless tween ends at the end of this loop
    c->paused = false;
    c->elapsed = FullDuration(c);
    Render(c, c->elapsed);
}

void UpdateAll() {
    Manager& m = M();
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    const std::size_t n = m.active.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore* c = m.active[i];
        if (!c || c->killed || c->parent) continue;
        if (c->hasTarget && !c->target) {
            Kill(c);
            continue;
        }
        if (c->paused || c->complete) continue;
        c->elapsed += static_cast<double>((c->unscaled ? unscaled : scaled) * c->timeScale);
        Render(c, c->elapsed);
        if (c->killed) continue;
        if (c->targetLost) {
            Kill(c);
            continue;
        }
        if (c->complete && c->autoKill) Kill(c);
    }
    // Compact: killed roots go back to the pool (with their children); new ones made by callbacks stay.
    std::size_t w = 0;
    for (std::size_t i = 0; i < m.active.size(); ++i) {
        TweenCore* c = m.active[i];
        if (!c) continue;
        if (c->killed) {
            Release(c);
            continue;
        }
        c->activeIndex = static_cast<int>(w);
        m.active[w++] = c;
    }
    m.active.resize(w);
}

void ResetAll() {
    Manager& m = M();
    for (TweenCore* c : m.active) {
        if (c) Release(c);
    }
    m.active.clear();
    m.seedCounter = 0;
}

struct TweenHooks {
    TweenHooks() {
        // After invokes (100), routines (200) and tasks (300): what they start this frame runs this frame.
        Engine::AddHook(Phase::AfterUpdate, 400, UpdateAll, "Tweens");
        Engine::AddResetHook(ResetAll);
    }
};
const TweenHooks tweenHooks;

}  // namespace

// ------------------------------------------------------------------------------------------ handles
struct TweenAccess {
    template <class H>
    static H Make(TweenCore* c) {
        H h;
        h.core_ = c;
        h.gen_ = c->gen;
        return h;
    }
    static TweenCore* Core(const Tween& t) { return t.Live(); }
};

TweenCore* Tween::Live() const {
    return core_ && core_->alive && !core_->killed && core_->gen == gen_ ? core_ : nullptr;
}

bool Tween::IsActive() const { return Live() != nullptr; }
bool Tween::IsPlaying() const {
    const TweenCore* c = Live();
    return c && !c->paused && !c->complete;
}
bool Tween::IsComplete() const {
    const TweenCore* c = Live();
    return c && c->complete;
}
float Tween::Duration(bool includeLoops) const {
    const TweenCore* c = Live();
    if (!c) return 0.f;
    const float d = c->isSequence ? c->seqDuration : c->duration;
    if (!includeLoops) return d;
    return LoopsOf(c) < 0 ? -1.f : d * static_cast<float>(LoopsOf(c));
}
float Tween::Elapsed(bool includeLoops) const {
    const TweenCore* c = Live();
    if (!c) return 0.f;
    const double played = std::max(0.0, (c->parent ? c->lastLocal : c->elapsed) - c->delay);
    if (includeLoops) return static_cast<float>(played);
    const double d = c->isSequence ? c->seqDuration : c->duration;
    return d > 0 ? static_cast<float>(played - std::floor(played / d) * d) : 0.f;
}
int Tween::CompletedLoops() const {
    const TweenCore* c = Live();
    return c ? c->completedLoops : 0;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = Live()) {
        c->ease = ease;
        c->useCurve = false;
    }
    return *this;
}
Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (TweenCore* c = Live()) {
        c->ease = ease;
        c->overshoot = overshoot;
        c->useCurve = false;
    }
    return *this;
}
Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    if (TweenCore* c = Live()) {
        c->ease = ease;
        c->overshoot = amplitude;
        c->period = period;
        c->useCurve = false;
    }
    return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (TweenCore* c = Live()) {
        c->curve = curve;
        c->useCurve = true;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* c = Live()) c->delay = std::max(0.f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = Live()) {
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenCore* c = Live()) c->unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetTimeScale(float scale) {
    if (TweenCore* c = Live()) c->timeScale = std::max(0.f, scale);
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (TweenCore* c = Live()) c->relative = relative;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenCore* c = Live()) c->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetSnapping(bool snap) {
    if (TweenCore* c = Live()) c->snapping = snap;
    return *this;
}
Tween& Tween::From() {
    TweenCore* c = Live();
    if (!c || c->started || c->effect != Effect::Normal || c->kind == Kind::None) return *this;
    // Work out both ends now and jump to the given value: the tween then plays back to where it was.
    c->from = true;
    Startup(c);
    Apply(c, Eased(c, 0.f), 0);
    c->started = false;
    c->fixedStart = true;   // start holds the given value, endv the value it had
    c->from = false;
    c->relative = false;
    c->rotateMode = c->rotateMode == RotateMode::Fast ? RotateMode::Fast : RotateMode::FastBeyond360;
    return *this;
}
Tween& Tween::SetTarget(Object* target) {
    if (TweenCore* c = Live()) {
        c->target = Ref<Object>(target);
        c->hasTarget = target != nullptr;
    }
    return *this;
}
Tween& Tween::SetId(std::int64_t id) {
    if (TweenCore* c = Live()) {
        c->id = id;
        c->hasId = true;
    }
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    if (TweenCore* c = Live()) c->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenCore* c = Live()) c->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (TweenCore* c = Live()) c->onStep = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenCore* c = Live()) c->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (TweenCore* c = Live()) c->onKill = std::move(fn);
    return *this;
}

namespace {
bool Controllable(TweenCore* c, const char* op) {
    if (!c) return false;
    if (c->parent) {
        LogWarning(std::string("Tween.") + op + ": a tween inside a sequence is played by the sequence; ignored");
        return false;
    }
    return true;
}
}  // namespace

void Tween::Kill(bool complete) {
    TweenCore* c = Live();
    if (!Controllable(c, "Kill")) return;
    if (complete) CompleteNow(c);
    vl::Kill(c);
}
void Tween::Complete() {
    TweenCore* c = Live();
    if (!Controllable(c, "Complete")) return;
    CompleteNow(c);
    if (c->autoKill && !c->killed) vl::Kill(c);
}
void Tween::Pause() {
    if (TweenCore* c = Live(); Controllable(c, "Pause")) c->paused = true;
}
void Tween::Play() {
    if (TweenCore* c = Live(); Controllable(c, "Play")) c->paused = false;
}
namespace {
// Back to the start (or to the end of the delay), playing on or paused there.
void BackToStart(TweenCore* c, const char* op, bool includeDelay, bool paused) {
    if (!Controllable(c, op)) return;
    c->elapsed = includeDelay ? 0.0 : c->delay;
    c->complete = false;
    c->paused = paused;
    if (c->started) Render(c, std::max(c->elapsed, static_cast<double>(c->delay)));
}
}  // namespace
void Tween::Restart(bool includeDelay) { BackToStart(Live(), "Restart", includeDelay, false); }
void Tween::Rewind(bool includeDelay) { BackToStart(Live(), "Rewind", includeDelay, true); }
void Tween::Goto(float seconds, bool andPlay) {
    TweenCore* c = Live();
    if (!Controllable(c, "Goto")) return;
    c->elapsed = c->delay + std::max(0.f, seconds);
    c->paused = !andPlay;
    Render(c, c->elapsed);
}

// ---------------------------------------------------------------- sequences
namespace {
// A tween a sequence can take: live, a root, not started, not a sequence's own ancestor.
TweenCore* Adoptable(TweenCore* s, const Tween& t, const char* op) {
    if (!s) return nullptr;
    TweenCore* c = TweenAccess::Core(t);
    std::string why;
    if (s->started) why = "the sequence has started";
    else if (!c) why = "the tween is not active";
    else if (c == s) why = "a sequence cannot hold itself";
    else if (c->parent) why = "the tween is already in a sequence";
    else if (c->started) why = "the tween has started";
    if (!why.empty()) {
        LogWarning(std::string("Sequence.") + op + ": " + why + "; ignored");
        return nullptr;
    }
    if (c->loops < 0 && !M().warnedEndlessChild) {
        M().warnedEndlessChild = true;
        LogWarning("Sequence: a tween with endless loops plays them once inside a sequence");
    }
    // Out of the manager's list: the sequence plays it from now on.
    if (c->activeIndex >= 0 && c->activeIndex < static_cast<int>(M().active.size()) && M().active[static_cast<std::size_t>(c->activeIndex)] == c)
        M().active[static_cast<std::size_t>(c->activeIndex)] = nullptr;
    c->activeIndex = -1;
    c->parent = s;
    return c;
}

void Place(TweenCore* s, TweenCore* c, float at) {
    s->items.push_back(SeqItem{c, at, nullptr});
    s->seqDuration = std::max(s->seqDuration, static_cast<float>(at + FullDuration(c)));
    s->lastAt = at;
}

void Shift(TweenCore* s, float by) {
    for (SeqItem& it : s->items) it.at += by;
    s->seqDuration += by;
}
}  // namespace

Sequence& Sequence::Append(Tween t) {
    TweenCore* s = Live();
    if (TweenCore* c = Adoptable(s, t, "Append")) Place(s, c, s->seqDuration);
    return *this;
}
Sequence& Sequence::Join(Tween t) {
    TweenCore* s = Live();
    if (TweenCore* c = Adoptable(s, t, "Join")) {
        const float at = s->lastAt;
        Place(s, c, at);
    }
    return *this;
}
Sequence& Sequence::Insert(float atSeconds, Tween t) {
    TweenCore* s = Live();
    if (TweenCore* c = Adoptable(s, t, "Insert")) Place(s, c, std::max(0.f, atSeconds));
    return *this;
}
Sequence& Sequence::Prepend(Tween t) {
    TweenCore* s = Live();
    if (TweenCore* c = Adoptable(s, t, "Prepend")) {
        const float d = static_cast<float>(FullDuration(c));
        Shift(s, d);
        s->items.insert(s->items.begin(), SeqItem{c, 0.f, nullptr});
        s->lastAt = 0;
    }
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) { return InsertCallback(Live() ? Live()->seqDuration : 0.f, std::move(fn)); }
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    TweenCore* s = Live();
    if (!s) return *this;
    if (s->started) {
        LogWarning("Sequence.InsertCallback: the sequence has started; ignored");
        return *this;
    }
    const float at = std::max(0.f, atSeconds);
    s->items.push_back(SeqItem{nullptr, at, std::move(fn)});
    s->seqDuration = std::max(s->seqDuration, at);
    s->lastAt = at;
    return *this;
}
Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    TweenCore* s = Live();
    if (!s || s->started) return *this;
    s->items.insert(s->items.begin(), SeqItem{nullptr, 0.f, std::move(fn)});
    s->lastAt = 0;
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenCore* s = Live(); s && !s->started) {
        s->lastAt = s->seqDuration;
        s->seqDuration += std::max(0.f, seconds);
    }
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenCore* s = Live(); s && !s->started) Shift(s, std::max(0.f, seconds));
    return *this;
}

// ---------------------------------------------------------------- makers
namespace {
TweenCore* MakeValue(Kind kind, float duration) {
    TweenCore* c = Create();
    c->kind = kind;
    c->duration = std::max(0.f, duration);
    return c;
}
void SetEnd(TweenCore* c, float a, float b = 0, float d = 0, float e = 0) {
    c->endv[0] = a, c->endv[1] = b, c->endv[2] = d, c->endv[3] = e;
}
}  // namespace

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    TweenCore* c = MakeValue(Kind::Float, duration);
    c->getF = std::move(getter);
    c->setF = std::move(setter);
    SetEnd(c, endValue);
    return TweenAccess::Make<Tween>(c);
}
Tween Tweens::To(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration) {
    TweenCore* c = MakeValue(Kind::Int, duration);
    c->getI = std::move(getter);
    c->setI = std::move(setter);
    SetEnd(c, static_cast<float>(endValue));
    return TweenAccess::Make<Tween>(c);
}
Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                 float duration) {
    TweenCore* c = MakeValue(Kind::Vector2, duration);
    c->getV2 = std::move(getter);
    c->setV2 = std::move(setter);
    SetEnd(c, endValue.x, endValue.y);
    return TweenAccess::Make<Tween>(c);
}
Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                 float duration) {
    TweenCore* c = MakeValue(Kind::Vector3, duration);
    c->getV3 = std::move(getter);
    c->setV3 = std::move(setter);
    SetEnd(c, endValue.x, endValue.y, endValue.z);
    return TweenAccess::Make<Tween>(c);
}
Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
    TweenCore* c = MakeValue(Kind::Color, duration);
    c->getC = std::move(getter);
    c->setC = std::move(setter);
    SetEnd(c, endValue.r, endValue.g, endValue.b, endValue.a);
    return TweenAccess::Make<Tween>(c);
}
Tween Tweens::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion endValue,
                 float duration) {
    TweenCore* c = MakeValue(Kind::Quaternion, duration);
    c->getQ = std::move(getter);
    c->setQ = std::move(setter);
    SetEnd(c, endValue.x, endValue.y, endValue.z, endValue.w);
    return TweenAccess::Make<Tween>(c);
}

Tween Tweens::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                    Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    TweenCore* c = MakeValue(Kind::Vector3, duration);
    c->getV3 = std::move(getter);
    c->setV3 = std::move(setter);
    c->effect = Effect::Shake;
    c->ease = Ease::Linear;
    c->strength = strength;
    c->vibrato = std::max(1, vibrato);
    c->randomness = std::clamp(randomness, 0.f, 180.f);
    c->fadeOut = fadeOut;
    return TweenAccess::Make<Tween>(c);
}
Tween Tweens::Shake(std::function<Vector2()> getter, std::function<void(Vector2)> setter, float duration,
                    Vector2 strength, int vibrato, float randomness, bool fadeOut) {
    TweenCore* c = MakeValue(Kind::Vector2, duration);
    c->getV2 = std::move(getter);
    c->setV2 = std::move(setter);
    c->effect = Effect::Shake;
    c->ease = Ease::Linear;
    c->strength = Vector3(strength.x, strength.y, 0.f);
    c->vibrato = std::max(1, vibrato);
    c->randomness = std::clamp(randomness, 0.f, 180.f);
    c->fadeOut = fadeOut;
    return TweenAccess::Make<Tween>(c);
}
Tween Tweens::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                    float duration, int vibrato, float elasticity) {
    TweenCore* c = MakeValue(Kind::Vector3, duration);
    c->getV3 = std::move(getter);
    c->setV3 = std::move(setter);
    c->effect = Effect::Punch;
    c->ease = Ease::Linear;
    c->strength = punch;
    c->vibrato = std::max(1, vibrato);
    c->elasticity = Mathf::Clamp01(elasticity);
    return TweenAccess::Make<Tween>(c);
}
Tween Tweens::Punch(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 punch,
                    float duration, int vibrato, float elasticity) {
    TweenCore* c = MakeValue(Kind::Vector2, duration);
    c->getV2 = std::move(getter);
    c->setV2 = std::move(setter);
    c->effect = Effect::Punch;
    c->ease = Ease::Linear;
    c->strength = Vector3(punch.x, punch.y, 0.f);
    c->vibrato = std::max(1, vibrato);
    c->elasticity = Mathf::Clamp01(elasticity);
    return TweenAccess::Make<Tween>(c);
}
Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    TweenCore* c = MakeValue(Kind::Float, duration);
    c->setF = std::move(onUpdate);
    c->fixedStart = true;
    c->start[0] = from;
    SetEnd(c, to);
    return TweenAccess::Make<Tween>(c);
}
Tween Tweens::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    TweenCore* c = MakeValue(Kind::None, 0.f);
    c->effect = Effect::Call;
    c->call = std::move(fn);
    c->delay = std::max(0.f, delay);
    c->unscaled = ignoreTimeScale;
    c->ease = Ease::Linear;
    return TweenAccess::Make<Tween>(c);
}
vl::Sequence Tweens::Sequence() {
    TweenCore* c = Create();
    c->isSequence = true;
    c->ease = Ease::Linear;
    return TweenAccess::Make<vl::Sequence>(c);
}

namespace {
template <class Pred>
int KillWhere(bool complete, Pred pred) {
    int count = 0;
    const std::size_t n = M().active.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore* c = M().active[i];
        if (!c || c->killed || c->parent || !pred(c)) continue;
        if (complete) CompleteNow(c);
        Kill(c);
        ++count;
    }
    return count;
}
}  // namespace

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return KillWhere(complete, [target](TweenCore* c) { return c->hasTarget && c->target.get() == target; });
}
int Tweens::KillById(std::int64_t id, bool complete) {
    return KillWhere(complete, [id](TweenCore* c) { return c->hasId && c->id == id; });
}
int Tweens::KillAll(bool complete) {
    return KillWhere(complete, [](TweenCore*) { return true; });
}
int Tweens::Complete(const Object* target) {
    int count = 0;
    for (std::size_t i = 0; i < M().active.size(); ++i) {
        TweenCore* c = M().active[i];
        if (!c || c->killed || c->parent || !c->hasTarget || c->target.get() != target) continue;
        CompleteNow(c);
        if (c->autoKill && !c->killed) vl::Kill(c);
        ++count;
    }
    return count;
}
bool Tweens::IsTweening(const Object* target) {
    for (TweenCore* c : M().active) {
        if (c && !c->killed && !c->paused && !c->complete && c->hasTarget && c->target.get() == target) return true;
    }
    return false;
}
int Tweens::TotalActive() {
    int n = 0;
    for (TweenCore* c : M().active) n += c && !c->killed;
    return n;
}
int Tweens::TotalPlaying() {
    int n = 0;
    for (TweenCore* c : M().active) n += c && !c->killed && !c->paused && !c->complete;
    return n;
}
void Tweens::SetCapacity(int count) {
    Manager& m = M();
    while (static_cast<int>(m.storage.size()) < count) {
        m.storage.emplace_back();
        m.freeList.push_back(&m.storage.back());
    }
    m.freeList.reserve(m.storage.size());
    m.active.reserve(m.storage.size());
}
int Tweens::PooledCount() { return static_cast<int>(M().storage.size()); }

// ---------------------------------------------------------------- transform tweens
namespace {
Tween TransformTween(Transform* t, Prop prop, Kind kind, const float end[4], float duration, std::uint8_t axes = 7) {
    TweenCore* c = MakeValue(kind, duration);
    c->prop = prop;
    c->axes = axes;
    c->transformTarget = t;
    c->target = Ref<Object>(t);
    c->hasTarget = true;
    std::copy(end, end + 4, c->endv);
    if (!t) {
        LogWarning("Transform tween on a null transform; it is killed at once");
        Kill(c, false);
    }
    return TweenAccess::Make<Tween>(c);
}
Tween Vec(Transform* t, Prop prop, const Vector3& v, float d, std::uint8_t axes = 7) {
    const float e[4] = {v.x, v.y, v.z, 0};
    return TransformTween(t, prop, Kind::Vector3, e, d, axes);
}
Tween Axis(Transform* t, Prop prop, int axis, float value, float d) {
    float e[4] = {0, 0, 0, 0};
    e[axis] = value;
    return TransformTween(t, prop, Kind::Vector3, e, d, static_cast<std::uint8_t>(1u << axis));
}
Tween Effecting(Transform* t, Prop prop, Effect effect, const Vector3& strength, float duration, int vibrato,
                float randomness, bool fadeOut, float elasticity) {
    const float e[4] = {0, 0, 0, 0};
    Tween tw = TransformTween(t, prop, Kind::Vector3, e, duration);
    if (TweenCore* c = TweenAccess::Core(tw)) {
        c->effect = effect;
        c->ease = Ease::Linear;
        c->strength = strength;
        c->vibrato = std::max(1, vibrato);
        c->randomness = std::clamp(randomness, 0.f, 180.f);
        c->fadeOut = fadeOut;
        c->elasticity = Mathf::Clamp01(elasticity);
    }
    return tw;
}
}  // namespace

Tween DOMove(Transform* t, const Vector3& v, float d) { return Vec(t, Prop::Position, v, d); }
Tween DOMoveX(Transform* t, float v, float d) { return Axis(t, Prop::Position, 0, v, d); }
Tween DOMoveY(Transform* t, float v, float d) { return Axis(t, Prop::Position, 1, v, d); }
Tween DOMoveZ(Transform* t, float v, float d) { return Axis(t, Prop::Position, 2, v, d); }
Tween DOLocalMove(Transform* t, const Vector3& v, float d) { return Vec(t, Prop::LocalPosition, v, d); }
Tween DOLocalMoveX(Transform* t, float v, float d) { return Axis(t, Prop::LocalPosition, 0, v, d); }
Tween DOLocalMoveY(Transform* t, float v, float d) { return Axis(t, Prop::LocalPosition, 1, v, d); }
Tween DOLocalMoveZ(Transform* t, float v, float d) { return Axis(t, Prop::LocalPosition, 2, v, d); }
Tween DOScale(Transform* t, const Vector3& v, float d) { return Vec(t, Prop::LocalScale, v, d); }
Tween DOScale(Transform* t, float v, float d) { return Vec(t, Prop::LocalScale, Vector3(v, v, v), d); }
Tween DOScaleX(Transform* t, float v, float d) { return Axis(t, Prop::LocalScale, 0, v, d); }
Tween DOScaleY(Transform* t, float v, float d) { return Axis(t, Prop::LocalScale, 1, v, d); }
Tween DOScaleZ(Transform* t, float v, float d) { return Axis(t, Prop::LocalScale, 2, v, d); }

Tween DORotate(Transform* t, const Vector3& v, float d, RotateMode mode) {
    Tween tw = Vec(t, Prop::Euler, v, d);
    if (TweenCore* c = TweenAccess::Core(tw)) c->rotateMode = mode;
    return tw;
}
Tween DOLocalRotate(Transform* t, const Vector3& v, float d, RotateMode mode) {
    Tween tw = Vec(t, Prop::LocalEuler, v, d);
    if (TweenCore* c = TweenAccess::Core(tw)) c->rotateMode = mode;
    return tw;
}
Tween DORotateQuaternion(Transform* t, const Quaternion& q, float d) {
    const float e[4] = {q.x, q.y, q.z, q.w};
    return TransformTween(t, Prop::Rotation, Kind::Quaternion, e, d);
}
Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& q, float d) {
    const float e[4] = {q.x, q.y, q.z, q.w};
    return TransformTween(t, Prop::LocalRotation, Kind::Quaternion, e, d);
}

Tween DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Effecting(t, Prop::LocalPosition, Effect::Shake, strength, duration, vibrato, randomness, fadeOut, 1.f);
}
Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
Tween DOShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Effecting(t, Prop::LocalEuler, Effect::Shake, strength, duration, vibrato, randomness, fadeOut, 1.f);
}
Tween DOShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                   bool fadeOut) {
    return Effecting(t, Prop::LocalScale, Effect::Shake, strength, duration, vibrato, randomness, fadeOut, 1.f);
}
Tween DOPunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Effecting(t, Prop::LocalPosition, Effect::Punch, punch, duration, vibrato, 0.f, false, elasticity);
}
Tween DOPunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Effecting(t, Prop::LocalEuler, Effect::Punch, punch, duration, vibrato, 0.f, false, elasticity);
}
Tween DOPunchScale(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Effecting(t, Prop::LocalScale, Effect::Punch, punch, duration, vibrato, 0.f, false, elasticity);
}

int DOKill(Transform* t, bool complete) { return Tweens::Kill(t, complete); }

}  // namespace vl
