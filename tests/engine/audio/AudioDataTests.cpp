// Audio sources and clips as the game's data sets them.
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "tests/support/TempAssets.h"

using namespace vl;

namespace {

class AudioData : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        assets_.emplace("vl-audio");
    }
    // The engine is reset while the temporary assets still exist, and only then are they released:
    // the reverse of SetUp.
    void TearDown() override {
        Engine::Reset();
        assets_.reset();
    }
    void Write(const std::string& path, const std::string& text) { assets_->Write(path, text); }
    // Optional, so that SetUp can build it after the engine reset and TearDown can drop it at a
    // chosen point.
    std::optional<test::TempAssets> assets_;
};

TEST_F(AudioData, SourceWithClipByPathPlaysOnAwakeAndOutOfRangeVolumeIsClamped) {
    Write("Audio/CoolandRock.json", R"({"$type": "AudioClip", "name": "CoolandRock", "length": 95.5})");
    Write("Audio/Jump.json", R"({"$type": "AudioClip", "name": "Jump", "length": 0.4})");
    // The clip is named by its path without the extension. The second source has no clip and turns
    // playOnAwake off, so it stays silent until it is handed a one-shot.
    Write("Services/Audio.json", R"({"$type": "Template", "root": {"name": "AudioService", "components": [
        {"type": "AudioSource", "fields": {"clip": "Audio/CoolandRock", "volume": 0.5, "loop": true}},
        {"type": "AudioSource", "fields": {"volume": 7, "playOnAwake": false}}]}})");
    LogCapture log;
    GameObject* go = Instantiate(Resources::LoadTemplate("Services/Audio"));
    ASSERT_NE(go, nullptr);
    auto sources = go->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_FLOAT_EQ(sources[0]->clip()->length, 95.5f);
    EXPECT_TRUE(sources[0]->loop);
    // No one called Play: the first source leaves playOnAwake out of its fields, so the default
    // started it during Instantiate.
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_EQ(AudioLog::Count(AudioEvent::Play, "CoolandRock"), 1);
    EXPECT_FLOAT_EQ(sources[1]->volume(), 1.f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "on 'AudioService"));

    auto jump = Resources::Load<AudioClip>("Audio/Jump");
    ASSERT_NE(jump, nullptr);
    // Compares addresses: while jump holds the clip, a second load must give the same object and
    // not a copy.
    EXPECT_EQ(jump.get(), Resources::Load<AudioClip>("Audio/Jump").get());
    sources[1]->PlayOneShot(jump);
    EXPECT_EQ(AudioLog::Count(AudioEvent::PlayOneShot, "Jump"), 1);
}

}  // namespace
