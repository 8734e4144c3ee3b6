/*
 * Drives audio sources through simulated frames and checks both what they report about themselves
 * and what they write to the shared AudioLog. A test on the fixture starts from a reset engine
 * with one source, gives it a clip built in memory, calls Play or PlayOneShot and then runs time
 * forward. The playback position moves on as those frames run, so a check after Run sees the state
 * at the end of that stretch. The log and the listener volume are global, which is why the exact
 * counts depend on the reset between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/CaseName.h"

using namespace vl;

namespace {

// Builds a clip without an asset file. The length goes in unchecked, so tests can pass 0 or NaN.
AudioClipRef Clip(std::string name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = length;
    return c;
}

// Frames of 0.25 s: exact in binary, so clip ends fall on frame boundaries.
class AudioTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.25f;
    void SetUp() override {
        Engine::Reset();
        go = GameObject::Create("Music");
        // The object is already active, so the source wakes here with no clip and nothing starts;
        // tests call Play themselves.
        source = go->AddComponent<AudioSource>();
    }
    void TearDown() override { Engine::Reset(); }
    static void Run(float seconds) { Engine::RunSeconds(seconds, kDt); }

    GameObject* go = nullptr;
    AudioSource* source = nullptr;
};

struct PlayCase {
    const char* name;
    bool loop;
    float length;
    float after;
    bool playing;
};
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.name << ": " << (c.loop ? "looping " : "") << c.length << " s clip, after " << c.after << " s "
        << (c.playing ? "playing" : "stopped");
}
class AudioPlayback : public AudioTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(AudioPlayback, IsPlayingUntilTheClipLengthHasPassed) {
    const auto& c = GetParam();
    source->loop = c.loop;
    source->set_clip(Clip("Track", c.length));
    source->Play();
    // An empty clip is let off here, since it has no length to play; only its state after Run is
    // checked.
    EXPECT_TRUE(source->isPlaying() || c.length == 0.f);
    Run(c.after);
    EXPECT_EQ(source->isPlaying(), c.playing) << c.name;
}

// The end is exclusive: a 1 s clip still plays after three frames (0.75 s) and has stopped after
// four (1.0 s). The looping case with length 0 has nothing to wrap around, so it must stop as
// well.
INSTANTIATE_TEST_SUITE_P(Clips, AudioPlayback,
                         ::testing::Values(PlayCase{"before the end", false, 1.f, 0.75f, true},
                                           PlayCase{"at the end", false, 1.f, 1.f, false},
                                           PlayCase{"long after", false, 1.f, 10.f, false},
                                           PlayCase{"looping", true, 1.f, 10.f, true},
                                           PlayCase{"empty clip", false, 0.f, 0.25f, false},
                                           PlayCase{"empty looping clip", true, 0.f, 0.25f, false}),
                         vl::test::CaseName{});

TEST_F(AudioTest, PlaybackRunsOnUnscaledTime) {
    // With scaled time frozen, a source that followed it would still read 0 after the run.
    Time::set_timeScale(0.f);
    source->set_clip(Clip("Track", 1.f));
    source->Play();
    Run(0.5f);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    Run(0.5f);
    EXPECT_FALSE(source->isPlaying());
    Time::set_timeScale(1.f);
}

TEST_F(AudioTest, LoopingTimeWrapsAtTheClipLength) {
    source->loop = true;
    source->set_clip(Clip("Track", 1.f));
    source->Play();
    Run(2.5f);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseGoesOnFromThere) {
    source->set_clip(Clip("Track", 1.f));
    source->Play();
    Run(0.5f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // Longer than the clip: had the position gone on during the pause, it could not still read 0.5
    // below.
    Run(5.f);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    source->UnPause();
    Run(0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.75f);
    // 0.5 + 0.25 + 0.25 reaches the full 1 s, so the paused 5 s count for nothing towards the end.
    Run(0.25f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayResumesAPausedSourceAndRestartsAPlayingOne) {
    source->set_clip(Clip("Track", 2.f));
    source->Play();
    Run(0.5f);
    source->Pause();
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    Run(0.5f);
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.f);
    // The first start, the resume and the restart are each recorded as a Play.
    EXPECT_EQ(AudioLog::Count(AudioEvent::Play, "Track"), 3);
}

TEST_F(AudioTest, OneShotsOverlapAreRecordedAndLeaveTheClipAlone) {
    // The source volume scales the one-shot: 0.8 * 0.5 gives the 0.4 found in the log entry below.
    source->set_volume(0.8f);
    auto jump = Clip("Jump", 0.5f);
    auto dead = Clip("Dead", 1.f);
    source->PlayOneShot(jump, 0.5f);
    Run(0.25f);
    source->PlayOneShot(dead);
    source->PlayOneShot(jump);
    EXPECT_EQ(source->clip(), nullptr);
    EXPECT_TRUE(source->isPlaying());

    ASSERT_EQ(AudioLog::Count(AudioEvent::PlayOneShot), 3);
    EXPECT_EQ(AudioLog::Count(AudioEvent::PlayOneShot, "Jump"), 2);
    const auto& first = AudioLog::Entries().front();
    EXPECT_EQ(first.clip, "Jump");
    EXPECT_EQ(first.source, "Music");
    EXPECT_EQ(first.sourceId, source->GetInstanceID());
    EXPECT_FLOAT_EQ(first.volume, 0.4f);

    Run(0.75f);  // the second jump ended at 0.75, the dead sound goes on until 1.25
    EXPECT_TRUE(source->isPlaying());
    Run(0.25f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, StopEndsOneShotsTooAndIsRecorded) {
    source->set_clip(Clip("Track", 5.f));
    source->Play();
    source->PlayOneShot(Clip("Jump", 5.f));
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.f);
    EXPECT_EQ(AudioLog::Count(AudioEvent::Stop, "Track"), 1);
}

TEST_F(AudioTest, MutedSourceStillPlaysAndSaysSoInTheLog) {
    source->mute = true;
    source->set_clip(Clip("Track", 1.f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    ASSERT_NE(AudioLog::Last(AudioEvent::Play), nullptr);
    EXPECT_TRUE(AudioLog::Last(AudioEvent::Play)->mute);
}

struct VolumeCase {
    const char* name;
    float in;
    float out;
};
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name << ": " << c.in << " reads " << c.out; }
class AudioVolume : public AudioTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioVolume, IsClampedToZeroOne) {
    source->set_volume(GetParam().in);
    EXPECT_FLOAT_EQ(source->volume(), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Levels, AudioVolume,
                         ::testing::Values(VolumeCase{"negative", -1.f, 0.f}, VolumeCase{"silent", 0.f, 0.f},
                                           VolumeCase{"between", 0.2f, 0.2f}, VolumeCase{"full", 1.f, 1.f},
                                           VolumeCase{"above full", 3.f, 1.f}),
                         vl::test::CaseName{});

TEST_F(AudioTest, NonFiniteVolumeIsRefusedWithAnError) {
    LogCapture log;
    source->set_volume(0.3f);
    // Clamping by comparison would not catch NaN, since ordering comparisons with it are false;
    // the call has to be refused and the earlier 0.3 kept.
    source->set_volume(std::nanf(""));
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Music'"));
}

TEST_F(AudioTest, PlayWithoutAClipOrOnADisabledSourceIsRefusedAndNamesTheObject) {
    LogCapture log;
    source->Play();
    source->PlayOneShot(nullptr);
    // One line for Play without a clip and one for the null one-shot, both naming the object.
    EXPECT_EQ(log.Count("AudioSource on 'Music'"), 2);
    source->set_clip(Clip("Track", 1.f));
    source->set_enabled(false);
    source->Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled"));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioLog::Count(AudioEvent::Play), 0);
    source->set_enabled(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysAtActivationAndDeactivationStops) {
    auto* sfx = GameObject::Create("Sfx");
    // Inactive before the source is added, so that the clip is in place by the time it wakes. On
    // an active object the wake would come inside AddComponent, before set_clip.
    sfx->SetActive(false);
    auto* s = sfx->AddComponent<AudioSource>();
    s->set_clip(Clip("Ambience", 3.f));
    EXPECT_FALSE(s->isPlaying());
    sfx->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudioLog::Count(AudioEvent::Play, "Ambience"), 1);
    sfx->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioLog::Count(AudioEvent::Stop, "Ambience"), 1);
}

TEST_F(AudioTest, ChangingTheClipStopsTheOwnVoice) {
    source->set_clip(Clip("A", 5.f));
    source->Play();
    source->set_clip(Clip("B", 5.f));
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_EQ(AudioLog::Last(AudioEvent::Play)->clip, "B");
}

TEST_F(AudioTest, InvalidClipLengthPlaysAsEmptyWithAnError) {
    LogCapture log;
    source->set_clip(Clip("Broken", std::nanf("")));
    source->Play();
    // One frame is enough: a clip taken as empty has ended after it, while a position compared
    // with a NaN length would never read as having reached it.
    Run(kDt);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Broken'"));
}

TEST_F(AudioTest, LogKeepsTheLatestEntriesOfALongRun) {
    auto c = Clip("Tick", 0.f);  // ends at once, so one voice slot is reused
    // 25000 entries exceed the upper bound of 20000, so the log must have dropped some, yet at
    // least 10000 have to remain.
    for (int i = 0; i < 25000; ++i) source->PlayOneShot(c);
    EXPECT_GE(AudioLog::Entries().size(), 10000u);
    EXPECT_LE(AudioLog::Entries().size(), 20000u);
    AudioLog::Clear();
    EXPECT_TRUE(AudioLog::Entries().empty());
}

TEST(AudioListenerTest, MasterVolumeIsClamped) {
    AudioListener::set_volume(4.f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    AudioListener::set_volume(-4.f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);
    // No fixture here, so this reset both checks that full volume comes back and keeps the silent
    // level from leaking into later tests.
    Engine::Reset();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
}

}  // namespace
