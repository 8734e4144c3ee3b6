// Animation assets: the same bytes read as a clip, a controller and an avatar. Each is refused with an
// error or read; a controller that reads is run on an animator for a few frames, so a state too fast
// or a clip too short shows up as a hang here rather than in a level.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vl::fuzz::Quiet();
    // Clips named by path resolve against an empty folder: only inline clips exist.
    static const vl::fuzz::ScratchDir root;
    static const bool rooted = [] {
        vl::AnimationAssets::SetRoot(root.path().string());
        return true;
    }();
    (void)rooted;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    (void)vl::AnimationAssets::ParseClip(text, "Fuzz/Clip.json", &error);
    (void)vl::AnimationAssets::ParseAvatar(text, "Fuzz/Avatar.json", &error);
    if (auto controller = vl::AnimationAssets::ParseController(text, "Fuzz/Controller.json", &error)) {
        vl::GameObject* go = vl::GameObject::Create("Fuzzed");
        go->AddComponent<vl::Animator>()->set_runtimeAnimatorController(std::move(controller));
        vl::Engine::RunFrames(6, 1.f / 60.f);
    }
    vl::AnimationAssets::ClearCache();
    vl::Engine::Reset();
    return 0;
}
