/*
 * Turns the index stored per scene into a checkpoint, hands it to the racers and moves it on as
 * the course is run. Initial publishes the manager and loads the stored checkpoint; a reach goes
 * through SetCheckPointLastIndex, which raises the event, stores the index, refreshes the bar and
 * then saves times by the bar's percent. Skips and loads only assign checkpoints: a racer moves
 * when it respawns. The death grid is measured afresh from the reached container at each lookup.
 */
#include "game/course/checkpoints/CheckPointManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneManager.h"
#include "game/character/health/Health.h"
#include "game/course/checkpoints/CheckPoint.h"
#include "game/course/checkpoints/CheckPointContainer.h"
#include "game/course/checkpoints/CheckPointProcessUI.h"
#include "game/course/checkpoints/CheckPointUser.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/flow/ITimerManager.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/prefs/GamePreference.h"

VL_COMPONENT(CheckPointManager, fields.Add("checkpointUsers", &CheckPointManager::checkpointUsers)
                                    .Add("checkPointList", &CheckPointManager::checkPointList)
                                    .Add("checkPointProcessUI", &CheckPointManager::checkPointProcessUI)
                                    .Add("textEffect", &CheckPointManager::textEffect)
                                    .Add("rows", &CheckPointManager::rows)
                                    .Add("columns", &CheckPointManager::columns)
                                    .Add("areaSize", &CheckPointManager::areaSize)
                                    .Add("originPoint", &CheckPointManager::originPoint));

namespace {

using MainGame::Controllers::Interfaces::IGameManager;
using MainGame::Services::Interfaces::IGameTrackingService;

// This name keys the stored index, the world id lookup and the bar's refresh, so the callers below
// all take it from here.
std::string ActiveSceneName() {
    const vl::Scene* scene = vl::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

// The progress marks, highest first: one reach may pass several.
constexpr std::int32_t kMarks[] = {100, 70, 50, 20};
// Passed to SaveTime in place of a percent; being negative, it can't collide with a mark.
constexpr std::int32_t kCurrentRun = -1;

}  // namespace

CheckPointManager::CheckPointManager()
    : preferenceService(MainGame::Scripts::GameService::Preference::GamePreference::Instance()) {}

// The racers get their checkpoint here but are not moved. One whose Start has already run stays
// where it is until its next respawn.
void CheckPointManager::Initial(CheckPointManager* instanceObject) {
    Instance = vl::Ref<ICheckPointManager>(instanceObject);
    if (IGameTrackingService* tracking = IGameTrackingService::Instance.get()) {
        tracking->InGameEnter(WorldId());
    } else {
        vl::LogWarningFormat(this, "CheckPointManager: no game tracking; the level start is not reported.");
    }
    LoadCheckPointLast();
}

// The game manager is looked up once: if it is absent now, later stage resets go unheard, though
// SkipAndRespawnCheckpoint still respawns everyone.
void CheckPointManager::Start() {
    IGameManager* game = IGameManager::Instance.get();
    if (!game) {
        vl::LogWarningFormat(
            this, "CheckPointManager: no game manager; a stage reset will not respawn the racers.");
        return;
    }
    // Kept for the scene's life: the manager and the game manager go with it.
    resetConnection = game->OnResetStageAction().Subscribe(this, [this] { RespawnAll(); });
}

// Callers don't filter the -1; it goes to the tracking service as the world id.
std::int32_t CheckPointManager::WorldId() const {
    IGameManager* game = IGameManager::Instance.get();
    if (!game) {
        vl::LogWarningFormat(this, "CheckPointManager: no game manager; the world id is -1.");
        return -1;
    }
    return game->GetSceneIndex(ActiveSceneName());
}

// Null has three causes: an index outside the list, an empty container slot, or a container
// without a checkpoint. The range test must precede the cast, since a negative index would turn
// into a huge unsigned one.
CheckPoint* CheckPointManager::CheckPointAt(std::int32_t index) const {
    if (index < 0 || index >= GetTotalCheckPointsConst()) return nullptr;
    const CheckPointContainer* container = checkPointList[static_cast<std::size_t>(index)].get();
    return container ? container->_checkPoint.get() : nullptr;
}

// Stores the index as given, without a range check; the clamp is applied on reading, in
// GetCheckPointLastIndex.
void CheckPointManager::StoreIndex(std::int32_t index) {
    preferenceService->SetCheckPointLast(ActiveSceneName(), index);
}

// Only assigns: the player moves at its next respawn. A null checkpoint is passed on too, and
// RespawnAtCheckpoint then does nothing.
void CheckPointManager::SetPlayerCheckpoint(std::int32_t index) {
    if (checkpointUsers.empty()) {
        vl::LogWarningFormat(this, "CheckPointManager: no racers; the skip moves nobody.");
        return;
    }
    if (CheckPointUser* player = checkpointUsers.front().get()) player->SetCheckpoint(CheckPointAt(index));
}

std::int32_t CheckPointManager::GetCheckPointLastIndex() {
    const std::int32_t stored = preferenceService->GetCheckPointLast(ActiveSceneName());
    const std::int32_t n = GetTotalCheckPointsConst();
    // Must come before the clamp, whose upper bound would be -1, below the lower one, which
    // std::clamp does not allow. With 12 checkpoints a stored 15 reads as 11 and a stored -3 as 0.
    if (n == 0) return 0;
    return std::clamp(stored, 0, n - 1);
}

CheckPoint* CheckPointManager::GetCheckPointLast() { return CheckPointAt(GetCheckPointLastIndex()); }

// Searches from the end, so a checkpoint listed twice gives its highest index. A null or unlisted
// one gives 0, which can't be told from the start.
std::int32_t CheckPointManager::GetCheckPointIndex(CheckPoint* checkpoint) {
    if (!checkpoint) return 0;
    for (std::int32_t i = GetTotalCheckPointsConst() - 1; i >= 0; --i) {
        if (CheckPointAt(i) == checkpoint) return i;
    }
    return 0;
}

bool CheckPointManager::IsLastCheckpoint(CheckPoint* checkpoint) {
    return GetCheckPointIndex(checkpoint) == GetCheckPointLastIndex();
}

// Strict, so the reached checkpoint itself is not progress: with index 3 stored, 5 gives true, 3
// and 2 give false. An unlisted checkpoint counts as 0 and never passes.
bool CheckPointManager::CompareLastCheckpoint(CheckPoint* checkpoint) {
    return GetCheckPointLastIndex() < GetCheckPointIndex(checkpoint);
}

void CheckPointManager::LoadCheckPointLast() {
    const std::int32_t saved = GetCheckPointLastIndex();
    CheckPoint* checkpoint = CheckPointAt(saved);
    // An empty list moves nobody: each racer keeps the checkpoint it had.
    if (checkpoint) {
        // Bots too start from the stored checkpoint here, whereas a skip changes the player's
        // alone.
        for (const vl::Ref<CheckPointUser>& entry : checkpointUsers) {
            if (CheckPointUser* user = entry.get()) user->SetCheckpoint(checkpoint);
        }
    }
    if (IGameTrackingService* tracking = IGameTrackingService::Instance.get()) {
        // Without a checkpoint the reported index is 0.
        tracking->WorldCheckPoint(WorldId(), GetCheckPointIndex(checkpoint));
    }
    if (CheckPointProcessUI* bar = checkPointProcessUI.get()) bar->ReachCheckpoint(ActiveSceneName());
}

void CheckPointManager::SetCheckPointLastIndex(CheckPoint* checkpoint) {
    // Raised before the store changes, so a listener that asks for the last index still gets the
    // previous one.
    onNewCheckPoint();
    StoreIndex(GetCheckPointIndex(checkpoint));
    // Has to stand between the store and the loop: the bar reads the stored index back, and the
    // marks below are tested against the percent it computes here.
    if (CheckPointProcessUI* bar = checkPointProcessUI.get()) bar->ReachCheckpoint(ActiveSceneName());

    const std::int32_t worldId = WorldId();
    ITimerManager* timer = ITimerManager::Instance.get();
    if (!timer) vl::LogWarningFormat(this, "CheckPointManager: no timer manager; no time is stored.");
    for (const std::int32_t mark : kMarks) {
        // With 62 checkpoints, index 11 shows 19 and saves no mark, while index 12 shows 21 and
        // saves mark 20. Marks passed earlier are saved again at each later reach. Without a bar
        // the percent is -1, so only the current run's time is saved.
        if (GetProcessCheckPoints() < mark) continue;
        if (timer) timer->SaveTime(mark);
        if (mark == 100) {
            if (IGameTrackingService* tracking = IGameTrackingService::Instance.get()) {
                tracking->WorldCompleted(worldId);
            } else {
                vl::LogWarningFormat(this,
                                     "CheckPointManager: no game tracking; the completion is not reported.");
            }
        }
    }
    if (timer) timer->SaveTime(kCurrentRun);
}

// With 10 checkpoints and index 6 stored: +2 gives the player checkpoint 8, +5 stops at 9, -2 goes
// back to 4 and stores it, -8 goes to 0 and stores that. Zero takes the last branch and assigns
// the stored checkpoint again.
void CheckPointManager::SkipCheckPoint(std::int32_t number) {
    const std::int32_t saved = GetCheckPointLastIndex();
    const std::int32_t n = GetTotalCheckPointsConst();
    if (IGameTrackingService* tracking = IGameTrackingService::Instance.get()) {
        // Reports the index held before the skip, and does so even for an empty list.
        tracking->SkipLevel(WorldId(), saved);
    } else {
        vl::LogWarningFormat(this, "CheckPointManager: no game tracking; the skip is not reported.");
    }
    if (n == 0) return;
    // A forward skip stores nothing: the index advances when that checkpoint's sensor reports the player.
    if (saved + number >= n) {
        SetPlayerCheckpoint(n - 1);
    } else if (number < 0) {
        if (saved + number < 0) {
            StoreIndex(0);
            SetPlayerCheckpoint(0);
        } else {
            // Only these two are reset; those between keep their reached state.
            const std::int32_t target = saved + number;
            ResetCheckPoint(saved);
            ResetCheckPoint(target);
            StoreIndex(target);
            SetPlayerCheckpoint(target);
        }
    } else {
        SetPlayerCheckpoint(saved + number);
    }
}

// The order matters: the skip only assigns the player's checkpoint, and the respawn then teleports
// to it. The other racers return to the checkpoints they already had.
void CheckPointManager::SkipAndRespawnCheckpoint(std::int32_t number) {
    SkipCheckPoint(number);
    RespawnAll();
}

void CheckPointManager::ResetCheckPoint(std::int32_t index) {
    if (CheckPoint* checkpoint = CheckPointAt(index)) checkpoint->Reset();
}

void CheckPointManager::RespawnAll() {
    for (const vl::Ref<CheckPointUser>& entry : checkpointUsers) {
        CheckPointUser* user = entry.get();
        if (!user) continue;
        // Reviving comes first, so the racer is placed last. The direct respawn below also covers
        // racers without a Health, which have no revive event to react to.
        if (auto* health = user->gameObject()->GetComponent<Tarvick::Components::Health>()) health->Revive();
        user->RespawnAtCheckpoint();
    }
}

// At the last checkpoint, or with an empty slot, the previous size and origin stay as they were.
void CheckPointManager::SetSizeCheckPoint() {
    const std::int32_t saved = GetCheckPointLastIndex();
    if (saved + 1 >= GetTotalCheckPointsConst()) return;
    const CheckPointContainer* here = checkPointList[static_cast<std::size_t>(saved)].get();
    const CheckPointContainer* next = checkPointList[static_cast<std::size_t>(saved + 1)].get();
    if (!here || !next) return;
    const vl::Transform* t = here->transform();
    // Only the distance along the forward axis counts: a next container 12 m ahead and 3 m to the
    // side gives 12. One that lies behind gives a negative length, which GetCellIndex refuses.
    areaSize.z = vl::Vector3::Dot(next->transform()->position() - t->position(), t->forward());
    // Half the width to the left, so the grid is centred on the container: a width of 8 puts the
    // corner 4 m to its left.
    originPoint = t->position() - t->right() * (areaSize.x / 2.f);
}

bool CheckPointManager::GetCellIndex(vl::Vector3 playerPos, std::int32_t& xIndex, std::int32_t& zIndex) {
    // Set first, so every false return leaves both indices at -1.
    xIndex = -1;
    zIndex = -1;
    SetSizeCheckPoint();
    const std::int32_t saved = GetCheckPointLastIndex();
    // Past the last checkpoint there is no next one to measure to: the grid would mix segments.
    if (saved + 1 >= GetTotalCheckPointsConst()) return false;
    const CheckPointContainer* here = checkPointList[static_cast<std::size_t>(saved)].get();
    // Guards the divisions below. The negated comparisons also turn away NaN, which `<= 0` would
    // let through.
    if (!here || rows <= 0 || columns <= 0 || !(areaSize.x > 0.f) || !(areaSize.z > 0.f)) return false;
    const vl::Transform* t = here->transform();
    const vl::Vector3 d = playerPos - originPoint;
    // Width 8 in 2 columns makes 4 m cells: a player 1 m right of the centre line is 5 m from the
    // corner, 1.25 cells, so column 1. Likewise, 7 m along a 12 m segment of 4 rows is 2.33 cells,
    // so row 2.
    const float across = vl::Vector3::Dot(d, t->right()) / (areaSize.x / static_cast<float>(columns));
    const float along = vl::Vector3::Dot(d, t->forward()) / (areaSize.z / static_cast<float>(rows));
    // NaN fails every comparison, so it would slip past the range test and reach the integer
    // casts, where it is undefined.
    if (!std::isfinite(across) || !std::isfinite(along)) return false;
    // Floor, not truncation: -0.3 must become -1 and be refused, not fall into cell 0.
    const float x = std::floor(across);
    const float z = std::floor(along);
    // The far edge is outside: exactly 8 m across gives 2, one past the last of 2 columns. Testing
    // as floats keeps oversized values away from the casts.
    if (x < 0.f || x >= static_cast<float>(columns) || z < 0.f || z >= static_cast<float>(rows)) return false;
    xIndex = static_cast<std::int32_t>(x);
    zIndex = static_cast<std::int32_t>(z);
    return true;
}

// Returns what the bar last computed, so it is only as fresh as the latest ReachCheckpoint.
std::int32_t CheckPointManager::GetProcessCheckPoints() {
    const CheckPointProcessUI* bar = checkPointProcessUI.get();
    return bar ? bar->GetProcessCheckpoint() : -1;
}

void CheckPointManager::ShowEffectText() {
    MainGame::UI::IUIEffect* effect = textEffect.get();
    if (!effect) return;
    vl::Ref<MainGame::UI::IUIEffect> held = textEffect;
    // The callback keeps the Ref and asks it again when it runs, instead of relying on the raw
    // pointer taken now.
    effect->Show([held] {
        if (MainGame::UI::IUIEffect* shown = held.get()) shown->Hide();
    });
}

void CheckPointManager::UnlockNextMap() {
    IGameManager* game = IGameManager::Instance.get();
    if (!game) {
        vl::LogWarningFormat(this, "CheckPointManager: no game manager; the next map is not unlocked.");
        return;
    }
    const std::int32_t level = game->GetSceneIndexFromOrder(ActiveSceneName());
    // The stored level only rises: with 3 stored, a 5 is saved and announced, while 3 or 2 changes
    // nothing and shows no text.
    if (preferenceService->GetLevel() < level) {
        preferenceService->SetLevel(level);
        ShowEffectText();
    }
}
