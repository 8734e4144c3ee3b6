/*
 * Fills a level-select entry from the data its LevelUISpawned carries, and decides on a click
 * between opening the map's start panel, offering a rewarded ad and showing the locked toast. The
 * panel belongs to the select screen, not to the entry, and StartPanel finds it through the
 * spawner. SetUpBase has to succeed before the click listener is added, because OnClick uses
 * objDetail and its data unchecked. The lock is evaluated again at the click, so progress made
 * since Start counts.
 */
#include "game/ui/lobby/MapSelected.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/ports/IToastUIScript.h"
#include "game/foundation/prefs/GamePreference.h"
#include "game/ui/lobby/ButtonLoadScene.h"
#include "game/ui/lobby/LevelUISpawned.h"
#include "game/ui/lobby/LobbyServices.h"
#include "game/ui/lobby/SelectLevelScreen.h"
#include "game/ui/screens/ChoiceLock.h"

namespace MainGame::UI {

VL_COMPONENT(MapSelected, fields.Add("indexPanel", &MapSelected::indexPanel)
                              .Add("lockGroup", &MapSelected::lockGroup)
                              .Add("selectButton", &MapSelected::selectButton)
                              .Add("indexNameMap", &MapSelected::indexNameMap)
                              .Add("imgMap", &MapSelected::imgMap)
                              .Add("background", &MapSelected::background)
                              .Add("numberPlayer", &MapSelected::numberPlayer)
                              .Add("reward", &MapSelected::reward)
                              .Add("commingsoon", &MapSelected::commingsoon)
                              .Add("objDetail", &MapSelected::objDetail));
VL_COMPONENT(MapSelectedLevelIndex, fields.Base<MapSelected>());

using Controllers::Interfaces::IGameManager;

namespace {
constexpr const char* kWho = "MapSelected";

// An unset widget is skipped without a log, unlike a missing start panel or select button, which
// are reported.
void Show(const vl::Ref<vl::GameObject>& o, bool on) {
    if (vl::GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void MapSelected::Awake() {
    // The panel is looked up when the message arrives, since indexPanel takes its value from the
    // data in SetUpBase, after Awake.
    RegisterReceiver("ClosePanel", [this](const vl::MessageArg&) { ClosePanel(StartPanel()); });
}

void MapSelected::Start() { SetUpBase(); }

// The base rule opens place 0 alone; MapSelectedLevelIndex has a wider one.
bool MapSelected::IsMapUnlocked(std::int32_t index) { return index == 0; }

void MapSelected::ClosePanel(vl::GameObject* panel) {
    if (auto* tracking = Tracking(kWho)) tracking->SelectMapEnter();
    PlayClick();
    if (panel) panel->SetActive(false);
}

// Goes from the entry to its spawner, to the SelectLevelScreen there and on to panels[indexPanel].
// A missing link or an index out of range gives null, as does an unset slot: with 5 panels, 0 to 4
// are in range, while -1 and 5 are not. Callers therefore test the result.
vl::GameObject* MapSelected::StartPanel() const {
    const LevelUISpawned* detail = objDetail.get();
    vl::GameObject* spawner = detail ? detail->objSpawner.get() : nullptr;
    const SelectLevelScreen* screen = spawner ? spawner->GetComponent<SelectLevelScreen>() : nullptr;
    if (!screen || indexPanel < 0 || indexPanel >= static_cast<int>(screen->panels.size())) return nullptr;
    return screen->panels[static_cast<std::size_t>(indexPanel)].get();
}

// True means the entry has its data and may become clickable. Missing data and a coming-soon map
// both give false, though the latter has its name and pictures filled in by then.
bool MapSelected::SetUpBase() {
    preferenceService = Scripts::GameService::Preference::GamePreference::Instance();
    if (!objDetail) objDetail = GetComponent<LevelUISpawned>();
    const LevelUISpawned* detail = objDetail.get();
    if (!detail || !detail->levelSelectUiso) {
        vl::LogErrorFormat("MapSelected {}: no entry data; the entry is left as it is", gameObject()->name());
        return false;
    }
    const LevelSelectUISO& data = *detail->levelSelectUiso;
    if (vl::Text* title = indexNameMap.get()) title->set_text(data.displayName);
    // Must be set before StartPanel is called further down, which reads it.
    indexPanel = data.indexRoot;
    if (vl::Image* picture = imgMap.get()) picture->set_sprite(data.img);
    if (vl::Image* back = background.get()) {
        back->set_sprite(data.background);
        back->color = data.color;
    }
    if (data.isCommingSoon) {
        Show(lockGroup, true);
        Show(commingsoon, true);
        Show(numberPlayer, false);
        // Clearing the listeners makes the placeholder ignore clicks, and the false result stops
        // MapSelectedLevelIndex::Start before it adds its own.
        if (vl::Button* button = selectButton.get()) button->onClick.RemoveAllListeners();
        return false;
    }
    if (vl::GameObject* panel = StartPanel()) {
        if (ButtonLoadScene* load = panel->GetComponent<ButtonLoadScene>()) {
            if (vl::Text* text = load->textMap.get())
                text->set_text("MAP " + std::to_string(detail->orderIndex));
        }
    } else {
        vl::LogWarningFormat("MapSelected {}: no start panel {} on the select screen", gameObject()->name(),
                             indexPanel);
    }
    return true;
}

// Past the SetUpBase test, objDetail and its data are known to exist, so the lines below use them
// without checks.
void MapSelectedLevelIndex::Start() {
    if (!SetUpBase()) return;
    const LevelSelectUISO& data = *objDetail->levelSelectUiso;
    const bool unlocked = IsMapUnlocked(objDetail->orderIndex);
    Show(lockGroup, !unlocked);
    if (!unlocked) Show(reward, data.isReward);
    vl::Button* button = selectButton.get();
    if (!button) {
        vl::LogErrorFormat("MapSelected {}: no select button", gameObject()->name());
        return;
    }
    // A locked entry stays clickable too, because OnClick is what offers the ad or explains the
    // lock.
    button->set_interactable(true);
    if (vl::GameObject* panel = StartPanel()) panel->SetActive(false);
    // Cleared first so that one click runs OnClick once, whatever listeners the button had before.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(this, [this] { OnClick(); });
}

// The map is open as soon as one test passes: its place, the cheat flag, its own stored unlock,
// then the player's level. With a stored level of 3, places 1 to 3 are open and place 4 needs the
// cheat or its own unlock.
bool MapSelectedLevelIndex::IsMapUnlocked(std::int32_t index) {
    if (index <= 0) return true;  // the first map, and special entries (-1)
    if (const IGameManager* game = IGameManager::Instance.get(); game && game->IsToolCheat()) return true;
    // Fetched on demand, so the check does not depend on SetUpBase having run.
    if (!preferenceService) preferenceService = Scripts::GameService::Preference::GamePreference::Instance();
    const LevelSelectUISO* data =
        objDetail && objDetail->levelSelectUiso ? objDetail->levelSelectUiso.get() : nullptr;
    if (data && preferenceService->GetUnlockMap(data->displayName)) return true;
    return preferenceService->GetLevel() >= index;
}

// Shared by the click on an open entry and by the granted reward. Showing the panel for the first
// time lets ButtonLoadScene::Start run, which starts the map at once when it has no checkpoint.
void MapSelectedLevelIndex::OpenStartPanel() {
    if (vl::GameObject* panel = StartPanel()) panel->SetActive(true);
    if (auto* tracking = Tracking(kWho)) tracking->SelectLevelMapIndex(objDetail->orderIndex);
    PlayClick();
}

void MapSelectedLevelIndex::OnClick() {
    const LevelSelectUISO& data = *objDetail->levelSelectUiso;
    if (IsMapUnlocked(objDetail->orderIndex)) {
        OpenStartPanel();
        return;
    }
    if (data.isReward) {
        IGameManager* game = Game(kWho);
        if (!game) return;
        // The reward comes back after the ad, when the list may have been rebuilt and this entry
        // destroyed, so the callback holds a Ref and tests it.
        vl::Ref<MapSelectedLevelIndex> self(this);
        game->ShowReward(
            kRewardSource,
            [self] {
                MapSelectedLevelIndex* entry = self.get();
                if (!entry) return;
                // Stored under displayName, the key IsMapUnlocked reads, so the map is open at
                // later clicks as well. Changing a map's displayName would lose unlocks already
                // earned.
                entry->preferenceService->SetUnlockMap(entry->objDetail->levelSelectUiso->displayName);
                Show(entry->lockGroup, false);
                entry->OpenStartPanel();
            },
            nullptr, BrimloLibs::ToastUI::ToastAnchor::Center, vl::Vector2(0.f, 0.f));
        return;
    }
    // Reached by a locked map that offers no reward; the entry itself stays as it is.
    if (auto* toast = BrimloLibs::ToastUI::IToastUIScript::Instance.get())
        toast->ShowToast(kLockedToast);
    else
        vl::LogWarningFormat("MapSelected: no toast; \"{}\" not shown", kLockedToast);
}

}  // namespace MainGame::UI
