/*
 * Builds event names from progress and navigation calls and sends them through the interface's
 * slot, which a static initializer fills. Numbers such as map, world or checkpoint are formatted
 * into the name, so each combination becomes its own event. Send goes to analytics; Attribution is
 * used only by WorldCheckPoint and WinLevel. Two numbering styles live side by side: LevelNumber
 * flattens world and checkpoint into one padded number, while other methods write the raw values.
 */
#include "game/services/tracking/GameTrackingService.h"

#include <memory>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "game/services/tracking/IMMPService.h"

namespace MainGame::Services::Tracking {

namespace {

// In place before any service starts: the boot sequence and the screens report through the slot.
const bool kInstalled = [] {
    GameTrackingService::Install();
    return true;
}();

void Send(std::string_view name) {
    if (Interfaces::IAnalyticsService* analytics = Interfaces::IAnalyticsService::instance.get())
        analytics->LogEvent(name);
}

void Attribution(std::string_view name) {
    if (Interfaces::IMMPService* mmp = Interfaces::IMMPService::instance.get()) mmp->LogEvent(name);
}

}  // namespace

void GameTrackingService::Install() {
    (void)kInstalled;
    if (!Instance) Instance = std::make_shared<GameTrackingService>();
}

// Flattens world and checkpoint into one running number. With indexes from 0, world 2 covers 63 to
// 117 for indexes 0 to 54, and index 55 would give 118, the same number as world 3's first. A
// world that grows past its range therefore needs new offsets.
int GameTrackingService::LevelNumber(int worldId, int checkPointIndex) {
    switch (worldId) {
        case 3:
            return checkPointIndex + 118;
        case 2:
            return checkPointIndex + 63;
        default:
            return checkPointIndex + 1;
    }
}

void GameTrackingService::LoadingStart() { Send("loading_start"); }
void GameTrackingService::LoadingEnd(float /*loadingTime*/) { Send("loading_end"); }

void GameTrackingService::LobbyStart() {
    vl::Log("lobby_enter");
    Send("lobby_enter");
}

void GameTrackingService::SelectMapEnter() { Send("select_level_enter"); }
void GameTrackingService::NewMapEnter(int mapIndex) { Send(vl::Format("new_level_selected_{0}", mapIndex)); }
void GameTrackingService::GateMapEnter(int mapIndex) { Send(vl::Format("enter_gate_{0}", mapIndex)); }
void GameTrackingService::LoadMapEnter(int mapIndex) {
    Send(vl::Format("load_level_selected_{0}", mapIndex));
}
void GameTrackingService::SelectMapClose() { Send("select_level_close"); }
void GameTrackingService::NoInternet() { Send("no_internet"); }
void GameTrackingService::HaveInternet() { Send("reconnect_internet"); }
void GameTrackingService::SelectLevelMapIndex(int mapIndex) {
    Send(vl::Format("select_level_{0}", mapIndex));
}
void GameTrackingService::ShopEnter() { Send("shop_enter"); }
void GameTrackingService::ShopClose() { Send("shop_close"); }

void GameTrackingService::BuyItem(const std::string& itemId) {
    // The check guards the log line alone; Send is still called with an empty id.
    if (!itemId.empty()) vl::Log(itemId);
    Send(itemId);
}

void GameTrackingService::SpinEnter() { Send("spin_enter"); }
void GameTrackingService::CloseSpin() { Send("spin_close"); }
void GameTrackingService::DailyRewardEnter() { Send("daily_reward_enter"); }
void GameTrackingService::DailyRewardClose() { Send("daily_reward_close"); }
void GameTrackingService::EnterRank() { Send("rank_enter"); }
void GameTrackingService::CloseRank() { Send("rank_close"); }

void GameTrackingService::WorldCheckPoint(int worldId, int checkPointIndex) {
    Send(vl::Format("world_checkpoint_{0}_{1}", worldId, checkPointIndex));
    // World 2, checkpoint 4 gives 4 + 63 = 67, so attribution gets "completed_level_067" while
    // analytics gets the raw pair, "world_checkpoint_2_4".
    Attribution(vl::Format("completed_level_{0:000}", LevelNumber(worldId, checkPointIndex)));
}

void GameTrackingService::WorldCompleted(int worldId) { Send(vl::Format("win_level_{0:000}", worldId)); }

// The name puts world and checkpoint before the coordinates, unlike the parameter order: (5, 9, 2,
// 4) gives "dead_point_2_4_5_9".
void GameTrackingService::DeadPoint(int x, int z, int worldId, int checkPointIndex) {
    Send(vl::Format("dead_point_{0}_{1}_{2}_{3}", worldId, checkPointIndex, x, z));
}

void GameTrackingService::InGameEnter(int worldId) {
    // Zero and negative ids send nothing. The world id itself is the number here, without
    // LevelNumber.
    if (worldId > 0) Send(vl::Format("start_level_{0:000}", worldId));
}

void GameTrackingService::InCheckpointEnter(int worldId, int checkPointIndex) {
    // The log shows the raw pair, the event the flattened number: world 3, checkpoint 0 logs
    // "start_level_3_0" and sends "start_level_118".
    vl::Log(vl::Format("start_level_{0}_{1}", worldId, checkPointIndex));
    Send(vl::Format("start_level_{0:000}", LevelNumber(worldId, checkPointIndex)));
}

void GameTrackingService::StartLevel(int index) {
    // Not padded, so index 7 gives "start_level_7", a different event from the padded
    // "start_level_007".
    const std::string name = vl::Format("start_level_{0}", index);
    vl::Log(name);
    Send(name);
}

void GameTrackingService::WinLevel(int index) {
    Send(vl::Format("win_level_{0}", index));
    Attribution(vl::Format("completed_level_{0}", index));
}

void GameTrackingService::RetryLevel(int worldId, int checkPointIndex) {
    Send(vl::Format("retry_point_{0}_{1}", worldId, checkPointIndex));
}

void GameTrackingService::SkipLevel(int worldId, int checkPointIndex) {
    Send(vl::Format("skip_world{0}_checkpoint{1}", worldId, checkPointIndex));
}

void GameTrackingService::LoseLevel(int index) { Send(vl::Format("lose_lv_{0}", index)); }

// The action comes first in the name although it is the second parameter.
void GameTrackingService::ActionRewardpack(const std::string& location, const std::string& action) {
    Send("reward_" + action + "_" + location);
}

void GameTrackingService::CheckPointReward(const std::string& action, const std::string& type) {
    // The parentheses are needed: + binds tighter than == and ?:, so without them the whole joined
    // text would be compared with "Balo".
    Send("reward_" + action + "_checkpoint_" + (type == "Balo" ? std::string("Wing") : type));
}

}  // namespace MainGame::Services::Tracking
