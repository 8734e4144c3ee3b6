/*
 * Maps world heights onto the range from start point to goal and shows them: the lava as the
 * slider's value, the player and the goal as icons on the track. Update fills empty references and
 * refreshes the range first, because the bar and both icons go through Fraction, which reads minY
 * and maxY. UpdateEffects comes last and turns the player's distance to the lava into the icon's
 * shake and the overlay's input. shakeTween carries over between frames: while it is set, no
 * second shake starts.
 */
#include "game/ui/hud/HeightProgressUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/foundation/ports/IHeatScreenEffect.h"

namespace MainGame::UI {

VL_COMPONENT(HeightProgressUI, fields.Add("progress", &HeightProgressUI::progress)
                                   .Add("charIcon", &HeightProgressUI::charIcon)
                                   .Add("goalIcon", &HeightProgressUI::goalIcon)
                                   .Add("iconSpr", &HeightProgressUI::iconSpr)
                                   .Add("heatScreenEffect", &HeightProgressUI::heatScreenEffect)
                                   .Add("trackRect", &HeightProgressUI::trackRect)
                                   .Add("player", &HeightProgressUI::player)
                                   .Add("lava", &HeightProgressUI::lava)
                                   .Add("goal", &HeightProgressUI::goal)
                                   .Add("startPoint", &HeightProgressUI::startPoint)
                                   .Add("minY", &HeightProgressUI::minY)
                                   .Add("maxY", &HeightProgressUI::maxY));

namespace {

constexpr float kShakeSeconds = 0.2f;
constexpr float kShakeStrength = 10.f;  // anchored units at full danger
constexpr int kShakeVibrato = 20;
constexpr float kShakeRandomness = 90.f;

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// A filled slot is left alone, so editor-set references win and the scene search ends once the
// object is found.
void FindByName(vl::Ref<vl::Transform>& slot, const char* name) {
    if (slot) return;
    if (vl::GameObject* go = vl::GameObject::Find(name)) slot = go->transform();
}

}  // namespace

void HeightProgressUI::FindReferences(const char* startName) {
    if (!player) {
        if (vl::GameObject* go = vl::GameObject::FindWithTag("Player")) player = go->transform();
    }
    FindByName(lava, "LavaRising");
    FindByName(goal, "GoalLava");
    FindByName(startPoint, startName);
}

// Runs every frame, so the range follows a start point or goal that moves; a bound whose object is
// not found keeps its value.
void HeightProgressUI::RefreshRange() {
    if (vl::Transform* start = startPoint.get()) minY = start->position().y;
    if (vl::Transform* end = goal.get()) maxY = end->position().y;
}

float HeightProgressUI::Fraction(float worldY) const {
    // An empty range would divide by zero. With minY 10 and maxY 50, a height of 20 gives 10 / 40
    // = 0.25, and 70 is clamped to 1.
    if (minY == maxY) return 0.f;
    return Clamp01((worldY - minY) / (maxY - minY));
}

void HeightProgressUI::Start() {
    FindReferences("StartLava");
    RefreshRange();
    if (!trackRect && progress) {
        vl::Slider* bar = progress.get();
        vl::RectTransform* track = nullptr;
        // The fill's parent is the fill area, which spans the bar's track.
        if (vl::RectTransform* fill = bar->fillRect.get())
            track = dynamic_cast<vl::RectTransform*>(fill->parent());
        if (!track) track = dynamic_cast<vl::RectTransform*>(bar->transform());
        trackRect = track;
        vl::LogWarningFormat(this, "[HeightProgressUI] trackRect not assigned - auto assigned to {}",
                             track ? track->gameObject()->name() : std::string("null"));
    }
    // MoveIcon computes anchored positions from the track's rect, which fit only icons parented to
    // it.
    if (vl::RectTransform* track = trackRect.get()) {
        if (vl::Image* icon = goalIcon.get()) icon->transform()->SetParent(track, false);
        if (vl::Image* icon = charIcon.get()) icon->transform()->SetParent(track, false);
    }
}

void HeightProgressUI::Update() {
    FindReferences("StartPoint");
    RefreshRange();
    vl::Transform* lavaTransform = lava.get();
    if (!lavaTransform) return;
    if (vl::Slider* bar = progress.get()) bar->set_value(Fraction(lavaTransform->position().y));
    MoveIcon(charIcon.get(), player.get());
    MoveIcon(goalIcon.get(), goal.get());
    UpdateEffects();
}

void HeightProgressUI::OnDestroy() { shakeTween.Kill(); }

void HeightProgressUI::MoveIcon(vl::Image* icon, vl::Transform* target) {
    vl::RectTransform* track = trackRect.get();
    if (!icon || !track || !target) return;
    auto* rect = dynamic_cast<vl::RectTransform*>(icon->transform());
    if (!rect) return;
    const vl::Rect span = track->rect();
    // Fraction 0 is the track's lower edge and 1 its upper: on a track from -200 to 200, 0.25
    // gives -100.
    const float goalY = span.yMin() + Fraction(target->position().y) * span.height;
    vl::Vector2 pos = rect->anchoredPosition();
    // The share of the gap closed grows with the frame time: 12 * 1/60 s = 0.2. It is clamped
    // because a frame longer than 1/12 s would otherwise carry the icon past its goal.
    pos.y += (goalY - pos.y) * Clamp01(kIconFollowRate * vl::Time::deltaTime());
    rect->set_anchoredPosition(pos);
}

void HeightProgressUI::UpdateEffects() {
    vl::Image* icon = charIcon.get();
    vl::Transform* playerTransform = player.get();
    vl::Transform* lavaTransform = lava.get();
    if (!icon || !playerTransform || !lavaTransform) return;
    const float distance = std::abs(playerTransform->position().y - lavaTransform->position().y);
    // At 3 m this is 1 - 3/15 = 0.8, for a shake strength of 8; the threshold of 0.05 lies at
    // about 14.25 m.
    const float danger = Clamp01(1.f - distance / kDangerDistance);
    auto* rect = dynamic_cast<vl::RectTransform*>(icon->transform());
    if (danger > kShakeThreshold && !shakeTween && rect) {
        const float strength = kShakeStrength * danger;
        vl::Ref<HeightProgressUI> self(this);
        shakeTween = vl::DOShakeAnchorPos(rect, kShakeSeconds, {strength, strength}, kShakeVibrato,
                                          kShakeRandomness, true)
                         .OnComplete([self] {
                             // Clearing the handle lets a later frame start another shake while
                             // the danger lasts; a destroyed bar is skipped.
                             if (HeightProgressUI* bar = self.get()) bar->shakeTween = {};
                         });
    } else if (danger <= kShakeThreshold && shakeTween) {
        shakeTween.Kill();
        shakeTween = {};
        // Drops the offset the cut-off shake left behind. MoveIcon changes only y, so a leftover x
        // would stay; y eases back over the next frames.
        if (rect) rect->set_anchoredPosition(vl::Vector2::zero);
    }
    if (IHeatScreenEffect* heat = heatScreenEffect.get()) heat->UpdateEffect(distance);
}

}  // namespace MainGame::UI
