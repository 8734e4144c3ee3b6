#pragma once
// A contact sensor on an object with a trigger or solid collider: it keeps the target colliders now in
// contact and reports each arrival and departure with the other object. Targets are picked by layer, or
// also by tag when one is given (the tag widens the layer filter, it never narrows it).
#include <string>
#include <vector>

#include "engine/async/Event.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

class Sensor_Collider : public vl::Component {
public:
    vl::LayerMask layerTarget;  // editor-set: colliders on these layers are targets
    std::string tagTarget;      // editor-set: when set, colliders on objects with this tag are targets too

    // The target colliders in contact, in arrival order, each once. A collider destroyed while in contact
    // stays (empty) until RemoveTarget; the bot controller also removes entries itself (Remove).
    std::vector<vl::Ref<vl::Collider>> _collidingObjects;

    // Raised with the other object: for a trigger the collider's object, for a contact the other body's.
    vl::Event<vl::GameObject*> OnObjectEnter;  // at every arrival of a target collider
    vl::Event<vl::GameObject*> OnObjectExit;   // when a collider of the set leaves

    bool IsTarget(const vl::Collider* col) const;

    // One entry per live collider of the set (an object with two colliders in contact is listed twice).
    std::vector<vl::GameObject*> GetAllGameObjects() const;
    template <class T>
    std::vector<vl::GameObject*> GetAllGameObjectsWithComponent() const {
        std::vector<vl::GameObject*> out;
        for (const auto& entry : _collidingObjects) {
            vl::Collider* col = entry.get();
            if (vl::IsAlive(col) && col->gameObject()->GetComponent<T>()) out.push_back(col->gameObject());
        }
        return out;
    }

    // With an object given, drops the destroyed colliders; the object's own colliders stay, so their
    // departure still comes when they leave.
    void RemoveTarget(vl::GameObject* obj);
    // Drops one collider without a departure event; false when it was not in the set.
    bool Remove(const vl::Collider* col);
    bool Contains(const vl::Collider* col) const;

    void OnEnable() override;  // empties the set, silently
    void OnTriggerEnter(vl::Collider* other) override;
    void OnTriggerExit(vl::Collider* other) override;
    void OnCollisionEnter(const vl::Collision& collision) override;
    void OnCollisionExit(const vl::Collision& collision) override;

private:
    void Arrive(vl::Collider* other, vl::GameObject* otherObject);
    void Depart(vl::Collider* other, vl::GameObject* otherObject);
};
