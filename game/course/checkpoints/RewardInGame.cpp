/*
 * Passes a coin or ticket reward to the game manager along with this object's transform; without a
 * manager it only logs a warning.
 */
#include "game/course/checkpoints/RewardInGame.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "game/foundation/flow/IGameManager.h"

using MainGame::Controllers::Interfaces::IGameManager;

VL_COMPONENT(RewardInGame, fields.Add("value", &RewardInGame::value));

void RewardInGame::AddTicket() {
    IGameManager* game = IGameManager::Instance.get();
    if (!game) {
        vl::LogWarningFormat(this, "RewardInGame: no game manager; the spin ticket is not given.");
        return;
    }
    // One ticket per call: `value` counts coins only.
    game->SaveTicketReward(1, transform());
}

void RewardInGame::AddCash() {
    IGameManager* game = IGameManager::Instance.get();
    if (!game) {
        vl::LogWarningFormat(this, "RewardInGame: no game manager; the {} coins are not given.", value);
        return;
    }
    // The game manager takes the new total, not the amount.
    game->SaveCashReward(game->GetCash() + value, transform());
}
