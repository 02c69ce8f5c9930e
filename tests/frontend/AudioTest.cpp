// Generated placeholder sounds, the clip catalogue and the SDL2_mixer backend (on SDL's
// "dummy" audio driver, which needs no sound card).
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frontend/audio/ClipCatalog.h"
#include "frontend/audio/MixerBackend.h"
#include "frontend/audio/PlaceholderSounds.h"
#include "tests/support/CaseName.h"

namespace frontend {
namespace {

// Follows a sound from its name to a mixer channel. A clip name selects a generated sound, the
// catalogue gathers names from scene JSON and registers the ones the AudioLibrary lacks, and
// MixerBackend plays clips on SDL_mixer channels under voice numbers chosen by the caller. The
// catalogue tests work on a temporary folder, and the mixer tests skip themselves when the backend
// opens silent.
struct KindCase {
  const char* name;
  SoundKind kind;
};

class PlaceholderKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(PlaceholderKindTest, NameChoosesTheSound) {
  EXPECT_EQ(KindOfClip(GetParam().name), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(GameClips, PlaceholderKindTest,
                         ::testing::Values(KindCase{"Audio/Fly", SoundKind::Whoosh},
                                           KindCase{"Audio/Purchase", SoundKind::Coin},
                                           KindCase{"Audio/CashLoop", SoundKind::Coin},
                                           KindCase{"Audio/UITap1", SoundKind::Click},
                                           KindCase{"Audio/UIPop", SoundKind::Pop},
                                           KindCase{"Audio/Item", SoundKind::Blip},
                                           KindCase{"Audio/Unlock", SoundKind::Chime},
                                           KindCase{"Audio/Step2", SoundKind::Step},
                                           KindCase{"Audio/Music", SoundKind::Music},
                                           KindCase{"Audio/Whatever", SoundKind::Tone}),
                         engine::testing::NameField());

TEST(PlaceholderSoundTest, LastsExactlyItsDurationAndStaysInRange) {
  for (const char* name : {"Audio/Fly", "Audio/Music", "Audio/Unlock", "Audio/Odd"}) {
    std::vector<std::int16_t> s = SynthesizeClip(name, 44100);
    // Each frame holds two samples, so a half-second clip at 44100 Hz is 22050 frames and 44100
    // values.
    EXPECT_EQ(s.size(),
              static_cast<std::size_t>(std::lround(PlaceholderDuration(name) * 44100)) * 2)
        << name;
    // 1000 is about 3% of the 16-bit peak of 32767, enough to tell a sound from near silence.
    EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](std::int16_t v) { return std::abs(v) > 1000; }))
        << name << " is silent";
    // Compares sample by sample, so a generator using noise must start from the same state on each
    // call.
    EXPECT_EQ(SynthesizeClip(name, 44100), s) << "the same every time";
  }
}

class ClipCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = temp_.path();
    // The subfolder checks that the search goes below the top level.
    std::filesystem::create_directories(folder_ / "more");
    Write("game.json", R"({"objects": [{"components": [
        {"type": "AudioSource", "clip": "Audio/Music"}, {"type": "X", "list": ["Audio/CashLoop", 3]}]}]})");
    // Repeats a name under a key other than "clip", which must not list it twice, and adds the
    // bare prefix "Audio/", which must not count as a name.
    Write("more/loading.json", R"({"objects": [{"name": "Audio/Music"}], "note": "Audio/"})");
    Write("broken.json", "{ not json");
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before a
  // test reads it.
  void Write(const char* name, const char* text) { std::ofstream(folder_ / name) << text; }
  engine::testing::TempFolder temp_;  // one per test: suites run in parallel
  std::filesystem::path folder_;
};

TEST_F(ClipCatalogTest, FindsEveryAudioNameInTheScenesOnce) {
  engine::LogCapture log;
  // The comparison includes order: CashLoop comes before Music although Music is met first in
  // game.json.
  EXPECT_EQ(ClipNamesInScenes(folder_),
            (std::vector<std::string>{"Audio/CashLoop", "Audio/Music"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "broken.json"));
  EXPECT_TRUE(ClipNamesInScenes(folder_ / "missing").empty());
}

TEST_F(ClipCatalogTest, RegistersOnlyWhatTheLibraryLacks) {
  engine::World world;
  auto& library = world.GetOrEmplace<engine::AudioLibrary>();
  library.Register("Audio/Fly", 2.5, "/assets/audio/Fly.wav");
  std::vector<std::string> names = GameClipNamesWithScenes(folder_);
  int added = RegisterPlaceholderClips(library, names);
  // All names but Audio/Fly are new. The count works out only if the list holds Audio/Fly and has
  // no duplicates.
  EXPECT_EQ(added, static_cast<int>(names.size()) - 1);
  EXPECT_DOUBLE_EQ(library.Find("Audio/Fly")->duration, 2.5) << "a real file wins";
  EXPECT_DOUBLE_EQ(library.Find("Audio/Music")->duration, PlaceholderDuration("Audio/Music"));
  // This name is in none of the scene files above, so it comes from the game's own list. An empty
  // path marks a clip with no file behind it.
  EXPECT_TRUE(library.Find("Audio/UITap2")->path.empty());
  EXPECT_EQ(RegisterPlaceholderClips(library, names), 0);
}

class MixerBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before Open, since SDL reads the hint when it picks the audio driver.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    backend_ = MixerBackend::Open();
    if (backend_->silent()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
  }
  engine::VoiceStart StartOf(const engine::AudioClipPtr& clip, bool loop = false) {
    engine::VoiceStart s;
    s.clip = clip;
    s.loop = loop;
    return s;
  }
  std::unique_ptr<MixerBackend> backend_;
  engine::AudioClipPtr music_ =
      std::make_shared<const engine::AudioClip>(engine::AudioClip{"Audio/Music", 8.0, {}});
  engine::AudioClipPtr pop_ =
      std::make_shared<const engine::AudioClip>(engine::AudioClip{"Audio/UIPop", 0.12, {}});
};

TEST_F(MixerBackendTest, VoicesPlayOnChannelsAndStop) {
  backend_->Start(1, StartOf(music_, true));
  EXPECT_EQ(Mix_Playing(-1), 1);
  backend_->SetPaused(1, true);
  // SDL_mixer still counts a paused channel as playing, so pausing is checked through Mix_Paused.
  EXPECT_EQ(Mix_Paused(-1), 1);
  backend_->Stop(1);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(backend_->loadedSounds(), 1u) << "generated once, kept for the next play";
}

TEST_F(MixerBackendTest, AnEndedVoiceNeverStopsTheOneThatTookItsChannel) {
  backend_->Start(1, StartOf(pop_));
  // Halts the channel behind the backend's back, so voice 1 ends without a Stop call, as it would
  // on reaching its end.
  Mix_HaltChannel(-1);  // the pop has finished by itself
  backend_->Start(2, StartOf(music_, true));
  // Voice 1 is stale by now. If its number still led to its old channel, these two calls would
  // stop or mute voice 2.
  backend_->Stop(1);
  backend_->SetVolume(1, 0.0f);
  EXPECT_EQ(Mix_Playing(-1), 1) << "voice 2 must keep playing";
  int channel = -1;
  for (int c = 0; c < MixerBackend::kChannels; ++c) {
    if (Mix_Playing(c)) channel = c;
  }
  // A volume of -1 only queries. A stray SetVolume for voice 1 would show here as 0.
  EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
}

TEST_F(MixerBackendTest, UnreadableFileFallsBackToAGeneratedSound) {
  engine::LogCapture log;
  auto broken = std::make_shared<const engine::AudioClip>(
      engine::AudioClip{"Audio/Fly", 1.0, "/nonexistent/fly.wav"});
  backend_->Start(7, StartOf(broken));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "/nonexistent/fly.wav"));
  EXPECT_EQ(Mix_Playing(-1), 1);
}

}  // namespace
}  // namespace frontend
