// vaultline: boots the game headless and runs its frame loop.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/vaultline/CharacterTrace.h"
#include "apps/vaultline/RunnerOptions.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/DataBoot.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Physics.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/SdkScenario.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/text/Excerpt.h"
#include "engine/ui/Screen.h"
#ifdef VAULTLINE_HAS_GAME_UI
#include "engine/core/Time.h"
#include "game/ui/screens/BaseScreen.h"
#include "game/ui/screens/ScreenManager.h"
#endif

using namespace vl;

// Exits with 2 for a bad command line, 1 when a start-up file or the boot fails, and 0 after a run
// or --help.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = runner::ParseOptions(args);
    // Errors are handled before help, so --help beside an unknown option prints to stderr and
    // returns 2.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "vaultline: %s\n%s", parsed.error.c_str(), runner::Usage().c_str());
        return 2;
    }
    const runner::Options& opt = parsed.options;
    if (opt.help) {
        std::fputs(runner::Usage().c_str(), stdout);
        return 0;
    }

    LogLevel level = LogLevel::Info;
    Logger::ParseLevel(opt.logLevel, level);
    Logger::SetStderrLevel(level);

    // Tests for presence, so a given seed of 0 is used as it is. Otherwise the upper half of the
    // tick count is folded onto the lower by XOR, since the cast keeps only 32 bits.
    Random::InitState(
        opt.seed ? *opt.seed
                 : static_cast<std::uint32_t>(Clock::UtcNow().ticks ^ (Clock::UtcNow().ticks >> 32)));
    // Has to precede the Open below, which is handed the path as it stands then.
    if (!opt.dataDir.empty()) Application::SetPersistentDataPath(opt.dataDir);
    PlayerPrefs::Open(Application::persistentDataPath());

    const std::string assetsDir = opt.assetsDir.empty() ? std::string(VAULTLINE_ASSETS_DIR) : opt.assetsDir;
    std::string error;
    // Holds error by reference, so it prints whatever the failing step stored there just before
    // the call.
    auto fail = [&error]() {
        std::fprintf(stderr, "vaultline: %s\n", error.c_str());
        return 1;
    };
    if (!LoadSdkDefaults(assetsDir, error)) return fail();
    // The emptiness test comes first, so an optional file is loaded only when its flag was given;
    // the lines below work alike.
    if (!opt.sdkFile.empty() && !LoadSdkScenario(opt.sdkFile, error)) return fail();
    if (!opt.remoteFile.empty() && !LoadRemoteValues(opt.remoteFile, error)) return fail();
    if (!opt.eventsFile.empty() && !OpenEventLog(opt.eventsFile, error)) return fail();
    if (!opt.inputFile.empty() && !LoadInputScript(opt.inputFile, error)) return fail();

    // One device: the screen the UI lays out on is the one the SDK scenario describes.
    const auto& device = Sdk::Script().device;
    Screen::SetResolution(device.screenWidth, device.screenHeight);
    Screen::set_dpi(device.dpi);

    // The physics settings record (gravity, layer matrix) is optional: without it the defaults hold.
    const std::string physicsPath = assetsDir + "/PhysicsSettings.json";
    // A file that cannot be opened is passed over, but one that opens and does not parse ends the
    // run.
    if (std::ifstream in{physicsPath}) {
        std::stringstream text;
        text << in.rdbuf();
        if (!Physics::LoadSettings(text.str(), physicsPath)) {
            error = PathExcerpt(physicsPath) + ": malformed physics settings";
            return fail();
        }
    }
    if (!DataBoot(assetsDir, opt.scene, error)) return fail();

#ifdef VAULTLINE_HAS_GAME_UI
    // Every screen shown or hidden, for a reader of the run and for the event file.
    auto reportScreen = [](const char* what, ScreenMgr::BaseScreen* screen) {
        if (!screen) return;
        const std::string name = screen->gameObject()->name();
        std::printf("screen %s %s at frame %d, t=%.2fs\n", name.c_str(), what, Time::frameCount(),
                    Time::unscaledTime());
        Sdk::WriteEvent("screen", name, {EventField{"state", std::string(what)}});
    };
    // Both subscribers hold reportScreen by reference, so it must stay in scope for as long as
    // they can be called.
    auto shown = ScreenMgr::ScreenManager::onScreenShow.Subscribe(
        [&](ScreenMgr::BaseScreen* s) { reportScreen("shown", s); });
    auto hidden = ScreenMgr::ScreenManager::onScreenHide.Subscribe(
        [&](ScreenMgr::BaseScreen* s) { reportScreen("hidden", s); });
#endif

    const float dt = static_cast<float>(opt.dt);
    // ParseOptions never yields a negative limit, so -1 cannot be mistaken for a request. A limit
    // of 0 is real and runs no frames.
    const long long frameLimit = opt.frameLimit.value_or(-1);  // -1: until the game quits

    // A copy of the name, so it can still be compared after the active scene has changed.
    std::string lastScene = Engine::ActiveScene().name();
    std::printf("scene %s (index %d) at frame 0\n", lastScene.c_str(), Engine::ActiveScene().buildIndex());

    std::vector<runner::CharacterTrace> traces;
    for (const std::string& name : opt.traces) {
        traces.emplace_back(name, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    }
    // Samples once before the first frame, so the trace opens with the state as loaded.
    for (auto& trace : traces) trace.Sample();

    // Taken after loading, so the time spent there is not made up for by rushing the first frames.
    auto start = std::chrono::steady_clock::now();
    long long frame = 0;
    // A quit request is seen only here, so the frame that makes it still gets its scene check,
    // trace and pacing.
    while ((frameLimit < 0 || frame < frameLimit) && !Application::quitRequested()) {
        Engine::Frame(dt);
        ++frame;
        const Scene& active = Engine::ActiveScene();
        // Scenes are told apart by name alone, so loading the same scene again reports nothing.
        if (active.name() != lastScene) {
            lastScene = active.name();
            Sdk::WriteEvent("scene", lastScene, {});
            std::printf("scene %s (index %d) at frame %lld, t=%.2fs\n", lastScene.c_str(),
                        active.buildIndex(), frame, Time::unscaledTime());
        }
        for (auto& trace : traces) trace.Sample();
        if (opt.realtime) {
            // Each due time is counted from the start, not from the last wake-up, so late wake-ups
            // do not add up: at 1/60, frame 60 is due 1 s after start. When the run is behind, the
            // sleep returns at once and frames catch up.
            auto due = start + std::chrono::duration<double>(static_cast<double>(frame) * opt.dt);
            std::this_thread::sleep_until(due);
        }
    }
    Application::Quit();  // flushes the store, as a phone's engine does on quit
    // Must come before the Reset below, as it reads the live objects and the active scene.
    std::printf("ran %lld frames, %.2f s of game time, %zu objects, scene %s\n", frame, Time::unscaledTime(),
                Objects::AllGameObjects(true).size(), Engine::ActiveScene().name().c_str());
    Engine::Reset();  // every object's OnDestroy runs and nothing is left behind at exit
    // Closed after the Reset, so the store is still open while the OnDestroy calls run.
    PlayerPrefs::Close();
    return 0;
}
