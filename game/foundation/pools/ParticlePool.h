#pragma once
// A process-wide pool of particle effects keyed by their template, reused round robin: each play takes
// the next copy, and a copy still playing gets a fresh copy inserted in its place.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "game/foundation/tools/EnumMembers.h"

enum class ParticleType : std::int32_t {
    Hit_1 = 0,
    Hit_2 = 1,
    Hit_3 = 2,
    LevelUp_1 = 3,
    LevelUp_2 = 4,
    LevelUp_3 = 5
};

VL_GAME_ENUM(ParticleType, Hit_1, Hit_2, Hit_3, LevelUp_1, LevelUp_2, LevelUp_3);

class ParticlePool {
public:
    ParticlePool() = delete;

    static constexpr int DEFAULT_POOL_SIZE = 3;  // declared for the editor's lists; no operation reads it

    class Pool {
    public:
        Pool(vl::ParticleSystem* prefab, int qty, vl::Transform* parent);
        // Moves the next copy to `position` and plays it.
        void Play(const vl::Vector3& position);
        void Release();  // destroys every copy
        int Size() const { return static_cast<int>(inactive.size()); }
        vl::ParticleSystem* At(int i) const { return inactive[static_cast<std::size_t>(i)].get(); }

    private:
        vl::ParticleSystem* MakeCopy();

        vl::Ref<vl::Transform> m_sRoot;
        std::vector<vl::Ref<vl::ParticleSystem>> inactive;  // every copy, in play order
        vl::Ref<vl::ParticleSystem> prefab;
        int index = -1;  // the slot played last
    };

    // A pool of qty stopped copies under `parent`, unless the template has one.
    static void Preload(vl::ParticleSystem* prefab, int qty, vl::Transform* parent);
    static void Init(vl::ParticleSystem* prefab, int qty, vl::Transform* parent) {
        Preload(prefab, qty, parent);
    }
    // On the template's first play its pool is made: 10 copies in a holder "VFX_<template name>" under
    // the particle root (the scene's PoolControler object, else a new object "ParticlePool").
    static void Play(vl::ParticleSystem* prefab, const vl::Vector3& position);
    static void Play(ParticleType particleType, const vl::Vector3& position);
    static void Shortcut(ParticleType particleType, vl::ParticleSystem* system);
    // Destroys every copy of the template's pool and forgets the pool.
    static void Release(vl::ParticleSystem* prefab);

    static Pool* GetPool(const vl::ParticleSystem* prefab);
    static void Clear();  // forgets everything (the engine's reset does it)
};
