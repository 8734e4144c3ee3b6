#pragma once
// A clean engine and clean SDKs per test, stepped with a fixed dt of unscaled time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/SdkScenario.h"

namespace vl::testing {

class SdkTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.1f;

    void SetUp() override {
        Logger::SetStderrLevel(LogLevel::None);
        Engine::Reset();  // also resets the SDKs
        Time::set_timeScale(1.f);
    }
    void TearDown() override {
        Engine::Reset();
        Time::set_timeScale(1.f);
        Logger::SetStderrLevel(LogLevel::Info);
    }
    static void Step(int frames = 1) { Engine::RunFrames(frames, kDt); }
    // Runs whole frames until `seconds` of unscaled time have passed.
    static void Run(double seconds) { Engine::RunFrames(static_cast<int>(seconds / kDt + 0.5), kDt); }

    // What a test saw, in order: a label and the frame it arrived in.
    struct Seen {
        std::string what;
        int frame;
    };
    std::vector<Seen> seen;
    void Saw(std::string what) { seen.push_back({std::move(what), Time::frameCount()}); }
    std::vector<std::string> SeenNames() const {
        std::vector<std::string> out;
        for (const auto& s : seen) out.push_back(s.what);
        return out;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& s : seen) n += s.what == what ? 1 : 0;
        return n;
    }
    int FrameOf(const std::string& what) const {
        for (const auto& s : seen) {
            if (s.what == what) return s.frame;
        }
        return -1;
    }

    LogCapture log;
};

// An SdkTest that writes files into the temporary folder and removes them afterwards.
class SdkFileTest : public SdkTest {
protected:
    void TearDown() override {
        for (const auto& f : files) std::filesystem::remove(f);
        SdkTest::TearDown();
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        const auto path =
            std::filesystem::temp_directory_path() / ("vl_sdk_" + std::to_string(::getpid()) + "_" + name);
        std::ofstream(path) << text;
        files.push_back(path);
        return path.string();
    }
    std::vector<std::filesystem::path> files;  // in the order written
};

}  // namespace vl::testing
