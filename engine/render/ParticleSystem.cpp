/*
 * Simulates particles by arithmetic on a clock instead of keeping particle objects. The per-system
 * state is a play state, the clock, and two marks on that clock for when emission was stopped and
 * when particles were cleared; counts and playing status are worked out from these on demand.
 * Public calls fan out through ForEach to the matching Self method on this system and, if asked,
 * those below it. Once a frame SimulateAll advances the enabled systems, and Advance returns a
 * system to Stopped when nothing is left to emit or live.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"

namespace vl {

namespace {
constexpr double kForever = std::numeric_limits<double>::infinity();
constexpr float kMinDuration = 0.05f;

// Enabled systems as raw pointers: OnEnable adds and OnDisable erases. Being a function-local
// static, the list is built on first use, whatever the order of static initialisation.
std::vector<ParticleSystem*>& Running() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// Runs during static initialisation, so the hook is registered without a set-up call; the bool
// just gives the lambda something to initialise.
const bool kHooks = [] {
    Engine::AddHook(
        Phase::FrameBegin, 50, [] { ParticleSystem::SimulateAll(); }, "ParticleSystem");
    return true;
}();

// Depth first, without visiting t's own components. fn runs while the child and component lists
// are being walked, so it must not add or remove entries in them.
void VisitBelow(Transform* t, const std::function<void(ParticleSystem*)>& fn) {
    for (Transform* child : t->children()) {
        for (const auto& c : child->gameObject()->components()) {
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && !ps->IsDestroying()) fn(ps);
        }
        VisitBelow(child, fn);
    }
}

// Replaces a setting that is not finite or below its floor, with a warning naming the object.
void Fix(const ParticleSystem* ps, const char* name, float& value, float floor, float fallback) {
    if (std::isfinite(value) && value >= floor) return;
    // A finite value below the floor is raised to it, while NaN or infinity takes the fallback:
    // duration 0.01 becomes 0.05, but NaN becomes 5.
    const float fixed = std::isfinite(value) ? floor : fallback;
    LogWarningFormat(ps, "ParticleSystem on '{}': {} {} is invalid; using {}", ps->gameObject()->name(), name,
                     value, fixed);
    value = fixed;
}
}  // namespace

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& fn) {
    fn(this);
    if (withChildren) VisitBelow(transform(), fn);
}

double ParticleSystem::EmitEnd() const {
    double end = main.loop ? kForever : EmitStart() + static_cast<double>(main.duration);
    // A stop during the start delay ends emission where it would have begun, leaving an empty
    // window. With delay 1 and duration 5 the end is 6; a stop at 3 gives 3, a stop at 0.5 gives
    // 1.
    if (stoppedAt_ >= 0.0) end = std::min(end, std::max(stoppedAt_, EmitStart()));
    return end;
}

bool ParticleSystem::isEmitting() const {
    return state_ == State::Playing && emission.enabled && clock_ < EmitEnd();
}

bool ParticleSystem::isPlaying() const {
    if (state_ != State::Playing) return false;
    if (clock_ < EmitEnd()) return true;
    // Done emitting: playing while a particle born after the last Clear still lives.
    const bool emits = emission.enabled && emission.rateOverTime > 0.f;
    // Birth time of the oldest particle that can still live. With no delay, duration 5 and
    // lifetime 2, at clock 6 it is 4, before the end at 5, so the system plays on; at clock 7 it
    // is 5 and playing is over.
    const double firstAlive =
        std::max({clock_ - static_cast<double>(main.startLifetime), clearedAt_, EmitStart()});
    return emits && firstAlive < EmitEnd();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    bool alive = isPlaying() || isPaused();
    if (alive || !withChildren) return alive;
    // VisitBelow already recurses, so each system is asked about itself alone.
    VisitBelow(transform(), [&](ParticleSystem* ps) { alive = alive || ps->IsAlive(false); });
    return alive;
}

float ParticleSystem::time() const {
    if (state_ == State::Stopped) return 0.f;
    const double t = std::max(0.0, clock_ - EmitStart());
    const double d = main.duration;
    // With delay 1 and duration 5, clock 8 gives 2 when looping and 5 when not. fmod needs a
    // non-zero duration, which is why Awake's floor for it is above zero.
    return static_cast<float>(main.loop ? std::fmod(t, d) : std::min(t, d));
}

int ParticleSystem::particleCount() const {
    if (state_ == State::Stopped || !emission.enabled || emission.rateOverTime <= 0.f) return 0;
    // Living particles are those born between lo and hi. At rate 10, lifetime 2 and clock 3 the
    // window is 1..3, giving 20.
    const double lo = std::max({clock_ - static_cast<double>(main.startLifetime), clearedAt_, EmitStart()});
    const double hi = std::min(clock_, EmitEnd());
    if (hi <= lo) return 0;
    const double n = std::floor((hi - lo) * static_cast<double>(emission.rateOverTime));
    // Capped while still a double, because converting a value too large for int is undefined.
    return static_cast<int>(std::min(n, static_cast<double>(std::max(0, main.maxParticles))));
}

void ParticleSystem::PlaySelf() {
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    // A non-looping system past its duration with particles still alive also returns here, so Play
    // does not restart it.
    if (state_ == State::Playing && stoppedAt_ < 0.0) return;
    // Stopped, or still showing its last particles after a Stop: a new run from the beginning.
    state_ = State::Playing;
    clock_ = 0.0;
    stoppedAt_ = -1.0;
    // Must go back with the clock; an old mark would hide the new run's particles until the clock
    // passed it.
    clearedAt_ = 0.0;
}

void ParticleSystem::PauseSelf() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    if (state_ == State::Stopped) return;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
        state_ = State::Stopped;
        clock_ = 0.0;
        stoppedAt_ = -1.0;
        clearedAt_ = 0.0;
        return;
    }
    // The first stop counts; repeating it does not move the end. A paused system takes the mark
    // but stays paused.
    if (stoppedAt_ < 0.0) stoppedAt_ = clock_;
    // Ends at once when nothing is left, as when Clear and Stop come at the same clock time. The
    // inner call returns from the clearing branch, so it goes one level deep.
    if (state_ == State::Playing && !isPlaying()) StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem* ps) { ps->PlaySelf(); });
}
void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem* ps) { ps->PauseSelf(); });
}
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    ForEach(withChildren, [stopBehavior](ParticleSystem* ps) { ps->StopSelf(stopBehavior); });
}
void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem* ps) { ps->ClearSelf(); });
}

void ParticleSystem::Advance(double dt) {
    if (state_ != State::Playing) return;
    clock_ += dt * static_cast<double>(main.simulationSpeed);
    if (!isPlaying()) StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::SimulateAll() {
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    // Advance must not enable or disable systems, since that would change the list during this
    // loop.
    for (ParticleSystem* ps : Running()) ps->Advance(ps->main.useUnscaledTime ? unscaled : scaled);
}

void ParticleSystem::Awake() {
    Fix(this, "duration", main.duration, kMinDuration, 5.f);
    Fix(this, "startDelay", main.startDelay, 0.f, 0.f);
    Fix(this, "startLifetime", main.startLifetime, 0.f, 5.f);
    Fix(this, "simulationSpeed", main.simulationSpeed, 0.f, 1.f);
    Fix(this, "rateOverTime", emission.rateOverTime, 0.f, 10.f);
    if (main.maxParticles < 0) {
        LogWarningFormat(this, "ParticleSystem on '{}': maxParticles {} is invalid; using 0",
                         gameObject()->name(), main.maxParticles);
        main.maxParticles = 0;
    }
}

void ParticleSystem::OnEnable() {
    Running().push_back(this);
    // Starts this system alone; those below follow their own playOnAwake.
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    // Without this the list would keep a pointer to a system that may be destroyed.
    std::erase(Running(), this);
    StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
}

VL_STRUCT(ParticleSystemMainModule, fields.Add("duration", &ParticleSystemMainModule::duration)
                                        .Add("loop", &ParticleSystemMainModule::loop)
                                        .Add("playOnAwake", &ParticleSystemMainModule::playOnAwake)
                                        .Add("startDelay", &ParticleSystemMainModule::startDelay)
                                        .Add("startLifetime", &ParticleSystemMainModule::startLifetime)
                                        .Add("startColor", &ParticleSystemMainModule::startColor)
                                        .Add("startSize", &ParticleSystemMainModule::startSize)
                                        .Add("startSpeed", &ParticleSystemMainModule::startSpeed)
                                        .Add("simulationSpeed", &ParticleSystemMainModule::simulationSpeed)
                                        .Add("useUnscaledTime", &ParticleSystemMainModule::useUnscaledTime)
                                        .Add("maxParticles", &ParticleSystemMainModule::maxParticles));
VL_STRUCT(ParticleSystemEmissionModule,
          fields.Add("enabled", &ParticleSystemEmissionModule::enabled)
              .Add("rateOverTime", &ParticleSystemEmissionModule::rateOverTime));
VL_COMPONENT(ParticleSystem,
             fields.Add("main", &ParticleSystem::main).Add("emission", &ParticleSystem::emission));

}  // namespace vl
