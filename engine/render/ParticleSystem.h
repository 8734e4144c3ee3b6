#pragma once
// A particle effect, simulated as a count: particles are emitted at `rateOverTime` while the system
// emits, and each lives `startLifetime` seconds. A system plays from Play until it has stopped emitting
// (after `duration` when not looping, or at Stop) and its last particle has died. Nothing is drawn
// headless; the system's renderer is the ParticleSystemRenderer on its object, if it has one.
//
// Simulation time is the system's own clock: it advances at the start of each frame by the frame's
// scaled time (unscaled with `useUnscaledTime`) x `simulationSpeed`, only while playing and not paused,
// and only while the system is active and enabled.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace vl {

template <class T>
class FieldList;

enum class ParticleSystemStopBehavior : std::uint8_t {
    StopEmittingAndClear,  // stop now and remove every particle
    StopEmitting,          // stop emitting; the system plays until its particles have died
};

struct ParticleSystemMainModule {
    float duration = 5.f;       // seconds of emission per cycle
    bool loop = true;           // emit again after each duration, until stopped
    bool playOnAwake = true;    // plays whenever the system becomes active and enabled
    float startDelay = 0.f;     // seconds between Play and the first emission
    float startLifetime = 5.f;  // seconds each particle lives
    Color startColor = Color::white;
    float startSize = 1.f;
    float startSpeed = 5.f;
    float simulationSpeed = 1.f;  // playback speed of the system's clock; 0 holds it
    bool useUnscaledTime = false;
    int maxParticles = 1000;
};

struct ParticleSystemEmissionModule {
    bool enabled = true;
    float rateOverTime = 10.f;  // particles per second while emitting
};

class ParticleSystem final : public Component {
public:
    using MainModule = ParticleSystemMainModule;
    using EmissionModule = ParticleSystemEmissionModule;

    MainModule main;
    EmissionModule emission;

    // Each acts on this system and, withChildren, on every particle system below it (inactive ones too).
    // Play starts a stopped system from its beginning and resumes a paused one where it was.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes every particle; a playing system goes on emitting.
    void Clear(bool withChildren = true);
    // Playing or paused: it has particles or will make more (withChildren: any system below too).
    bool IsAlive(bool withChildren = true) const;

    bool isPlaying() const;
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return !isPlaying() && !isPaused(); }
    bool isEmitting() const;
    float duration() const { return main.duration; }
    // Seconds into the current cycle (0 when stopped).
    float time() const;
    int particleCount() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Engine internals: advances every running system (the frame loop calls it at frame start).
    static void SimulateAll();

private:
    friend void VlDescribeFields(ParticleSystem*, FieldList<ParticleSystem>&);
    enum class State : std::uint8_t { Stopped, Playing, Paused };

    template <class F>
    void ForEach(bool withChildren, F&& fn);
    void PlaySelf();
    void PauseSelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void ClearSelf() { clearedAt_ = clock_; }
    double EmitStart() const { return static_cast<double>(main.startDelay); }
    double EmitEnd() const;  // when emission ends on the system's clock (infinite while looping)
    double LastDeath() const { return EmitEnd() + static_cast<double>(main.startLifetime); }
    void Advance(double dt);

    State state_ = State::Stopped;
    double clock_ = 0.0;       // seconds since Play, on the system's clock
    double stoppedAt_ = -1.0;  // when Stop(StopEmitting) ended emission; -1 when it did not
    double clearedAt_ = 0.0;   // particles born before this were cleared
};

}  // namespace vl
