/*
 * Plays clips of known length through AudioSource and checks both the source's own state and the
 * events that the headless backend records. Play drives one main clip per source, while
 * PlayOneShot adds overlapping voices that are counted apart. Stepping the world moves the audio
 * clock forward, which is what ends a voice; the time scale does not affect it, but an application
 * pause holds it. The fixture registers its clips before a source uses them.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  World world;
  AudioLibrary& library = world.GetOrEmplace<AudioLibrary>();
  AudioClipPtr fly = library.Register("Audio/Fly", 0.5);
  AudioClipPtr music = library.Register("Audio/Music", 2.0);
  // Refers to the backend held by AudioOutput, so it is valid only until that backend is replaced.
  HeadlessAudioBackend& heard = *world.GetOrEmplace<AudioOutput>().headless();
  AudioSource& sfx = MakeSource("Sfx");

  AudioSource& MakeSource(const char* name) {
    auto& s = world.CreateObject(name).AddComponent<AudioSource>();
    // Off, so that the record holds just the starts a test asks for.
    s.playOnAwake = false;
    return s;
  }
};

TEST_F(AudioSourceTest, OneShotsOverlapAndAreRecordedWithClipAndVolume) {
  sfx.volume = 0.8f;
  sfx.PlayOneShot(fly, 0.5f);
  sfx.PlayOneShot(fly);

  auto starts = heard.Starts("Audio/Fly");
  ASSERT_EQ(starts.size(), 2u);
  // The scale multiplies the source's volume, 0.8 * 0.5 = 0.4, and is 1 when left out.
  EXPECT_FLOAT_EQ(starts[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(starts[1].volume, 0.8f);
  EXPECT_TRUE(starts[0].oneShot);
  EXPECT_EQ(starts[0].source, "Sfx");
  EXPECT_EQ(sfx.oneShotsPlaying(), 2);
  EXPECT_FALSE(sfx.isPlaying());  // one-shots are not the main clip

  world.StepSeconds(0.5);
  EXPECT_EQ(sfx.oneShotsPlaying(), 0);
  EXPECT_EQ(heard.StartCount("Audio/Fly"), 2u);
}

struct LengthCase {
  const char* name;
  float pitch;
  bool loop;
  int framesPlaying;  // at 60 frames a second; -1: still playing after 10 seconds
};

// At 60 frames a second 2 s are 120 frames. Pitch 2 halves that, and a negative pitch counts by
// its size, so -1 takes as long as 1.
const LengthCase kLengthCases[] = {
    {"plain", 1.0f, false, 120},
    {"double_pitch", 2.0f, false, 60},
    {"reversed", -1.0f, false, 120},
    {"looping", 1.0f, true, -1},
};

class AudioLengthTest : public AudioSourceTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(AudioLengthTest, IsPlayingEndsAfterTheClipOfGameTime) {
  sfx.clip = music;  // 2 s
  sfx.pitch = GetParam().pitch;
  sfx.loop = GetParam().loop;
  world.Step();
  sfx.Play();
  EXPECT_TRUE(sfx.isPlaying());
  if (GetParam().framesPlaying < 0) {
    world.StepSeconds(10);
    EXPECT_TRUE(sfx.isPlaying());
    return;
  }
  // Checks the edge itself: still playing one frame before the end and finished on the frame that
  // reaches it.
  world.StepFrames(GetParam().framesPlaying - 1);
  EXPECT_TRUE(sfx.isPlaying());
  world.Step();
  EXPECT_FALSE(sfx.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioLengthTest, ::testing::ValuesIn(kLengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, SoundKeepsTimeWhenTheGameIsStopped) {
  world.time().SetTimeScale(0);  // a consent form stops the game, not the sound
  sfx.clip = fly;
  sfx.Play();
  // The 0.5 s clip ends even though game time has not moved, so voices run on unscaled time.
  world.StepSeconds(0.5);
  EXPECT_FALSE(sfx.isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
  sfx.clip = music;
  sfx.Play();
  world.StepSeconds(1.0);
  sfx.Pause();
  world.StepSeconds(5.0);
  EXPECT_FALSE(sfx.isPlaying());
  EXPECT_TRUE(sfx.isPaused());
  sfx.UnPause();
  // One second was played before the pause and the 5 s in it do not count, so 60 frames remain.
  world.StepFrames(59);
  EXPECT_TRUE(sfx.isPlaying());
  world.StepFrames(1);
  EXPECT_FALSE(sfx.isPlaying());

  std::vector<AudioEventKind> kinds;
  for (const auto& e : heard.events())
    kinds.push_back(e.kind);
  // There is no Stop here: a clip that reaches its own end leaves no event.
  EXPECT_EQ(kinds, (std::vector<AudioEventKind>{AudioEventKind::Start, AudioEventKind::Pause,
                                                AudioEventKind::Resume}));
}

TEST_F(AudioSourceTest, StopEndsTheClipAndTheOneShots) {
  sfx.clip = music;
  sfx.loop = true;
  sfx.Play();
  sfx.PlayOneShot(fly);
  sfx.Stop();
  EXPECT_FALSE(sfx.isPlaying());
  EXPECT_EQ(sfx.oneShotsPlaying(), 0);
  int stops = 0;
  for (const auto& e : heard.events())
    stops += e.kind == AudioEventKind::Stop;
  // One for the main clip and one for the one-shot.
  EXPECT_EQ(stops, 2);
  sfx.Stop();  // nothing left: nothing recorded
  EXPECT_EQ(heard.events().size(), 4u);
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
  sfx.clip = music;
  sfx.Play();
  world.StepSeconds(1.5);
  sfx.Play();
  EXPECT_EQ(world.Get<AudioOutput>()->activeVoices(), 1u);
  EXPECT_EQ(heard.events()[1].kind, AudioEventKind::Stop);  // the first run ends
  // 2.5 s after the first Play the 2 s clip would be over; it is still playing because the second
  // Play began again at 0.
  world.StepSeconds(1.0);
  EXPECT_TRUE(sfx.isPlaying());
  EXPECT_EQ(heard.StartCount("Audio/Music"), 2u);
}

TEST_F(AudioSourceTest, MissingClipWarnsOnceAndPlaysSilence) {
  LogCapture log;
  sfx.clip = AudioClip::Placeholder("Audio/Nope");  // as a scene names it
  sfx.Play();
  sfx.Play();
  sfx.PlayOneShot(library.Load("Audio/Nope"));
  sfx.PlayOneShot(nullptr);
  // Three plays of the same missing name give one warning, and the null clip starts nothing.
  EXPECT_EQ(log.Count("Audio clip not found: Audio/Nope"), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio clip not found"));
  EXPECT_EQ(heard.totalStarts(), 0u);
  EXPECT_FALSE(sfx.isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteFollowThePlayingSource) {
  sfx.clip = music;
  sfx.loop = true;
  sfx.Play();
  sfx.volume = 0.0f;  // as the music switch writes it
  // A direct write to the field reaches the backend at the next step; SetVolume and SetMute below
  // send theirs at once.
  world.Step();
  ASSERT_EQ(heard.last()->kind, AudioEventKind::Volume);
  EXPECT_FLOAT_EQ(heard.last()->volume, 0.0f);
  sfx.SetVolume(1.0f);
  sfx.SetMute(true);
  // Muting is heard as volume 0 although SetVolume has just asked for 1.
  EXPECT_FLOAT_EQ(heard.last()->volume, 0.0f);
  EXPECT_EQ(heard.events().size(), 4u);  // start, 0, 1, muted
  EXPECT_TRUE(sfx.isPlaying());          // muted sound goes on
}

TEST_F(AudioSourceTest, DeactivationStopsAndPlayOnAwakePlaysOnEachActivation) {
  auto& music_source = MakeSource("Music");
  music_source.clip = music;
  music_source.loop = true;
  music_source.playOnAwake = true;
  auto& obj = music_source.gameObject();
  // The source was already active when the flag was set, so it has to go off and on again to be
  // played by an activation.
  obj.SetActive(false);
  obj.SetActive(true);
  EXPECT_TRUE(music_source.isPlaying());
  obj.SetActive(false);
  EXPECT_FALSE(music_source.isPlaying());
  obj.SetActive(true);
  EXPECT_EQ(heard.StartCount("Audio/Music"), 2u);
}

TEST_F(AudioSourceTest, InactiveSourceRefusesToPlay) {
  LogCapture log;
  sfx.clip = fly;
  sfx.SetEnabled(false);
  sfx.Play();
  sfx.PlayOneShot(fly);
  EXPECT_EQ(heard.totalStarts(), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sfx: cannot play while inactive or disabled"));
}

TEST_F(AudioSourceTest, BackgroundPausesTheOutputAndItsClock) {
  sfx.clip = fly;
  sfx.Play();
  world.SetApplicationPaused(true);
  EXPECT_TRUE(heard.allPaused());
  // Six times the clip's length passes in the background without using it up; the full 0.5 s is
  // still to play afterwards.
  world.StepSeconds(3);
  EXPECT_TRUE(sfx.isPlaying());
  world.SetApplicationPaused(false);
  world.StepSeconds(0.5);
  EXPECT_FALSE(sfx.isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceStopsItsSounds) {
  sfx.clip = music;
  sfx.loop = true;
  sfx.Play();
  auto& output = *world.Get<AudioOutput>();
  world.Destroy(&sfx.gameObject());
  world.Step();
  EXPECT_EQ(output.activeVoices(), 0u);
  EXPECT_EQ(heard.last()->kind, AudioEventKind::Stop);
}

TEST_F(AudioSourceTest, NewBackendTakesOverTheSoundingMainClips) {
  auto& music_source = MakeSource("Music");
  music_source.clip = music;
  music_source.loop = true;
  music_source.Play();
  sfx.PlayOneShot(fly);
  auto& output = *world.Get<AudioOutput>();
  output.SetBackend(std::make_unique<HeadlessAudioBackend>());  // `heard` is gone now

  // The looping main clip is started again on the new backend, while the one-shot is dropped,
  // which is why the new record holds a single start.
  EXPECT_TRUE(music_source.isPlaying());
  EXPECT_EQ(sfx.oneShotsPlaying(), 0);
  auto starts = output.headless()->Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].clip, "Audio/Music");
  EXPECT_TRUE(starts[0].loop);
}

TEST(AudioSceneTest, SceneSourceResolvesItsClipByNameAndPlaysOnAwake) {
  World world;
  world.GetOrEmplace<AudioLibrary>().Register("Audio/Music", 30.0);
  const char* scene = R"({"objects": [{"name": "Music", "components": [
      {"type": "AudioSource", "clip": "Audio/Music", "volume": 0.7, "loop": true}]},
    {"name": "Silent", "components": [{"type": "AudioSource", "clip": null}]}]})";
  SceneError error;
  ASSERT_TRUE(SceneLoader::LoadText(world, scene, "audio.json", error)) << error.ToString();
  auto& heard = *world.Get<AudioOutput>()->headless();
  auto starts = heard.Starts();
  // The source starts during loading, without a step, because playOnAwake is left at its default;
  // the null clip gives no start.
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].clip, "Audio/Music");
  EXPECT_FLOAT_EQ(starts[0].volume, 0.7f);
  EXPECT_TRUE(starts[0].loop);
  auto* source = world.Find("Music")->GetComponent<AudioSource>();
  EXPECT_FALSE(source->clip->placeholder());
}

TEST(AudioSceneTest, ClipFieldMustBeANameOrNull) {
  World world;
  SceneError error;
  const char* scene = R"({"objects": [{"components": [{"type": "AudioSource", "clip": 3}]}]})";
  EXPECT_FALSE(SceneLoader::LoadText(world, scene, "audio.json", error));
  // The path leads to the field itself, counting from zero in both arrays.
  EXPECT_EQ(error.path, "objects[0].components[0].clip");
}

}  // namespace
