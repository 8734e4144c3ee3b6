/*
 * Gives the physics tests a clean engine, short builders for colliders and a text log of
 * callbacks. Recorder components append lines to one shared Journal while Steps advances the
 * engine, and Count or a direct comparison reads them afterwards. PhysicsTest resets the engine
 * and empties the journal around each test, so a derived fixture has to call its SetUp before
 * building objects and its TearDown last.
 */
#pragma once
// A fresh engine per test, builders for the usual shapes, and a recorder of physics callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace vl::test {

// The static local of an inline function is one object for the whole program, so recorders and
// tests in different source files share the same list.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Writes "<receiver> <event> <other>" for every physics callback its object gets.
class Recorder : public Component {
public:
    void OnTriggerEnter(Collider* o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(Collider* o) override { Note("TriggerStay", o); }
    void OnTriggerExit(Collider* o) override { Note("TriggerExit", o); }
    // Contacts are copied into a vector of the recorder's own, so a test can read them after the
    // callback has returned.
    void OnCollisionEnter(const Collision& c) override {
        Note("CollisionEnter", c.collider);
        lastEnter = c;
        lastContacts.assign(c.contacts.begin(), c.contacts.end());
    }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.collider); }
    void OnControllerColliderHit(const ControllerColliderHit& h) override {
        Note("ControllerHit", h.collider);
        hits.push_back(h);
    }
    // A null collider is written as a question mark, so it shows up in the log instead of being
    // dereferenced.
    void Note(const char* what, Collider* o) {
        Journal().push_back(gameObject()->name() + " " + what + " " + (o ? o->gameObject()->name() : "?"));
    }
    Collision lastEnter;
    std::vector<ContactPoint> lastContacts;
    std::vector<ControllerColliderHit> hits;
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first so that the step length set next applies to the fresh engine.
        Engine::Reset();
        Time::set_fixedDeltaTime(0.02f);
        Journal().clear();
    }
    void TearDown() override {
        // Clearing the journal after the reset also drops lines logged while objects are being
        // torn down.
        Engine::Reset();
        Journal().clear();
    }

    static GameObject* Make(const char* name, const Vector3& pos, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(pos);
        go->set_layer(layer);
        return go;
    }
    // The object gets no Rigidbody, so the collider is static unless the test adds one.
    static BoxCollider* Box(const char* name, const Vector3& pos, const Vector3& size, bool trigger = false,
                            int layer = 0) {
        GameObject* go = Make(name, pos, layer);
        auto* b = go->AddComponent<BoxCollider>();
        b->set_size(size);
        b->set_isTrigger(trigger);
        return b;
    }
    static SphereCollider* Sphere(const char* name, const Vector3& pos, float radius, bool trigger = false,
                                  int layer = 0) {
        GameObject* go = Make(name, pos, layer);
        auto* s = go->AddComponent<SphereCollider>();
        s->set_radius(radius);
        s->set_isTrigger(trigger);
        return s;
    }
    // One frame of one fixed step each.
    static void Steps(int n) {
        // The frame time equals the fixed step set in SetUp; the two have to change together to
        // keep one step per frame.
        for (int i = 0; i < n; ++i) Engine::Frame(0.02f);
    }
    static int Count(const std::string& line) {
        int n = 0;
        // Only whole lines match, and each match adds 1.
        for (const auto& l : Journal()) n += l == line;
        return n;
    }
};

}  // namespace vl::test
