/*
 * Takes the character through three phases kept in two flags: the entry clip plays with no
 * movement, then the stick drives the mover, then the stand-up clip ends the ability. The ceiling
 * test can start a crawl without a request and can also refuse a request to stand. The capsule
 * shrinks at the start and is restored only in OnStopAbility, so it stays low through the
 * stand-up.
 */
#include "game/character/abilities/Crawl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "game/character/abilities/Crouch.h"
#include "game/character/movers/ICapsule.h"
#include "game/character/movers/IMover.h"

namespace Tarvick::Abilities {

VL_COMPONENT(Crawl, fields.Base<AbstractAbility>()
                        .Add("crawlSpeed", &Crawl::crawlSpeed)
                        .Add("capsuleHeightOnCrawl", &Crawl::capsuleHeightOnCrawl)
                        .Add("obstaclesMask", &Crawl::obstaclesMask)
                        .Add("MaxHeightToStartCrawl", &Crawl::MaxHeightToStartCrawl)
                        .Add("startCrawlAnimationState", &Crawl::startCrawlAnimationState)
                        .Add("stopCrawlAnimationState", &Crawl::stopCrawlAnimationState));

void Crawl::Awake() {
    _mover = GetComponent<Components::IMover>();
    _capsule = GetComponent<Components::ICapsule>();
    if (_capsule) _defaultCapsuleRadius = _capsule->GetCapsuleRadius();
}

bool Crawl::ForcedCrawl() const {
    // With the defaults a contact 0.9 m above the feet forces the crawl, while one at 0.4 m, below
    // the 0.5 m capsule top, does not.
    return CeilingAbove(transform()->position(), _defaultCapsuleRadius, MaxHeightToStartCrawl, obstaclesMask,
                        capsuleHeightOnCrawl);
}

bool Crawl::ReadyToRun() {
    return _mover && _action && _mover->IsGrounded() && (_action->crawl || ForcedCrawl());
}

void Crawl::OnStartAbility() {
    if (_mover) _mover->StopMovement();
    _startingCrawl = true;
    _stoppingCrawl = false;
    SetAnimationState(startCrawlAnimationState, 0.1f);
    if (_capsule) _capsule->SetCapsuleSize(capsuleHeightOnCrawl, _defaultCapsuleRadius);
}

void Crawl::UpdateAbility() {
    if (!_mover || !_action) return;
    vl::Animator* animator = _animator;
    if (_startingCrawl) {
        // The entry clip plays out in place; without an animator there is nothing to wait for.
        if (!animator || !animator->HasState(0, startCrawlAnimationState)) {
            _startingCrawl = false;
        } else if (!animator->IsInTransition(0) &&
                   !animator->GetCurrentAnimatorStateInfo(0).IsName(startCrawlAnimationState)) {
            // Needs the transition test: during the cross-fade in, the current state can still be
            // the old one, which would pass for a finished entry.
            _startingCrawl = false;
        }
        return;
    }
    if (!_stoppingCrawl) {
        _mover->Move(_action->move, crawlSpeed, true);
        // A request refused by the ceiling is not stored, so it must be present again once there
        // is room.
        if (_action->crawl && !ForcedCrawl()) {
            SetAnimationState(stopCrawlAnimationState, 0.1f);
            _stoppingCrawl = true;
            // Cancels the Move made above, since the stand-up phase sends no more.
            _mover->StopMovement();
        }
        return;
    }
    if (!animator || !animator->HasState(0, stopCrawlAnimationState)) {
        StopAbility();
        return;
    }
    if (!animator->IsInTransition(0) &&
        AnimationProgress(animator->GetCurrentAnimatorStateInfo(0)) >= kStandUpEnd)
        StopAbility();
}

void Crawl::OnStopAbility() {
    if (_capsule) _capsule->ResetCapsuleSize();
    _startingCrawl = false;
    _stoppingCrawl = false;
}

}  // namespace Tarvick::Abilities
