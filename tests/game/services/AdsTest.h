#pragma once
// Shared fixture of the ad tests: the services fixture with a fresh store, the analytics and attribution
// services started, remote values and SDK scenarios from this folder's data, and the ad service on an
// object of its own.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/sdk/Sdk.h"
#include "engine/store/PlayerPrefs.h"
#include "game/services/ads/AdService.h"
#include "tests/game/services/EventText.h"
#include "tests/game/services/ServicesTest.h"

namespace services_test {

class AdsTest : public ServicesTest {
protected:
    using AdService = MainGame::Services::AdsService::AdService;

    void SetUp() override {
        ServicesTest::SetUp();
        vl::PlayerPrefs::OpenTemporary();
    }
    void TearDown() override {
        ServicesTest::TearDown();
        vl::PlayerPrefs::Close();
        if (!remoteFile_.empty()) std::filesystem::remove(remoteFile_);
    }

    // Server values (a JSON object), active at the fetch the analytics service makes when it starts.
    void Remote(const std::string& json) {
        remoteFile_ = (std::filesystem::temp_directory_path() /
                       ("vl-ads-remote-" + std::to_string(::getpid()) + ".json"))
                          .string();
        std::ofstream(remoteFile_) << json;
        std::string error;
        ASSERT_TRUE(vl::LoadRemoteValues(remoteFile_, error)) << error;
    }
    // A scenario of tests/game/services/data on top of the bundled one.
    static void Scenario(const std::string& name) {
        std::string error;
        ASSERT_TRUE(vl::LoadSdkScenario(std::string(VAULTLINE_SERVICES_TEST_DATA) + "/" + name, error))
            << error;
    }

    // Analytics, attribution and the ad service, started as the boot loader starts them; the remote
    // values are active after it.
    AdService* Start() {
        StartAnalytics();
        StartMMP();
        ads = vl::GameObject::Create("AdService")->AddComponent<AdService>();
        RunFor(1.f);
        return ads;
    }
    // Start, then the SDK initialised; the records are cleared after.
    void StartAndInit() {
        Start();
        ads->InitAdService();
        RunFor(0.5f);
        ASSERT_TRUE(ads->IsFinishInitialized());
        vl::Sdk::ClearEvents();
        vl::Sdk::ClearCalls();
    }
    // Runs frames until `done` holds, at most `seconds`; false when it never did.
    static bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.f); i < n; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // Analytics and attribution events by name only, in order.
    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const vl::SdkEvent& e : vl::Sdk::Events())
            if (e.kind == "analytics" || e.kind == "attribution") names.push_back(e.name);
        return names;
    }
    static bool Sent(const std::string& name) {
        const std::vector<std::string> names = EventNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // The full text of the first analytics event of that name, or "".
    static std::string Analytics(const std::string& name) {
        for (const vl::SdkEvent& e : vl::Sdk::EventsOfKind("analytics"))
            if (e.name == name) return EventText(e);
        return "";
    }

    AdService* ads = nullptr;

private:
    std::string remoteFile_;
};

}  // namespace services_test
