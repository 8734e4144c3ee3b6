#pragma once
// Test doubles for the access points the game's managers and screens call: the ad service, the UI
// manager, transitions, tracking, the checkpoint manager and the toast. Shared by every game test program;
// header-only, so a program links only the libraries whose interfaces it names.
#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/async/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/foundation/flow/ITransitionManager.h"
#include "game/foundation/ports/IAdService.h"
#include "game/foundation/ports/ICheckPointManager.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/foundation/ports/IToastUIScript.h"
#include "game/foundation/ports/IUIManager.h"

namespace game_doubles {

using BrimloLibs::ToastUI::IToastUIScript;
using BrimloLibs::ToastUI::IToastUIWithAnchor;
using BrimloLibs::ToastUI::ToastAnchor;
using MainGame::Controllers::Interfaces::IUIManager;
using MainGame::Services::AdsService::Manager::PositionADS;
using MainGame::Services::AdsService::Manager::RewardedState;
using MainGame::Services::Interfaces::IAdService;
using MainGame::Services::Interfaces::IGameTrackingService;

// Without actions the availability queries answer false, so code under test sees no ad ready. A
// plain mock also prints a warning for a call that has no expectation; NiceMock silences it and
// StrictMock turns it into a failure.
class MockAdService : public IAdService {
public:
    MOCK_METHOD(void, InitAdService, (), (override));
    MOCK_METHOD(void, LoadInters, (), (override));
    MOCK_METHOD(void, LoadReward, (), (override));
    MOCK_METHOD(void, LoadBanner, (PositionADS, vl::Color), (override));
    MOCK_METHOD(void, LoadMrec, (), (override));
    MOCK_METHOD(void, LoadCollapsible, (), (override));
    MOCK_METHOD(void, DisplayBanner, (), (override));
    MOCK_METHOD(void, HideBanner, (), (override));
    MOCK_METHOD(void, DisplayCollapsible, (), (override));
    MOCK_METHOD(void, HideCollapsible, (), (override));
    MOCK_METHOD(bool, IsMrecShowing, (), (override));
    MOCK_METHOD(PositionADS, GetCurrentMRecPosition, (), (override));
    MOCK_METHOD(void, DisplayMRec, (PositionADS), (override));
    MOCK_METHOD(void, HideMRec, (), (override));
    MOCK_METHOD(bool, IsBannerClicked, (), (override));
    MOCK_METHOD(void, ResetBannerClicked, (), (override));
    // The completion is not run unless the test supplies an action such as InvokeArgument<1>(), so
    // code waiting for the ad to end stays waiting.
    MOCK_METHOD(void, ShowInter, (const std::string&, std::function<void()>), (override));
    MOCK_METHOD(bool, IsAvailableInter, (), (override));
    MOCK_METHOD(bool, IsAvailableInterResume, (), (override));
    MOCK_METHOD(void, DontShowResumeAds, (), (override));
    MOCK_METHOD(void, ShowResumeAds, (std::function<void()>), (override));
    MOCK_METHOD(bool, IsAvailableRewarded, (), (override));
    // The callback takes a RewardedState, so the test's action chooses the outcome, for example
    // InvokeArgument<1>(state).
    MOCK_METHOD(void, ShowReward, (const std::string&, std::function<void(RewardedState)>), (override));
};

class MockUIManager : public IUIManager {
public:
    // Returns null unless the test supplies a canvas.
    MOCK_METHOD(vl::Canvas*, GetCanvas, (), (override));
    MOCK_METHOD(void, OpenGameWin, (), (override));
    MOCK_METHOD(void, OpenGameLose, (), (override));
    MOCK_METHOD(void, OpenRateDialog, (), (override));
    MOCK_METHOD(void, OpenLoadingIngameScreen, (), (override));
    MOCK_METHOD(void, HideLoadingIngameScreen, (), (override));
    MOCK_METHOD(void, OpenShopScreen, (), (override));
    MOCK_METHOD(void, OpenScreenLobby, (), (override));
    MOCK_METHOD(void, OpenInGameScreen, (), (override));
    MOCK_METHOD(void, OpenSelectLevelScreen, (), (override));
    MOCK_METHOD(void, OpenRankScreen, (), (override));
};

class MockTransitionManager : public ITransitionManager {
public:
    // The two overloads differ only in parameter type, so an expectation with a bare _ is
    // ambiguous; a typed matcher such as An<std::int32_t>() picks one.
    MOCK_METHOD(void, TransitionToScene, (const std::string&), (override));
    MOCK_METHOD(void, TransitionToScene, (std::int32_t), (override));
};

class MockTracking : public IGameTrackingService {
public:
    MOCK_METHOD(void, LoadingStart, (), (override));
    MOCK_METHOD(void, LoadingEnd, (float), (override));
    MOCK_METHOD(void, LobbyStart, (), (override));
    MOCK_METHOD(void, SelectMapEnter, (), (override));
    MOCK_METHOD(void, NewMapEnter, (int), (override));
    MOCK_METHOD(void, GateMapEnter, (int), (override));
    MOCK_METHOD(void, LoadMapEnter, (int), (override));
    MOCK_METHOD(void, SelectMapClose, (), (override));
    MOCK_METHOD(void, NoInternet, (), (override));
    MOCK_METHOD(void, HaveInternet, (), (override));
    MOCK_METHOD(void, SelectLevelMapIndex, (int), (override));
    MOCK_METHOD(void, ShopEnter, (), (override));
    MOCK_METHOD(void, ShopClose, (), (override));
    MOCK_METHOD(void, BuyItem, (const std::string&), (override));
    MOCK_METHOD(void, SpinEnter, (), (override));
    MOCK_METHOD(void, CloseSpin, (), (override));
    MOCK_METHOD(void, DailyRewardEnter, (), (override));
    MOCK_METHOD(void, DailyRewardClose, (), (override));
    MOCK_METHOD(void, EnterRank, (), (override));
    MOCK_METHOD(void, CloseRank, (), (override));
    MOCK_METHOD(void, WorldCheckPoint, (int, int), (override));
    MOCK_METHOD(void, WorldCompleted, (int), (override));
    // Arguments are matched by position and all four are ints, so giving them distinct values in a
    // test is what exposes a swapped pair.
    MOCK_METHOD(void, DeadPoint, (int, int, int, int), (override));
    MOCK_METHOD(void, InGameEnter, (int), (override));
    MOCK_METHOD(void, InCheckpointEnter, (int, int), (override));
    MOCK_METHOD(void, StartLevel, (int), (override));
    MOCK_METHOD(void, WinLevel, (int), (override));
    MOCK_METHOD(void, RetryLevel, (int, int), (override));
    MOCK_METHOD(void, SkipLevel, (int, int), (override));
    MOCK_METHOD(void, LoseLevel, (int), (override));
    MOCK_METHOD(void, ActionRewardpack, (const std::string&, const std::string&), (override));
    MOCK_METHOD(void, CheckPointReward, (const std::string&, const std::string&), (override));
};

// The saved index and the course length as the test sets them; skips are recorded (and `onSkip` called,
// so a test can see where a skip falls among other calls); the rest answers nothing.
class FakeCheckPointManager : public ICheckPointManager {
public:
    // Skipping does not move this: with lastIndex at 3, GetCheckPointLastIndex still answers 3
    // after SkipCheckPoint(1), until the test changes it.
    int lastIndex = 0;
    int total = 0;
    std::vector<std::int32_t> skips;
    std::function<void(std::int32_t)> onSkip;
    // No method of this fake raises the event; a test that needs a new checkpoint announced raises
    // it here itself.
    vl::Event<> newCheckPoint;
    std::vector<vl::Ref<CheckPointContainer>> list;

    vl::Event<>& OnNewCheckPoint() override { return newCheckPoint; }
    bool IsLastCheckpoint(CheckPoint*) override { return false; }
    bool CompareLastCheckpoint(CheckPoint*) override { return false; }
    void SetCheckPointLastIndex(CheckPoint*) override {}
    void SkipCheckPoint(std::int32_t number) override {
        // The number is stored before the hook runs, so onSkip already finds it at skips.back().
        // The hook is tested first because calling an empty std::function throws.
        skips.push_back(number);
        if (onSkip) onSkip(number);
    }
    // Leaves no trace in skips, so a test cannot see this call there.
    void SkipAndRespawnCheckpoint(std::int32_t) override {}
    std::int32_t GetCheckPointLastIndex() override { return lastIndex; }
    CheckPoint* GetCheckPointLast() override { return nullptr; }
    const std::vector<vl::Ref<CheckPointContainer>>& GetCheckPointList() override { return list; }
    std::int32_t GetCheckPointIndex(CheckPoint*) override { return 0; }
    void RespawnAll() override {}
    bool GetCellIndex(vl::Vector3, std::int32_t& x, std::int32_t& z) override {
        // Both outputs are written even though the lookup fails, so the caller reads -1 rather
        // than whatever its variables held.
        x = z = -1;
        return false;
    }
    std::int32_t GetTotalCheckPoints() override { return total; }
    // Fixed at -1 whatever lastIndex and total say.
    std::int32_t GetProcessCheckPoints() override { return -1; }
    void ShowEffectText() override {}
    void UnlockNextMap() override {}
};

// Records each message with where the toast was anchored for it.
class FakeToast : public IToastUIScript, public IToastUIWithAnchor {
public:
    // Holds copies taken when the message arrives, so anchoring the toast again later does not
    // alter earlier records.
    struct Shown {
        std::string text;
        ToastAnchor anchor;
        vl::Vector2 offset;
    };
    std::vector<Shown> shown;
    // The anchor and offset last until the next SetAnchorNoResizeByType: after TopRight with {5,
    // 5}, two messages in a row are both recorded with TopRight and {5, 5}.
    ToastAnchor anchor = ToastAnchor::Center;
    vl::Vector2 offset;
    int anchorLookups = 0;

    void ShowToast(const std::string& text) override { shown.push_back({text, anchor, offset}); }
    // The delay is dropped and the message recorded at once, so a test needs no frames to see it,
    // nor can it check the wait.
    void ShowToast(const std::string& text, float) override { ShowToast(text); }
    // The colour is dropped as well; the recorded text is the bare message with no colour tag.
    void ShowToast(const std::string& text, vl::Color) override { ShowToast(text); }
    IToastUIWithAnchor& GetOrAddAnchor() override {
        ++anchorLookups;
        // The fake is its own anchor, so what is set through the returned reference lands in the
        // fields that ShowToast copies.
        return *this;
    }
    void SetAnchorNoResizeByType(ToastAnchor a, vl::Vector2 o) override {
        anchor = a;
        offset = o;
    }
    // Changes neither anchor nor offset, so later messages keep the last placement set by type.
    void SetAnchorNoResize(vl::Vector2, vl::Vector2) override {}
};

}  // namespace game_doubles
