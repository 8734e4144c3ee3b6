/*
 * Keeps reusable units in one pool per pool type, all in a single process-wide state. A spawn
 * finds the pool by the template's type, making and preloading it on first use, then takes the
 * oldest queued unit or instantiates a copy. A despawn deactivates the unit and puts it at the
 * back of that queue. Units placed under a caller's parent are marked by instance id, which is how
 * a despawn knows to move them back under the pool's root. The reset hook drops the bookkeeping
 * but leaves the objects alone.
 */
#include "game/foundation/pools/SimplePool.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "game/foundation/pools/PoolControler.h"
#include "game/foundation/tools/EnumNames.h"

namespace {

struct State {
    std::map<PoolType, vl::Ref<GameUnit>> poolTypes;  // registered templates
    std::map<PoolType, std::unique_ptr<SimplePool::Pool>> poolInstance;
    std::unordered_set<std::uint64_t> memberInParent;  // units under a caller's parent
    vl::Ref<vl::Transform> root;
};

// Built on first call, so it is ready whichever static initializer or hook reaches it first.
State& S() {
    static State s;
    return s;
}

// The constant exists only so that its initializer registers the hook during static
// initialization.
const bool kResetHook = [] {
    vl::Engine::AddResetHook([] { SimplePool::Clear(); });
    return true;
}();

bool Live(const vl::Object* o) { return vl::IsAlive(o); }

}  // namespace

// ---- SimplePool::Pool

SimplePool::Pool::Pool(GameUnit* prefab, int /*initialQty*/, vl::Transform* parent, bool collect)
    : m_sRoot(parent), m_collect(collect), m_prefab(prefab) {}

// Returns a separate list, so a caller can despawn units while walking it even though each despawn
// shrinks m_active.
std::vector<GameUnit*> SimplePool::Pool::Active() const {
    std::vector<GameUnit*> out;
    out.reserve(m_active.size());
    for (const auto& unit : m_active) {
        if (Live(unit.get())) out.push_back(unit.get());
    }
    return out;
}

int SimplePool::Pool::Count() const { return static_cast<int>(m_inactive.size() + m_active.size()); }

bool SimplePool::Pool::IsQueued(const GameUnit* obj) const {
    return std::any_of(m_inactive.begin(), m_inactive.end(), [obj](const auto& u) { return u.get() == obj; });
}

// Compares the stored pointer rather than the live object, so the entry of a destroyed unit can
// still be found and removed.
void SimplePool::Pool::ForgetActive(const GameUnit* obj) {
    if (!obj) return;
    auto it = std::find_if(m_active.begin(), m_active.end(), [obj](const auto& u) { return u.raw() == obj; });
    if (it != m_active.end()) m_active.erase(it);
}

GameUnit* SimplePool::Pool::Spawn() {
    GameUnit* unit = nullptr;
    while (!unit && !m_inactive.empty()) {
        GameUnit* next = m_inactive.front().get();
        m_inactive.pop_front();
        if (Live(next)) unit = next;  // units destroyed with their scene are dropped
    }
    if (!unit) {
        GameUnit* prefab = m_prefab.get();
        if (!Live(prefab)) {
            vl::LogError("[SimplePool] The template of the pool was destroyed; nothing to spawn.");
            return nullptr;
        }
        unit = vl::Instantiate(prefab, m_sRoot.get());
        if (!unit) return nullptr;
    }
    // Tracked before activation, so the unit already counts as handed out when it is switched on.
    if (m_collect) m_active.emplace_back(unit);
    unit->gameObject()->SetActive(true);
    return unit;
}

// The pose is applied after Spawn has activated the unit, so at the moment of activation it still
// has its previous pose.
GameUnit* SimplePool::Pool::Spawn(const vl::Vector3& position, const vl::Quaternion& rotation) {
    GameUnit* unit = Spawn();
    if (unit) unit->TF()->SetPositionAndRotation(position, rotation);
    return unit;
}

// Works on units that are already inactive too, which Collect relies on; the activeSelf test is in
// SimplePool::Despawn. The queue check keeps a unit from being queued twice and later handed to
// two callers.
void SimplePool::Pool::Despawn(GameUnit* obj) {
    if (Live(obj)) {
        obj->gameObject()->SetActive(false);
        if (!IsQueued(obj)) m_inactive.emplace_back(obj);
        auto& members = S().memberInParent;
        // The erase both tests and clears the mark, so only units from SpawnUnder are moved;
        // others stay under their current parent.
        if (members.erase(obj->GetInstanceID()) > 0) obj->TF()->SetParent(m_sRoot.get());
    }
    if (m_collect) ForgetActive(obj);
}

// The pool itself stays usable: with the queue empty, the next spawn instantiates from the
// template.
void SimplePool::Pool::Release() {
    for (auto& unit : m_inactive) {
        if (GameUnit* u = unit.get()) {
            S().memberInParent.erase(u->GetInstanceID());
            vl::Objects::DestroyImmediate(u->gameObject());
        }
    }
    m_inactive.clear();
}

void SimplePool::Pool::Collect() {
    // Each turn removes the first entry, so the loop ends whatever state the units are in.
    while (!m_active.empty()) {
        const std::size_t before = m_active.size();
        GameUnit* first = m_active.front().get();
        if (Live(first)) Despawn(first);
        // Despawn normally removes the entry through ForgetActive. For a destroyed unit it is not
        // called, the size is unchanged, and the entry is erased here. With entries A, B
        // (destroyed) and C, A and C leave through Despawn and B through this line.
        if (m_active.size() == before) m_active.erase(m_active.begin());
    }
}

// ---- SimplePool

vl::Transform* SimplePool::Root() {
    State& s = S();
    if (!Live(s.root.get())) {
        if (PoolControler* controller = vl::FindObjectOfType<PoolControler>()) {
            s.root = controller->transform();
        } else {
            s.root = vl::GameObject::Create("Pool")->transform();
        }
    }
    return s.root.get();
}

// All units are spawned before any is despawned; returning each one inside the first loop would
// hand out the same unit again and create only one. Units already queued count towards qty: with 2
// live ones queued and qty 5, the loop reuses 2, makes 3 and leaves 5 queued.
void SimplePool::Preload(GameUnit* prefab, int qty, vl::Transform* parent, bool collect) {
    if (!Live(prefab)) {
        vl::LogErrorFormat("{} : IS EMPTY!!!", Live(parent) ? parent->gameObject()->name() : std::string());
        return;
    }
    if (!HasPrefab(prefab->poolType)) RegisterPrefab(prefab->poolType, prefab);
    InitPool(prefab, qty, parent, collect);
    Pool* pool = GetPool(prefab);
    std::vector<GameUnit*> made;
    // A negative qty is clamped, since the cast would turn it into a huge size; the loop below
    // then does not run.
    made.reserve(static_cast<std::size_t>(std::max(qty, 0)));
    for (int i = 0; i < qty; ++i) {
        if (GameUnit* unit = pool->Spawn()) made.push_back(unit);
    }
    for (GameUnit* unit : made) pool->Despawn(unit);
}

// The new pool is empty, as its constructor ignores the quantity; Preload fills it. Pools are
// keyed by type alone, so a second template of the same type gets no pool of its own and its
// spawns come from the first one's.
void SimplePool::InitPool(GameUnit* prefab, int qty, vl::Transform* parent, bool collect) {
    if (!Live(prefab) || IsHasPool(prefab)) return;
    S().poolInstance[prefab->poolType] = std::make_unique<Pool>(prefab, qty, parent, collect);
}

bool SimplePool::IsHasPool(const GameUnit* obj) { return obj && GetPool(obj->poolType) != nullptr; }

SimplePool::Pool* SimplePool::GetPool(const GameUnit* obj) { return obj ? GetPool(obj->poolType) : nullptr; }

SimplePool::Pool* SimplePool::GetPool(PoolType type) {
    auto& pools = S().poolInstance;
    auto it = pools.find(type);
    return it == pools.end() ? nullptr : it->second.get();
}

GameUnit* SimplePool::GetPrefabByType(PoolType poolType) {
    // HasPrefab has just found the key, so the index operator cannot insert an empty entry.
    if (HasPrefab(poolType)) return S().poolTypes[poolType].get();
    vl::LogErrorFormat("[SimplePool] Prefab for PoolType {} not found. Please preload it via PoolControler.",
                       MainGame::EnumName(poolType));
    return nullptr;
}

void SimplePool::RegisterPrefab(PoolType type, GameUnit* prefab) {
    // A template destroyed since it was registered counts as none, so a later scene can register again.
    if (!HasPrefab(type) && Live(prefab)) S().poolTypes[type] = prefab;
}

bool SimplePool::HasPrefab(PoolType type) {
    auto& types = S().poolTypes;
    auto it = types.find(type);
    return it != types.end() && Live(it->second.get());
}

GameUnit* SimplePool::Spawn(GameUnit* prefab) {
    if (!Live(prefab)) {
        vl::LogError("[SimplePool] Spawn: the template is empty.");
        return nullptr;
    }
    // On first use Preload leaves one unit queued, and the Spawn below takes it. Either way the
    // type has a pool by then, so GetPool is not null.
    if (!IsHasPool(prefab)) {
        vl::GameObject* subRoot = vl::GameObject::Create(prefab->gameObject()->name(), Root());
        Preload(prefab, 1, subRoot->transform(), true);
    }
    return GetPool(prefab)->Spawn();
}

GameUnit* SimplePool::Spawn(GameUnit* prefab, const vl::Vector3& position, const vl::Quaternion& rotation) {
    GameUnit* unit = Spawn(prefab);
    if (unit) unit->TF()->SetPositionAndRotation(position, rotation);
    return unit;
}

GameUnit* SimplePool::SpawnUnder(GameUnit* prefab, const vl::Vector3& localPoint,
                                 const vl::Quaternion& localRot, vl::Transform* parent) {
    GameUnit* unit = Spawn(prefab);
    if (!unit) return nullptr;
    vl::Transform* tf = unit->TF();
    // The parent is set first because the local pose and scale are relative to it.
    tf->SetParent(parent);
    tf->SetLocalPositionAndRotation(localPoint, localRot);
    tf->set_localScale(vl::Vector3(1.f, 1.f, 1.f));
    S().memberInParent.insert(unit->GetInstanceID());
    return unit;
}

void SimplePool::ReportNotA(GameUnit* unit, const std::string& type) {
    vl::LogErrorFormat("[SimplePool] {} of PoolType {} is not a {}; it goes back to its pool.",
                       unit->gameObject()->name(), MainGame::EnumName(unit->poolType), type);
    Despawn(unit);
}

void SimplePool::Despawn(GameUnit* obj) {
    // Tests the object's own flag, so a unit that is only hidden by an inactive parent can still
    // be returned. One switched off directly is ignored here and stays tracked until its pool is
    // collected.
    if (!Live(obj) || !obj->gameObject()->activeSelf()) return;
    if (Pool* pool = GetPool(obj)) {
        pool->Despawn(obj);
    } else {
        vl::Objects::Destroy(obj->gameObject());
    }
}

void SimplePool::Release(const GameUnit* obj) {
    if (Pool* pool = GetPool(obj)) pool->Release();
}

void SimplePool::Release(PoolType poolType) {
    if (Pool* pool = GetPool(poolType)) pool->Release();
}

void SimplePool::ReleaseAll() {
    for (auto& [type, pool] : S().poolInstance) pool->Release();
}

void SimplePool::Collect(const GameUnit* obj) {
    if (obj) Collect(obj->poolType);
}

void SimplePool::Collect(PoolType poolType) {
    Pool* pool = GetPool(poolType);
    if (pool && pool->IsCollect()) pool->Collect();
}

void SimplePool::CollectAll() {
    for (auto& [type, pool] : S().poolInstance) {
        if (pool->IsCollect()) pool->Collect();
    }
}

std::vector<GameUnit*> SimplePool::GetAllUnitIsActive(const GameUnit* obj) {
    return obj ? GetAllUnitIsActive(obj->poolType) : std::vector<GameUnit*>{};
}

std::vector<GameUnit*> SimplePool::GetAllUnitIsActive(PoolType poolType) {
    Pool* pool = GetPool(poolType);
    return pool ? pool->Active() : std::vector<GameUnit*>{};
}

bool SimplePool::IsMemberInParent(const GameUnit* obj) {
    return obj && S().memberInParent.count(obj->GetInstanceID()) > 0;
}

// Destroys the Pool objects, so pointers obtained from GetPool must not be kept across it. A unit
// that outlives the call has no pool until its type gets a new one, and despawning it before then
// destroys it.
void SimplePool::Clear() {
    State& s = S();
    s.poolTypes.clear();
    s.poolInstance.clear();
    s.memberInParent.clear();
    s.root.reset();
}
