/*
 * Maps each template's instance id to a pool of copies, with all shared state in one
 * function-local static. A play by ParticleType resolves to its registered template and then
 * follows the same path as a play by template: the pool is made if missing, then picks a slot and
 * plays it. Finished copies are not handed back; a slot counts as free once its system is no
 * longer playing. Shortcuts must be registered before plays by type.
 */
#include "game/foundation/pools/ParticlePool.h"

#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "game/foundation/pools/PoolControler.h"
#include "game/foundation/tools/EnumNames.h"

namespace {

struct State {
    vl::Ref<vl::Transform> root;
    std::map<ParticleType, vl::Ref<vl::ParticleSystem>> shortcuts;
    std::map<std::uint64_t, std::unique_ptr<ParticlePool::Pool>> pools;  // by the template's instance id
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
State& S() {
    static State s;
    return s;
}

// The constant exists for its initialiser, which registers the hook at program start.
const bool kResetHook = [] {
    vl::Engine::AddResetHook([] { ParticlePool::Clear(); });
    return true;
}();

constexpr int kFirstPlayCopies = 10;

vl::Transform* ParticleRoot() {
    State& s = S();
    if (!vl::IsAlive(s.root.get())) {
        if (PoolControler* controller = vl::FindObjectOfType<PoolControler>()) {
            s.root = controller->transform();
        } else {
            s.root = vl::GameObject::Create("ParticlePool")->transform();
        }
    }
    return s.root.get();
}

}  // namespace

ParticlePool::Pool::Pool(vl::ParticleSystem* prefab_, int qty, vl::Transform* parent)
    : m_sRoot(parent), prefab(prefab_) {
    for (int i = 0; i < qty; ++i) {
        if (vl::ParticleSystem* copy = MakeCopy()) inactive.emplace_back(copy);
    }
}

vl::ParticleSystem* ParticlePool::Pool::MakeCopy() {
    vl::ParticleSystem* tpl = prefab.get();
    if (!vl::IsAlive(tpl)) {
        vl::LogError("[ParticlePool] The template of the pool was destroyed; nothing to play.");
        return nullptr;
    }
    vl::ParticleSystem* copy = vl::Instantiate(tpl, m_sRoot.get());
    // Stopped and cleared so that a new copy shows nothing until Play starts it.
    if (copy) copy->Stop(true, vl::ParticleSystemStopBehavior::StopEmittingAndClear);
    return copy;
}

void ParticlePool::Pool::Play(const vl::Vector3& position) {
    if (inactive.empty()) {
        vl::ParticleSystem* copy = MakeCopy();
        if (!copy) return;
        inactive.emplace_back(copy);
    }
    // From -1 the first play takes slot 0; with three copies, slot 2 is followed by 0.
    index = index + 1 >= static_cast<int>(inactive.size()) ? 0 : index + 1;
    auto& slot = inactive[static_cast<std::size_t>(index)];
    vl::ParticleSystem* system = slot.get();
    if (!vl::IsAlive(system)) {
        system = MakeCopy();  // a copy destroyed with its scene: replaced where it stood
        if (!system) return;
        slot = system;
    } else if (system->isPlaying()) {
        system = MakeCopy();
        if (!system) return;
        // With A, B, C and B busy at 1, the list becomes A, new, B, C, so the next play tries B
        // again. The insert may invalidate `slot`, so only `system` is used from here.
        inactive.insert(inactive.begin() + index, vl::Ref<vl::ParticleSystem>(system));
    }
    system->transform()->set_position(position);
    system->Play();
}

void ParticlePool::Pool::Release() {
    for (auto& copy : inactive) {
        if (vl::ParticleSystem* system = copy.get()) vl::Objects::Destroy(system->gameObject());
    }
    inactive.clear();
    index = -1;
}

void ParticlePool::Preload(vl::ParticleSystem* prefab, int qty, vl::Transform* parent) {
    if (!vl::IsAlive(prefab)) {
        vl::LogError("[ParticlePool] Preload: the template is empty.");
        return;
    }
    auto& pools = S().pools;
    // A second preload of the same template changes nothing, even with a larger qty.
    if (pools.count(prefab->GetInstanceID()) == 0)
        pools[prefab->GetInstanceID()] = std::make_unique<Pool>(prefab, qty, parent);
}

void ParticlePool::Play(vl::ParticleSystem* prefab, const vl::Vector3& position) {
    if (!vl::IsAlive(prefab)) {
        vl::LogError("[ParticlePool] Play: the template is empty.");
        return;
    }
    if (!GetPool(prefab)) {
        vl::GameObject* holder =
            vl::GameObject::Create("VFX_" + prefab->gameObject()->name(), ParticleRoot());
        Preload(prefab, kFirstPlayCopies, holder->transform());
    }
    // Not null here: the template is alive, so Preload has just made the pool if it was missing.
    GetPool(prefab)->Play(position);
}

void ParticlePool::Play(ParticleType particleType, const vl::Vector3& position) {
    auto& shortcuts = S().shortcuts;
    auto it = shortcuts.find(particleType);
    if (it == shortcuts.end() || !vl::IsAlive(it->second.get())) {
        vl::LogErrorFormat(
            "[ParticlePool] No particle system for ParticleType {}; register one with Shortcut.",
            MainGame::EnumName(particleType));
        return;
    }
    Play(it->second.get(), position);
}

void ParticlePool::Shortcut(ParticleType particleType, vl::ParticleSystem* system) {
    S().shortcuts[particleType] = system;
}

void ParticlePool::Release(vl::ParticleSystem* prefab) {
    if (!prefab) return;
    auto& pools = S().pools;
    auto it = pools.find(prefab->GetInstanceID());
    if (it == pools.end()) return;
    // The copies are destroyed first, since erasing the pool alone would only drop the references
    // to them.
    it->second->Release();
    pools.erase(it);
}

ParticlePool::Pool* ParticlePool::GetPool(const vl::ParticleSystem* prefab) {
    if (!prefab) return nullptr;
    auto& pools = S().pools;
    auto it = pools.find(prefab->GetInstanceID());
    return it == pools.end() ? nullptr : it->second.get();
}

void ParticlePool::Clear() {
    State& s = S();
    // Only the records go: no copy is destroyed here, and shortcuts must be registered again
    // afterwards.
    s.root.reset();
    s.shortcuts.clear();
    s.pools.clear();
}
