// The bundled assets' boot scene, with every game library linked as the runner links them: its services
// start in the loader's order and nothing logs an error.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DataBoot.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/sdk/Sdk.h"
#include "engine/store/PlayerPrefs.h"
#include "game/foundation/audio/AudioService.h"
#include "game/foundation/flow/TickManager.h"
#include "game/foundation/flow/TransitionManager.h"
#include "game/foundation/ports/IGameTrackingService.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/screens/ScreenManager.h"

namespace {

// Boots only the first scene and runs no frames, so what it checks is the state right after
// loading.
TEST(BundledBoot, StartsTheServicesInListOrderAndHoldsATickManagerAndTheToast) {
    // A failed ASSERT leaves a test before its closing cleanup, so each test begins with a reset
    // of its own.
    vl::Engine::Reset();
    vl::PlayerPrefs::OpenTemporary();
    {
        // Capturing starts before the boot so that errors logged while loading count, and the
        // inner scope ends it before the engine is reset.
        vl::LogCapture log;
        std::string error;
        ASSERT_TRUE(vl::DataBoot(VAULTLINE_ASSETS_DIR, "", error)) << error;
        EXPECT_FALSE(log.Contains(vl::LogLevel::Error, "")) << "the boot scene starts cleanly";
        auto* transition = TransitionManager::InstancePrivate.get();
        auto* audio = MainGame::Services::AudioService::InstancePrivate.get();
        // Both pointers are dereferenced below, so a missing service has to stop the test here.
        ASSERT_TRUE(transition && audio);
        // Instance ids serve as the record of creation order: the lower id was created first.
        EXPECT_LT(transition->GetInstanceID(), audio->GetInstanceID()) << "created in list order";
        EXPECT_TRUE(audio->bgMusic->isPlaying());
        EXPECT_TRUE(TickManager::Instance);
        EXPECT_NE(vl::GameObject::Find("Toast"), nullptr) << "the boot scene places the toast";
    }
    vl::Engine::Reset();
    vl::PlayerPrefs::Close();
    vl::Resources::ClearCache();
}

// Runs the same boot on into the lobby, checking the active scene, its screen and the log along
// the way.
TEST(BundledBoot, GoesOnToTheLobbyAtBuildIndexOneAndShowsTheLobbyScreen) {
    vl::Engine::Reset();
    vl::PlayerPrefs::OpenTemporary();
    {
        vl::LogCapture log;
        std::string error;
        ASSERT_TRUE(vl::LoadSdkDefaults(VAULTLINE_ASSETS_DIR, error)) << error;  // as the runner does
        ASSERT_TRUE(vl::DataBoot(VAULTLINE_ASSETS_DIR, "", error)) << error;
        // 180 frames of 1/60 s give the boot scene 3 s of engine time to reach the lobby; a slower
        // boot would fail the scene checks below.
        for (int i = 0; i < 3 * 60; ++i) vl::Engine::Frame(1.f / 60.f);
        const vl::Scene* scene = vl::SceneManager::GetActiveScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->name(), "Lobby");
        EXPECT_EQ(scene->buildIndex(), 1);
        ScreenMgr::ScreenManager* screens = ScreenMgr::ScreenManager::Instance.get();
        ASSERT_NE(screens, nullptr) << "the lobby's UI root";
        EXPECT_TRUE(screens->IsShowingScreen<MainGame::UI::LobbyScreen>());
        EXPECT_FALSE(log.Contains(vl::LogLevel::Error, "")) << "the way to the lobby is clean";
    }
    // The engine is reset first, so the scene's objects are gone before the preferences close and
    // the resource cache is emptied.
    vl::Engine::Reset();
    vl::PlayerPrefs::Close();
    vl::Resources::ClearCache();
}

}  // namespace
