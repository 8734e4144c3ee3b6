/*
 * Turns the engine's trigger and collision callbacks into one list of target colliders plus enter
 * and exit events. Both kinds of contact meet in Arrive and Depart. The layer and tag filter is
 * applied on arrival only; a departure depends on membership alone, so a collider whose layer or
 * tag changes during contact still leaves with its event.
 */
#include "game/foundation/tools/Sensor_Collider.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"

VL_COMPONENT(Sensor_Collider, fields.Add("layerTarget", &Sensor_Collider::layerTarget)
                                  .Add("tagTarget", &Sensor_Collider::tagTarget));

namespace {

// The object a contact reports: the other body's, else the other collider's.
vl::GameObject* BodyObject(const vl::Collision& c) {
    if (c.transform) return c.transform->gameObject();
    return c.gameObject;
}

}  // namespace

bool Sensor_Collider::IsTarget(const vl::Collider* col) const {
    if (!col) return false;
    if (layerTarget.Contains(col->gameObject()->layer())) return true;
    // An empty tagTarget means no tag filter, so the tag is compared only when one is set.
    return !tagTarget.empty() && col->CompareTag(tagTarget);
}

std::vector<vl::GameObject*> Sensor_Collider::GetAllGameObjects() const {
    std::vector<vl::GameObject*> out;
    out.reserve(_collidingObjects.size());
    for (const auto& entry : _collidingObjects) {
        // A collider may be destroyed while its entry is still listed, so each entry is checked
        // before its object is read.
        if (vl::Collider* col = entry.get(); vl::IsAlive(col)) out.push_back(col->gameObject());
    }
    return out;
}

void Sensor_Collider::RemoveTarget(vl::GameObject* obj) {
    if (!obj) return;
    std::erase_if(_collidingObjects, [](const auto& entry) { return !vl::IsAlive(entry.get()); });
}

bool Sensor_Collider::Contains(const vl::Collider* col) const {
    // Destroyed entries match nothing, so a new collider at a reused address is never taken for one.
    return col && std::any_of(_collidingObjects.begin(), _collidingObjects.end(),
                              [col](const auto& entry) { return entry.get() == col; });
}

bool Sensor_Collider::Remove(const vl::Collider* col) {
    if (!col) return false;
    auto it = std::find_if(_collidingObjects.begin(), _collidingObjects.end(),
                           [col](const auto& entry) { return entry.get() == col; });
    if (it == _collidingObjects.end()) return false;
    _collidingObjects.erase(it);
    return true;
}

void Sensor_Collider::OnEnable() { _collidingObjects.clear(); }

void Sensor_Collider::Arrive(vl::Collider* other, vl::GameObject* otherObject) {
    if (!IsTarget(other)) return;
    // The collider is listed before the event, so a listener that reads the list finds it. A
    // repeated arrival adds no second entry but still raises the event.
    if (!Contains(other)) _collidingObjects.emplace_back(other);
    OnObjectEnter.Invoke(otherObject);
}

void Sensor_Collider::Depart(vl::Collider* other, vl::GameObject* otherObject) {
    // Removal comes first and decides the event: a collider that was filtered out, already taken
    // out through Remove, or cleared by OnEnable departs silently.
    if (!Remove(other)) return;
    OnObjectExit.Invoke(otherObject);
}

void Sensor_Collider::OnTriggerEnter(vl::Collider* other) {
    // The null check belongs here because the object is read from the collider before Arrive can
    // test it.
    if (other) Arrive(other, other->gameObject());
}

void Sensor_Collider::OnTriggerExit(vl::Collider* other) {
    if (other) Depart(other, other->gameObject());
}

void Sensor_Collider::OnCollisionEnter(const vl::Collision& collision) {
    Arrive(collision.collider, BodyObject(collision));
}

void Sensor_Collider::OnCollisionExit(const vl::Collision& collision) {
    Depart(collision.collider, BodyObject(collision));
}
