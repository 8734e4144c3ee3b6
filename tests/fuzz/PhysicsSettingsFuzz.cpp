// Physics settings: any text is refused with an error and changes nothing, or is applied; either way a
// ball then falls for a few steps under the gravity in force without the world breaking.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vl::fuzz::Quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vl::Vector3 before = vl::Physics::gravity();
    if (!vl::Physics::LoadSettings(text, "fuzz.json"))
        vl::fuzz::Check(vl::Physics::gravity() == before, "a refused record changes nothing");
    vl::GameObject* ball = vl::GameObject::Create("Ball");
    ball->AddComponent<vl::SphereCollider>();
    ball->AddComponent<vl::Rigidbody>();
    vl::GameObject* ground = vl::GameObject::Create("Ground");
    ground->AddComponent<vl::BoxCollider>();
    ground->transform()->set_position(vl::Vector3(0, -2, 0));
    vl::Engine::RunFrames(5, 1.f / 60.f);
    vl::Engine::Reset();
    vl::Physics::ResetSettings();
    return 0;
}
