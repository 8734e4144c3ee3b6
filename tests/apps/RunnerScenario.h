#pragma once
// A run played as the runner plays it, for the scenario tables of the ad flows: a fresh engine and a
// temporary store (set up before the body, so a test can seed stored values first), the SDK defaults
// and a row's scenario loaded, the event file opened and the bundled assets booted; then timed steps over
// frames of 1/60 s, and the analytics and attribution lines of the event file compared with the row's
// expected file.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/data/DataBoot.h"
#include "engine/data/Resources.h"
#include "engine/sdk/Sdk.h"
#include "engine/store/PlayerPrefs.h"
#include "tests/game/services/EventFile.h"

namespace scenario_test {

struct FlowCase {
    const char* name;
    const char* scenario;  // in tests/game/services/data; "" for the bundled one alone
    const char* expected;  // in tests/game/services/data
};
inline void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

// Runs when the game time reaches `at` seconds, before that frame.
struct Step {
    float at;
    std::function<void()> run;
};

class RunnerScenario : public ::testing::TestWithParam<FlowCase> {
protected:
    // `tag` names the event file, so the suites never share one.
    explicit RunnerScenario(std::string_view tag)
        : events_((std::filesystem::temp_directory_path() /
                   ("vl-" + std::string(tag) + "-" + std::to_string(::getpid()) + ".jsonl"))
                      .string()) {}

    void SetUp() override {
        vl::Engine::Reset();
        vl::PlayerPrefs::OpenTemporary();
    }

    void TearDown() override {
        vl::CloseEventLog();
        vl::Engine::Reset();
        vl::PlayerPrefs::Close();
        vl::Resources::ClearCache();
        std::filesystem::remove(events_);
    }

    // The SDK, the event file and the boot, as the runner starts; wrap in ASSERT_NO_FATAL_FAILURE.
    void StartAsTheRunner() {
        std::string error;
        ASSERT_TRUE(vl::LoadSdkDefaults(VAULTLINE_ASSETS_DIR, error)) << error;
        if (*GetParam().scenario) {
            ASSERT_TRUE(vl::LoadSdkScenario(data_ + "/" + GetParam().scenario, error)) << error;
        }
        ASSERT_TRUE(vl::OpenEventLog(events_, error)) << error;
        ASSERT_TRUE(vl::DataBoot(VAULTLINE_ASSETS_DIR, "", error)) << error;
    }

    // `frames` frames of 1/60 s; every step whose time has come runs before the frame, in order.
    static void Play(int frames, const std::vector<Step>& steps) {
        std::size_t next = 0;
        for (int frame = 0; frame < frames; ++frame) {
            while (next < steps.size() && vl::Time::time() + 1e-4f >= steps[next].at) steps[next++].run();
            vl::Engine::Frame(1.f / 60.f);
        }
    }

    // Closes the event file and compares its analytics and attribution lines with the row's.
    void ExpectTheEventLines() {
        vl::CloseEventLog();
        const std::vector<std::string> kinds = {"analytics", "attribution"};
        const std::vector<std::string> got = services_test::ReadNormalised(events_, kinds);
        const std::vector<std::string> want =
            services_test::ReadNormalised(data_ + "/" + GetParam().expected, kinds);
        EXPECT_EQ(got, want) << "got:\n" << ::testing::PrintToString(got);
    }

private:
    const std::string data_ = VAULTLINE_SERVICES_TEST_DATA;
    const std::string events_;
};

}  // namespace scenario_test
