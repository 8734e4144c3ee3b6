// The audio service: stored volumes applied and written, numbered and special music, effects by
// identifier, the scene's music pick, refused indices, and the bundled template.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/store/PlayerPrefs.h"
#include "game/foundation/audio/AudioService.h"
#include "game/foundation/audio/AutoPlayAudio.h"
#include "game/foundation/prefs/GamePreference.h"
#include "tests/game/foundation/FoundationTest.h"
#include "tests/support/CaseName.h"

using MainGame::Scripts::GameService::Preference::GamePreference;
using MainGame::Services::AudioService;
using MainGame::Services::Interfaces::IAudioService;
using vl::AudioEvent;
namespace AudioLog = vl::AudioLog;

namespace foundation_test {
namespace {

// A clip here is a name and a length. The default of 60 seconds outlasts the few seconds the tests
// run, so a track does not reach its end midway.
vl::AudioClipRef Clip(const std::string& name, float length = 60.f) {
    return std::make_shared<const vl::AudioClip>(vl::AudioClip{name, length});
}

// Adds a temporary preference store to the clean engine world, so stored volumes from one test do
// not reach the next. SetUp does not start the service; tests call Start() themselves, which lets
// them write saved levels first.
class Audio : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        vl::PlayerPrefs::OpenTemporary();
    }
    void TearDown() override {
        // Resets the engine while the store is still open, in case the service touches its
        // preferences on the way out.
        FoundationTest::TearDown();
        vl::PlayerPrefs::Close();
    }

    // The service as its template builds it: two child sources, three clip lists.
    AudioService* Start(std::function<void(AudioService&)> edit = {}) {
        auto* root = vl::GameObject::Create("AudioService");
        // Kept inactive while it is put together, so that start-up does not run on a service
        // without its sources and clip lists.
        root->SetActive(false);
        auto* service = root->AddComponent<AudioService>();
        auto* music = vl::GameObject::Create("Music", root->transform())->AddComponent<vl::AudioSource>();
        music->loop = true;
        music->playOnAwake = false;
        auto* fx = vl::GameObject::Create("SoundFX", root->transform())->AddComponent<vl::AudioSource>();
        fx->playOnAwake = false;
        service->bgMusic = music;
        service->soundFX = fx;
        // The order is part of the contract: SoundFXData values are used as indices into this
        // list, from CheckPoint at 0 to WinGame at 8.
        for (const char* n : {"CheckPoint", "ClickUI", "Dead", "Jump", "Revive", "SpendCoin", "SpinReward",
                              "SpinWheel", "WinGame"})
            service->soundClips.push_back(Clip(n, 0.5f));
        // Same rule for MusicClipData: CoolandRock is 0, MetalLoop 1 and RockandPlay 2.
        for (const char* n : {"CoolandRock", "MetalLoop", "RockandPlay"})
            service->musicClips.push_back(Clip(n));
        service->musicSpecialClips = {Clip("LavaTheme"), Clip("NightTheme")};
        // Runs after the lists are filled and before activation, so a test can shorten or empty a
        // list and have start-up see it.
        if (edit) edit(*service);
        // Start-up happens here, inside the call: callers check volumes and the playing track
        // without running a frame first.
        root->SetActive(true);
        return service;
    }
    static std::string MusicClip(AudioService* s) {
        // A source without a clip reads as an empty name, which spares the tests a null check.
        return s->bgMusic->clip() ? s->bgMusic->clip()->name : "";
    }
    // Counts Play events only. Effects are logged as PlayOneShot and do not show up here.
    static int Plays(std::string_view clip) { return AudioLog::Count(AudioEvent::Play, clip); }
};

TEST_F(Audio, AFreshStoreGivesHalfMusicFullEffectsAndTrackZero) {
    AudioService* audio = Start();
    EXPECT_EQ(IAudioService::instance.get(), audio);
    // Music sounds at half its level, so the default level 1 gives 1 * 0.5 = 0.5. Effects use
    // their level as it is.
    EXPECT_FLOAT_EQ(audio->bgMusic->volume(), 0.5f);
    EXPECT_FLOAT_EQ(audio->soundFX->volume(), 1.f);
    EXPECT_EQ(MusicClip(audio), "CoolandRock");
    EXPECT_TRUE(audio->bgMusic->isPlaying());
    EXPECT_TRUE(vl::PlayerPrefs::HasKey("user_volume_musicVolume")) << "the levels are stored again";
    // The fallback of -1 lies outside the volume range, so a result of 1 must come from a stored
    // value.
    EXPECT_FLOAT_EQ(vl::PlayerPrefs::GetFloat("user_volume_soundVolume", -1.f), 1.f);
}

TEST_F(Audio, SavedLevelsAreAppliedAndChangesStored) {
    auto prefs = GamePreference::Instance();
    // Written before Start() so that start-up has something to read. Music at 0.6 gives a source
    // volume of 0.6 * 0.5 = 0.3, while effects at 0.3 stay 0.3.
    prefs->SetVolumeSound("musicVolume", 0.6f);
    prefs->SetVolumeSound("soundVolume", 0.3f);
    AudioService* audio = Start();
    EXPECT_FLOAT_EQ(audio->bgMusic->volume(), 0.3f);
    EXPECT_FLOAT_EQ(audio->soundFX->volume(), 0.3f);

    audio->ChangedMusic(0.4f);
    audio->ChangedSound(0.7f);
    EXPECT_FLOAT_EQ(audio->bgMusic->volume(), 0.2f);
    EXPECT_FLOAT_EQ(audio->soundFX->volume(), 0.7f);
    // The getters return the level the player chose, not the halved source volume: 0.4 here
    // against 0.2 on the source.
    EXPECT_FLOAT_EQ(audio->GetMusic(), 0.4f);
    EXPECT_FLOAT_EQ(audio->GetSound(), 0.7f);
    EXPECT_FLOAT_EQ(prefs->GetVolumeSound("musicVolume"), 0.4f);
    EXPECT_EQ(vl::PlayerPrefs::SaveCount(), 0) << "volume changes do not flush the store";
}

TEST_F(Audio, LevelsOutsideTheRangeAreClampedAndNonNumbersRefused) {
    AudioService* audio = Start();
    // Out-of-range numbers are pulled to the nearest end: 1.5 becomes 1 and -0.2 becomes 0.
    audio->ChangedSound(1.5f);
    EXPECT_FLOAT_EQ(audio->GetSound(), 1.f);
    audio->ChangedMusic(-0.2f);
    EXPECT_FLOAT_EQ(audio->GetMusic(), 0.f);

    // Sets a known level that is neither a default nor an end of the range. If the refused call
    // changed anything, the level 0.8 or the volume 0.8 * 0.5 = 0.4 would show it.
    audio->ChangedMusic(0.8f);
    vl::LogCapture log;
    audio->ChangedMusic(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "musicVolume level"));
    EXPECT_FLOAT_EQ(audio->GetMusic(), 0.8f) << "the stored level is kept";
    EXPECT_FLOAT_EQ(audio->bgMusic->volume(), 0.4f);
}

TEST_F(Audio, ADamagedStoredLevelStartsAtFullAndIsRepaired) {
    // Goes through the preferences directly, since ChangedMusic refuses a value that is not a
    // number. Start-up must then fall back to level 1, heard as 0.5, and write that level back.
    GamePreference::Instance()->SetVolumeSound("musicVolume", std::numeric_limits<float>::quiet_NaN());
    vl::LogCapture log;
    AudioService* audio = Start();
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "stored musicVolume level is not a number"));
    EXPECT_FLOAT_EQ(audio->bgMusic->volume(), 0.5f);
    EXPECT_FLOAT_EQ(audio->GetMusic(), 1.f);
}

TEST_F(Audio, NumberedPlayKeepsTheSameTrackAndTheNamedPlayRestartsIt) {
    AudioService* audio = Start();
    audio->PlayMusic(2);
    EXPECT_EQ(Plays("RockandPlay"), 1);
    // 30 frames of 0.1 seconds make about 3 seconds; the check uses 2.9 to leave room for float
    // rounding.
    vl::Engine::RunFrames(30, 0.1f);
    const float position = audio->bgMusic->time();
    EXPECT_GT(position, 2.9f);

    // The number overload leaves a track that is already playing alone. No frame runs in between,
    // so the position must match exactly.
    audio->PlayMusic(2);
    EXPECT_EQ(Plays("RockandPlay"), 1) << "the track goes on";
    EXPECT_FLOAT_EQ(audio->bgMusic->time(), position);

    // The enum overload names the same track, index 2, but plays it from the start, which adds a
    // second Play event.
    audio->PlayMusic(MusicClipData::RockandPlay);
    EXPECT_EQ(Plays("RockandPlay"), 2) << "the named form plays from the start";
    EXPECT_FLOAT_EQ(audio->bgMusic->time(), 0.f);

    // The paused case is separate because the source still holds its clip and position; the named
    // form must discard that position rather than resume from it.
    audio->PauseMusic();
    vl::Engine::RunFrames(10, 0.1f);
    audio->PlayMusic(MusicClipData::RockandPlay);
    EXPECT_TRUE(audio->bgMusic->isPlaying());
    EXPECT_FLOAT_EQ(audio->bgMusic->time(), 0.f) << "a paused track also starts again from its beginning";
}

TEST_F(Audio, NextMusicWrapsCountsFromItsOwnIndexAndWaitsOutASpecialTrack) {
    AudioService* audio = Start();
    // PlayMusic(2) changes the track but not indexMusic, which stays 0. NextMusic therefore goes
    // to 0 + 1 = 1, MetalLoop; counting from the playing track would have wrapped to CoolandRock.
    audio->PlayMusic(2);
    audio->NextMusic();
    EXPECT_EQ(MusicClip(audio), "MetalLoop") << "counted from indexMusic, which PlayMusic leaves at 0";
    audio->NextMusic();
    EXPECT_EQ(MusicClip(audio), "RockandPlay");
    audio->NextMusic();
    EXPECT_EQ(MusicClip(audio), "CoolandRock") << "wraps after the last track";
    EXPECT_EQ(audio->indexMusic(), 0);

    // While the special flag is set, NextMusic changes neither the clip nor indexMusic.
    audio->PlaySpecialMusic(1);
    EXPECT_TRUE(audio->isPlayingSpecialMusic());
    EXPECT_EQ(MusicClip(audio), "NightTheme");
    audio->NextMusic();
    EXPECT_EQ(MusicClip(audio), "NightTheme") << "a death during a special track keeps it";
    EXPECT_EQ(audio->indexMusic(), 0);

    // A numbered play clears the special flag, after which NextMusic counts again, from 0 to 1.
    audio->PlayMusic(0);
    EXPECT_FALSE(audio->isPlayingSpecialMusic());
    audio->NextMusic();
    EXPECT_EQ(MusicClip(audio), "MetalLoop");
}

TEST_F(Audio, EffectsPlayAsOverlappingOneShotsByIdentifier) {
    AudioService* audio = Start();
    audio->PlaySfx(SoundFXData::Jump);
    audio->PlaySfx(SoundFXData::Jump);
    // PlaySound takes the clip itself, so it can play one that is not in soundClips.
    audio->PlaySound(Clip("Voice", 1.f));
    EXPECT_EQ(AudioLog::Count(AudioEvent::PlayOneShot, "Jump"), 2);
    EXPECT_EQ(AudioLog::Count(AudioEvent::PlayOneShot, "Voice"), 1);
    EXPECT_EQ(AudioLog::Last(AudioEvent::PlayOneShot)->source, "SoundFX");
    EXPECT_EQ(audio->soundFX->clip(), nullptr) << "one-shots leave the source's clip alone";

    // Music and effects have a mute flag each, on separate sources, and muting is independent of
    // playing: the music source still stops and starts below.
    audio->SetMuteSfx(true);
    audio->SetMuteMusic(true);
    EXPECT_TRUE(audio->soundFX->mute);
    EXPECT_TRUE(audio->bgMusic->mute);
    audio->StopMusic();
    EXPECT_FALSE(audio->bgMusic->isPlaying());
    audio->PlayMusic();
    EXPECT_TRUE(audio->bgMusic->isPlaying()) << "the current clip again";
}

// One refused call: an optional change to the lists, the call itself and a piece of the error it
// must log.
struct BadCall {
    const char* name;
    std::function<void(AudioService&)> edit;  // before start-up
    std::function<void(AudioService&)> call;
    const char* error;
};
// GoogleTest finds this by its name and parameter type, and uses it to describe the parameter in
// place of a dump of its bytes.
void PrintTo(const BadCall& c, std::ostream* os) { *os << c.name << " (error holds \"" << c.error << "\")"; }
class AudioRefuses : public Audio, public ::testing::WithParamInterface<BadCall> {};

TEST_P(AudioRefuses, AnIndexOutsideItsListOrAnEmptyListIsAnErrorAndChangesNothing) {
    const BadCall& c = GetParam();
    AudioService* audio = Start(c.edit);
    // Puts the service into the special state first, because a numbered play that was wrongly
    // accepted would clear the flag. The log is emptied after this, so an entry found later comes
    // from the call under test.
    audio->PlaySpecialMusic(0);
    AudioLog::Clear();
    vl::LogCapture log;
    c.call(*audio);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, c.error)) << c.name;
    EXPECT_TRUE(AudioLog::Entries().empty()) << c.name << ": nothing played or stopped";
    EXPECT_TRUE(audio->isPlayingSpecialMusic()) << c.name << ": the special flag is untouched";
    EXPECT_EQ(audio->indexMusic(), 0) << c.name;
}

// The bad indices sit right at the edges: 3 for three tracks, 2 for two special tracks, 9 for nine
// effects, and -1 below the range. Cutting musicClips to two makes the valid name RockandPlay,
// value 2, fall outside, so the enum form is checked against the list as well. An empty effects
// list gets its own message instead of the index one.
INSTANTIATE_TEST_SUITE_P(
    Calls, AudioRefuses,
    ::testing::Values(BadCall{"track past the list",
                              {},
                              [](AudioService& a) { a.PlayMusic(3); },
                              "PlayMusic(3) is outside musicClips"},
                      BadCall{"negative track",
                              {},
                              [](AudioService& a) { a.PlayMusic(-1); },
                              "PlayMusic(-1) is outside musicClips"},
                      BadCall{"named track past the list", [](AudioService& a) { a.musicClips.resize(2); },
                              [](AudioService& a) { a.PlayMusic(MusicClipData::RockandPlay); },
                              "PlayMusic(2) is outside musicClips"},
                      BadCall{"special track past the list",
                              {},
                              [](AudioService& a) { a.PlaySpecialMusic(2); },
                              "PlaySpecialMusic(2) is outside musicSpecialClips"},
                      BadCall{"effect past the list",
                              {},
                              [](AudioService& a) { a.PlaySfx(static_cast<SoundFXData>(9)); },
                              "PlaySfx(9) is outside soundClips"},
                      BadCall{"no effects", [](AudioService& a) { a.soundClips.clear(); },
                              [](AudioService& a) { a.PlaySfx(SoundFXData::CheckPoint); },
                              "soundClips is empty"}),
    vl::test::CaseName{});

TEST_F(Audio, NoMusicListIsReportedAtStartAndByNextMusic) {
    // Capturing begins before Start() because the first message is logged during start-up.
    vl::LogCapture log;
    AudioService* audio = Start([](AudioService& a) { a.musicClips.clear(); });
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "musicClips is empty; start-up does nothing"));
    audio->NextMusic();
    EXPECT_TRUE(log.Contains(vl::LogLevel::Error, "musicClips is empty; NextMusic does nothing"));
    EXPECT_EQ(audio->indexMusic(), 0);
    EXPECT_EQ(Plays(""), 0);
}

TEST_F(Audio, TheScenesMusicPickGoesOnWithARunningTrackOrStartsTheSpecialOne) {
    AudioService* audio = Start();
    // Two seconds of play before the scene changes, so a restart in the next scene would show as a
    // position near 0.
    vl::Engine::RunFrames(20, 0.1f);

    // The service has to outlive this switch: audio is used again below, after the old scene is
    // unloaded.
    SwitchScene("Lobby", 1);
    vl::GameObject::Create("Music")->AddComponent<AutoPlayAudio>();
    // The picker acts during this frame. The one Play event dates from start-up, so the picker
    // must have left the running track alone.
    vl::Engine::Frame(0.1f);
    EXPECT_EQ(Plays("CoolandRock"), 1) << "track 0 was already playing";
    EXPECT_GT(audio->bgMusic->time(), 2.f);

    SwitchScene("Level 3 Lava", 5);
    auto* pick = vl::GameObject::Create("Music")->AddComponent<AutoPlayAudio>();
    // Set before the next frame, which is when the picker reads them. With the special flag on,
    // indexMusic counts in musicSpecialClips, so 0 means LavaTheme and not CoolandRock.
    pick->isPlayingSpecialMusic = true;
    pick->indexMusic = 0;
    vl::Engine::Frame(0.1f);
    EXPECT_EQ(MusicClip(audio), "LavaTheme");
    EXPECT_TRUE(audio->isPlayingSpecialMusic());
}

// No Start() here, so a scene opened without the service logs a warning that names the object, and
// the frame still completes.
TEST_F(Audio, TheScenesMusicPickWithoutTheServiceWarnsAndGoesOn) {
    vl::LogCapture log;
    vl::GameObject::Create("Music")->AddComponent<AutoPlayAudio>();
    vl::Engine::Frame(0.1f);
    EXPECT_TRUE(log.Contains(vl::LogLevel::Warning, "AutoPlayAudio on 'Music': no audio service"));
}

// A plain TEST without the fixture: it loads the service from the bundled assets instead of
// building it, and so does its own set-up and clean-up.
TEST(AudioAssets, TheServiceTemplateStartsWithEveryClipAndTrackZero) {
    vl::Engine::Reset();
    vl::PlayerPrefs::OpenTemporary();
    vl::Resources::SetRoot(VAULTLINE_ASSETS_DIR);
    {
        vl::LogCapture log;
        ASSERT_NE(vl::Instantiate(vl::Resources::LoadTemplate("Services/AudioService")), nullptr);
        // Goes from the interface to the concrete class, since the clip lists and sources checked
        // below are members of AudioService.
        auto* audio = static_cast<AudioService*>(IAudioService::instance.get());
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->soundClips.size(), 9u);
        EXPECT_EQ(audio->musicClips.size(), 3u);
        EXPECT_FALSE(audio->musicSpecialClips.empty());
        for (const auto& clip : audio->soundClips) EXPECT_TRUE(clip && clip->length > 0.f);
        // Ties the order of clips in the template to the enums. The sizes alone would still match
        // if two clips were swapped, and effects would then play under the wrong identifier.
        EXPECT_EQ(audio->soundClips[static_cast<int>(SoundFXData::WinGame)]->name, "WinGame");
        EXPECT_EQ(audio->musicClips[static_cast<int>(MusicClipData::RockandPlay)]->name, "RockandPlay");
        EXPECT_TRUE(audio->bgMusic->isPlaying());
        EXPECT_TRUE(audio->bgMusic->loop);
        EXPECT_FALSE(log.Contains(vl::LogLevel::Error, "")) << "the template loads cleanly";
    }
    // The engine is reset before the store closes, as in the fixture. The cache is cleared last so
    // that later tests do not pick up resources loaded from the bundled root.
    vl::Engine::Reset();
    vl::PlayerPrefs::Close();
    vl::Resources::ClearCache();
}

}  // namespace
}  // namespace foundation_test
