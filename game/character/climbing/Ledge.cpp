/*
 * Picks the grip point a climbing search should snap to, and applies the ledge's display and
 * rotation flags. Awake hides the renderers if asked and records the rotation that Update restores
 * each frame while alwaysKeepRotation is set. The point search is read-only and works on the
 * points' current world positions, so it also holds for a ledge that moves.
 */
#include "game/character/climbing/Ledge.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace Tarvick::Climbing {

VL_COMPONENT(Ledge, fields.Add("grabPoints", &Ledge::grabPoints)
                        .Add("canFreelyJump", &Ledge::canFreelyJump)
                        .Add("invisible", &Ledge::invisible)
                        .Add("alwaysKeepRotation", &Ledge::alwaysKeepRotation)
                        .Add("grabPointColor", &Ledge::grabPointColor)
                        .Add("arrowColor", &Ledge::arrowColor)
                        .Add("grabPointRadius", &Ledge::grabPointRadius)
                        .Add("arrowSize", &Ledge::arrowSize));

namespace {
constexpr float kZeroNormal = 1e-10f;  // squared length below which a normal counts as none
}

void Ledge::Awake() {
    if (invisible) {
        for (vl::MeshRenderer* renderer : gameObject()->GetComponentsInChildren<vl::MeshRenderer>(true))
            renderer->set_enabled(false);
    }
    // World rotation, so a turning parent carries the ledge around without tilting it when the
    // flag is set.
    _startRotation = transform()->rotation();
}

void Ledge::Update() {
    if (alwaysKeepRotation) transform()->set_rotation(_startRotation);
}

vl::Transform* Ledge::GetClosestPoint(const vl::Vector3& hitPoint) const {
    return GetClosestPoint(hitPoint, vl::Vector3::zero);
}

vl::Transform* Ledge::GetClosestPoint(const vl::Vector3& hitPoint, const vl::Vector3& normal) const {
    vl::Transform* nearest = nullptr;
    float nearestDistance = 0.f;
    for (const vl::Ref<vl::Transform>& ref : grabPoints) {
        vl::Transform* point = ref.get();
        if (!point) continue;
        const float distance = vl::Vector3::Distance(point->position(), hitPoint);
        // Strictly nearer is required, so of two points at equal distance the earlier in the list
        // wins.
        if (!nearest || distance < nearestDistance) {
            nearest = point;
            nearestDistance = distance;
        }
    }
    if (!nearest) return nullptr;
    // This must come before the refusal test below, which could otherwise drop a limit point.
    if (nearest->gameObject()->CompareTag("LedgeLimit")) return nearest;
    // Only the nearest point is judged, and a refusal does not fall back to the next one. A point
    // 0.4 away whose forward has a dot of 0.9 with the normal gives null; at 0.2 away the same
    // point is returned.
    if (nearestDistance > kSnapDistance && normal.sqrMagnitude() >= kZeroNormal &&
        vl::Vector3::Dot(normal, nearest->forward()) > kSameFacing)
        return nullptr;
    return nearest;
}

}  // namespace Tarvick::Climbing
