#pragma once
// CheckPoint: a marker on the course with a trigger sensor, a spawn point and red and green arrows. The
// player's first entry celebrates, gives one reward, turns it green, may unlock the next map or open the
// win screen, and stores it as the player's progress; a bot's entry only makes it that bot's respawn point.
#include <memory>

#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/foundation/ports/IShowReward.h"
#include "game/foundation/prefs/IGamePreference.h"

namespace vl {
class ParticleSystem;
class Transform;
}  // namespace vl

namespace Tarvick::Mobile {
class InputMovingZone;
}

class Sensor_Collider;
class CheckPointUser;

class CheckPoint : public vl::Component {
public:
    CheckPoint();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;  // reached or not from the stored index

    // Back to unreached: sensor on, red arrow.
    void Reset();
    // Reached: sensor off, green arrow, then the next map's decorations.
    void BeTrigged();
    // While the next map is locked: the dice, or the key with its gate once reached.
    void SetUpKeyNextMap();
    void SaveCheckpoint(CheckPointUser* user);
    void Vibrate();

    void HandleEnter(vl::GameObject* go);
    void HandleExit(vl::GameObject* go);

    // Editor-set.
    vl::Ref<Sensor_Collider> sensor;  // none: the checkpoint does nothing at all
    bool isFreeReward = false;        // the reward is the outfit popup with a free claim
    bool isSpinTicket = false;        // the fallback reward is one spin ticket instead of coins
    vl::Ref<vl::Transform> spawnPoint;
    vl::Ref<vl::GameObject> redArrow;
    vl::Ref<vl::GameObject> greenArrow;
    bool triggered = false;  // reached
    bool isFinalCheckPoint = false;
    bool isKeyUnlockMap = false;
    vl::Ref<vl::GameObject> dice;  // shown on ordinary checkpoints while the next map is locked
    vl::Ref<vl::GameObject> key;   // shown on the key checkpoint while the next map is locked
    vl::Ref<vl::GameObject> gate;  // the key checkpoint's, once reached; may be absent
    vl::Ref<MainGame::UI::IShowReward> _showReward;
    vl::Ref<vl::ParticleSystem> _particleSystem;

private:
    // The reward of a player's reach: the first of the free popup, the ad-offer popup and coins or ticket.
    void GiveReward();
    // The scene's movement zone released, so the stick is not held under the popup.
    void ReleaseStick();

    vl::Ref<Tarvick::Mobile::InputMovingZone> inputZone;
    std::shared_ptr<MainGame::Scripts::GameService::Preference::IGamePreference> preferenceService;
    vl::Connection enterConnection;
    vl::Connection exitConnection;
};
