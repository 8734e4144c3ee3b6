#pragma once
// Shared fixture: a clean engine per test, a throwaway assets folder for screen templates, and a UI
// root with a screen manager built in code the way a scene file builds it (fields set before it wakes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/screens/BaseScreen.h"
#include "game/ui/screens/ScreenManager.h"
#include "tests/support/TempAssets.h"

namespace ui_test {

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        vl::Engine::Reset();
        shows_ = ScreenMgr::ScreenManager::onScreenShow.Subscribe(
            [this](ScreenMgr::BaseScreen* s) { events.push_back(s->gameObject()->name() + " shown"); });
        hides_ = ScreenMgr::ScreenManager::onScreenHide.Subscribe(
            [this](ScreenMgr::BaseScreen* s) { events.push_back(s->gameObject()->name() + " hidden"); });
    }
    void TearDown() override { vl::Engine::Reset(); }

    static void Frame() { vl::Engine::Frame(1.f / 60.f); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

    // A screen template "UI/Screens/<name>.json" whose root carries `type` with `fields` (JSON).
    void Screen(const std::string& name, const std::string& type = "BaseScreen",
                const std::string& fields = "{}", const std::string& children = "[]") {
        assets.Write("UI/Screens/" + name + ".json",
                     R"({"$type": "Template", "root": {"name": ")" + name +
                         R"(", "components": [{"type": "RectTransform"}, {"type": ")" + type +
                         R"(", "fields": )" + fields + R"(}], "children": )" + children + "}}");
    }

    static ScreenMgr::ObjectResourcesLoader<ScreenMgr::BaseScreen> Entry(const std::string& path,
                                                                         const std::string& type = "") {
        ScreenMgr::ObjectResourcesLoader<ScreenMgr::BaseScreen> e;
        e.objectPath = path;
        e.objectType = type;
        return e;
    }

    // A UI root registering `names` (templates under Assets/Resources/UI/Screens/), showing `defaultScreen`.
    ScreenMgr::ScreenManager* Manager(const std::vector<std::string>& names,
                                      const std::string& defaultScreen = "") {
        vl::GameObject* root = vl::GameObject::Create("UIRoot");
        root->SetActive(false);
        root->ReplaceTransform<vl::RectTransform>();
        root->AddComponent<vl::Canvas>();
        auto* manager = root->AddComponent<ScreenMgr::ScreenManager>();
        for (const std::string& n : names)
            manager->allScreens.push_back(Entry("Assets/Resources/UI/Screens/" + n + ".json"));
        manager->defaultScreen = defaultScreen;
        root->SetActive(true);
        return manager;
    }

    vl::test::TempAssets assets{"vl-ui"};
    std::vector<std::string> events;

private:
    vl::Connection shows_, hides_;
};

}  // namespace ui_test
