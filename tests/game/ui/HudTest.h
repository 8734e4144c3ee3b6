/*
 * Gives each HUD test a fresh engine and preference store, and puts recording doubles into the
 * static service slots that the widgets read. The doubles write to one shared call log, so a test
 * can check the order of calls across different services. SetUp fills the slots and TearDown
 * empties them, and a derived fixture with its own SetUp has to run the base one first. Time moves
 * only when a test steps it, in frames of 1/60 s. Widgets are built inactive, get their fields,
 * and are then activated by the test.
 */
#pragma once
// Shared fixture of the HUD tests: a clean engine, a temporary store, and doubles in the slots the HUD
// reads (game manager, run timer, audio, checkpoints) that record what they were asked, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/audio/IAudioService.h"
#include "game/foundation/flow/IGameManager.h"
#include "game/foundation/flow/ITimerManager.h"
#include "game/foundation/ports/ICheckPointManager.h"
#include "tests/support/FakeGameManager.h"

namespace hud_test {

using MainGame::Controllers::Interfaces::IGameManager;
using MainGame::Services::Interfaces::IAudioService;
using GameState = IGameManager::GameState;

using game_test::CallLog;
using game_test::FakeGameManager;

// Only pause and resume are logged; the other methods give neutral answers, so they add nothing to
// tests that compare the whole log.
class FakeTimer : public ITimerManager {
public:
    explicit FakeTimer(CallLog& log) : calls(log) {}
    CallLog& calls;
    void StartTimer() override {}
    void PauseTimer() override { calls.push_back("PauseTimer"); }
    void ResumeTimer() override { calls.push_back("ResumeTimer"); }
    void ResetTimer() override {}
    float GetTimeInSeconds() override { return 0.f; }
    std::string GetTimeFormatted() override { return "00:00:00"; }
    void SaveTime(std::int32_t) override {}
};

class FakeAudio : public IAudioService {
public:
    explicit FakeAudio(CallLog& log) : calls(log) {}
    CallLog& calls;
    // Returned by the getters and not changed by ChangedSound or ChangedMusic, so a test sets them
    // before the widget starts.
    float music = 1.f, sound = 1.f;
    void PlayMusic(MusicClipData) override {}
    void PauseMusic() override {}
    void PlayMusic() override {}
    void NextMusic() override {}
    void SetMuteMusic(bool) override {}
    void PlaySfx(SoundFXData data) override {
        // Other effects are ignored, so the log holds button clicks and no other sounds.
        if (data == SoundFXData::ClickUI) calls.push_back("Click");
    }
    void PlaySound(const vl::AudioClipRef&) override {}
    void SetMuteSfx(bool) override {}
    void StopMusic() override {}
    // std::to_string writes six decimals, so 0.75 is logged as "ChangedSound 0.750000". Expected
    // entries must be built the same way.
    void ChangedSound(float level) override { calls.push_back("ChangedSound " + std::to_string(level)); }
    void ChangedMusic(float level) override { calls.push_back("ChangedMusic " + std::to_string(level)); }
    float GetSound() override { return sound; }
    float GetMusic() override { return music; }
    void PlaySpecialMusic(std::int32_t) override {}
    void PlayMusic(std::int32_t) override {}
};

// Only the skip request is logged. The event and the list are members because their getters return
// references, which must stay valid after the call.
class FakeCheckPoints : public ICheckPointManager {
public:
    explicit FakeCheckPoints(CallLog& log) : calls(log) {}
    CallLog& calls;
    vl::Event<> reached;
    std::vector<vl::Ref<CheckPointContainer>> list;
    vl::Event<>& OnNewCheckPoint() override { return reached; }
    bool IsLastCheckpoint(CheckPoint*) override { return false; }
    bool CompareLastCheckpoint(CheckPoint*) override { return false; }
    void SetCheckPointLastIndex(CheckPoint*) override {}
    void SkipCheckPoint(std::int32_t) override {}
    void SkipAndRespawnCheckpoint(std::int32_t number) override {
        calls.push_back("SkipAndRespawnCheckpoint " + std::to_string(number));
    }
    std::int32_t GetCheckPointLastIndex() override { return 0; }
    CheckPoint* GetCheckPointLast() override { return nullptr; }
    const std::vector<vl::Ref<CheckPointContainer>>& GetCheckPointList() override { return list; }
    std::int32_t GetCheckPointIndex(CheckPoint*) override { return 0; }
    void RespawnAll() override {}
    bool GetCellIndex(vl::Vector3, std::int32_t&, std::int32_t&) override { return false; }
    std::int32_t GetTotalCheckPoints() override { return 0; }
    std::int32_t GetProcessCheckPoints() override { return -1; }
    void ShowEffectText() override {}
    void UnlockNextMap() override {}
};

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        vl::Engine::Reset();
        vl::PlayerPrefs::OpenTemporary();
        services_ = vl::GameObject::Create("Services");
        // The doubles are plain members of the fixture, not components, so each Ref is given the
        // Services object along with the pointer to the double.
        IGameManager::Instance = vl::Ref<IGameManager>(services_, &game);
        ITimerManager::Instance = vl::Ref<ITimerManager>(services_, &timer);
        IAudioService::instance = vl::Ref<IAudioService>(services_, &audio);
        ICheckPointManager::Instance = vl::Ref<ICheckPointManager>(services_, &checkpoints);
    }
    void TearDown() override {
        // The slots are static and outlive the fixture, while the doubles die with it. Emptying
        // them here keeps the next test from reaching a destroyed double.
        IGameManager::Instance.reset();
        ITimerManager::Instance.reset();
        IAudioService::instance.reset();
        ICheckPointManager::Instance.reset();
        vl::Engine::Reset();
        vl::PlayerPrefs::Close();
    }

    static constexpr float kDt = 1.f / 60.f;
    static void Frame() { vl::Engine::Frame(kDt); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Adding a half rounds to the nearest frame: 0.25 s gives 15.5, cut to 15 frames. A plain cast
    // could lose a frame when the float product falls just below a whole number.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

    // A UI object under `parent` (none: a root), inactive so fields can be set before it wakes.
    static vl::GameObject* UIObject(const std::string& name, vl::Transform* parent = nullptr) {
        vl::RectTransform* rt = vl::RectTransform::Create(name, parent);
        // Switched off before any component is added, so a component added later does not wake
        // until the caller activates the object.
        rt->gameObject()->SetActive(false);
        return rt->gameObject();
    }

    // Declared before the doubles, which hold references to it: members are built in this order
    // and destroyed in reverse, so the log outlives them.
    CallLog calls;
    FakeGameManager game{calls};
    FakeTimer timer{calls};
    FakeAudio audio{calls};
    FakeCheckPoints checkpoints{calls};

private:
    vl::GameObject* services_ = nullptr;
};

}  // namespace hud_test
