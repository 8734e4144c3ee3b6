#pragma once
// Crawl: down on hands and knees with the lowest capsule. A crawl request starts it (the entry clip plays
// before the character moves) and a second request stands it up again, unless a ceiling too low to
// stand under keeps it down; such a ceiling also starts it by itself.
#include <string>

#include "engine/core/Layers.h"
#include "engine/data/ComponentRegistry.h"
#include "game/character/abilities/AbstractAbility.h"

namespace Tarvick::Components {
class IMover;
class ICapsule;
}  // namespace Tarvick::Components

namespace Tarvick::Abilities {

class Crawl : public AbstractAbility {
public:
    // The stand-up ends the ability at this much of the "Crawl to Stand" clip.
    static constexpr float kStandUpEnd = 0.85f;

    void Awake() override;

    bool ReadyToRun() override;
    void OnStartAbility() override;
    void UpdateAbility() override;
    void OnStopAbility() override;

    // A ceiling within reach over the crawling capsule keeps the character crawling.
    bool ForcedCrawl() const;
    bool StartingCrawl() const { return _startingCrawl; }
    bool StoppingCrawl() const { return _stoppingCrawl; }

    // Editor-set.
    float crawlSpeed = 2.f;               // m/s
    float capsuleHeightOnCrawl = 0.5f;    // metres
    vl::LayerMask obstaclesMask;          // what counts as a ceiling
    float MaxHeightToStartCrawl = 0.75f;  // metres the ceiling test reaches up
    std::string startCrawlAnimationState = "Stand to Crawl";
    std::string stopCrawlAnimationState = "Crawl to Stand";

protected:
    VL_FIELDS_ACCESS(Crawl);

    Components::IMover* _mover = nullptr;
    Components::ICapsule* _capsule = nullptr;
    bool _startingCrawl = false;
    bool _stoppingCrawl = false;
    float _defaultCapsuleRadius = 0.28f;  // metres, from the capsule when made
};

}  // namespace Tarvick::Abilities
