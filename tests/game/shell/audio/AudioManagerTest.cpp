// The audio manager: first-launch switches, the music and effect switches with their looks,
// volumes and analytics events, effects by role at their volumes, the cash loop following the
// music switch, stored values that are not "True" or "False", and missing clips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/services/FirebaseManager.h"
#include "game/shell/audio/AudioManager.h"
#include "game/shell/audio/AudioName.h"
#include "sdk/core/Services.h"

namespace {

using TorvaskAssets::Firebase::FirebaseManager;

// Runs the audio manager in a headless world where sounds are recorded as starts instead of being
// heard. A test first stores the switch values it needs, then calls `Make`, which registers clips,
// builds the sources and looks, wires the manager and runs one frame in which the stored switches
// are applied. After that it calls the manager's methods and checks the sources, the recorded
// starts, the stored texts and the analytics events. Values stored after `Make` would miss the
// start.
class AudioManagerTest : public ::testing::Test {
 protected:
  // The store exists before `Make` runs, so a test can put a switch into it first.
  AudioManagerTest() { world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true}); }
  // Logging is switched through a static, so a change made during a test would carry over into the
  // next one.
  ~AudioManagerTest() override { engine::Log::SetEnabled(true); }

  // The clip must be registered before this is called, since it is looked up here. A null `clip`
  // gives a source without one, as the effects source needs, because its clips are handed to it
  // one by one.
  engine::AudioSource& Source(const char* name, const char* clip, bool loop, bool playOnAwake) {
    auto& source = world.CreateObject(name).AddComponent<engine::AudioSource>();
    if (clip) source.clip = world.Get<engine::AudioLibrary>()->Find(clip);
    source.loop = loop;
    source.playOnAwake = playOnAwake;
    // Counts as a recorded start, so after `Make` the music accounts for one start before any
    // method has been called.
    if (playOnAwake) source.Play();  // it was enabled before it had its clip
    return source;
  }

  // The manager with its three sources and both switches' looks, after its first frame.
  // Every clip of the game is known but `missing`.
  AudioManager& Make(bool allowPlayMusic = true, std::string_view missing = {}) {
    auto& library = world.GetOrEmplace<engine::AudioLibrary>();
    for (std::string_view name : {AudioName::Fly, AudioName::Purchase, AudioName::UITap1,
                                  AudioName::UITap2, AudioName::UIPop, AudioName::Item,
                                  AudioName::Unlock, AudioName::Step1, AudioName::Step2}) {
      // Leaves out the one clip a test wants to be missing. The empty default matches none of the
      // names, so all of them are registered.
      if (name != missing) library.Register("Audio/" + std::string(name), 0.2);
    }
    library.Register("Audio/Cash", 1.0);
    library.Register("Audio/Music", 8.0);
    // Created before the manager is used, because `Events` below reads the shared instance of this
    // component.
    world.CreateObject("Analytics").AddComponent<FirebaseManager>();
    music = &Source("Music", "Audio/Music", true, true);
    cash = &Source("CashLoop", "Audio/Cash", true, false);
    sfx = &Source("Sfx", nullptr, false, false);
    // Goes through the addresses of the four fixture pointers, so each gets an object of its own
    // and can be checked later.
    for (auto** look : {&musicOn, &musicOff, &sfxOn, &sfxOff}) {
      *look = &world.CreateObject("Look");
    }
    // The fields are still unset when the component is added. They are filled in before the frame
    // below, in which the manager applies the switches to them.
    auto& manager = world.CreateObject("Audio").AddComponent<AudioManager>();
    manager.AllowPlayMusic = allowPlayMusic;
    manager.MusicAudioSource = music;
    manager.cashAudio = cash;
    manager.SfxAudioSource = sfx;
    manager.MusicToggleOn = musicOn;
    manager.MusicToggleOff = musicOff;
    manager.SfxToggleOn = sfxOn;
    manager.SfxToggleOff = sfxOff;
    world.Step();
    return manager;
  }

  // Creates the audio output on first use, so it also works in a test that never calls `Make`.
  engine::HeadlessAudioBackend& heard() {
    return *world.GetOrEmplace<engine::AudioOutput>().headless();
  }
  std::size_t Plays(std::string_view clip) {
    return heard().StartCount("Audio/" + std::string(clip));
  }
  std::string Stored(const char* key) {
    // The fallback text keeps an absent value apart from a stored empty one.
    return world.Get<engine::Prefs>()->GetString(key, "<absent>");
  }
  // Every analytics event logged, sent or still queued, oldest first.
  std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : sdk::Services::Of(world).journal("analytics").Entries("logEvent")) {
      names.push_back(e["name"]);
    }
    // An event is either in the service's journal or still waiting in the manager's queue. Reading
    // both keeps the tests independent of whether analytics has started.
    for (const auto& e : FirebaseManager::Main->OfflineEvents())
      names.push_back(e);
    return names;
  }

  // Declared before the world, so it is destroyed after it and still captures what is logged while
  // the world is torn down.
  engine::LogCapture log;
  engine::World world{5};
  engine::AudioSource* music = nullptr;
  engine::AudioSource* cash = nullptr;
  engine::AudioSource* sfx = nullptr;
  engine::SceneObject* musicOn = nullptr;
  engine::SceneObject* musicOff = nullptr;
  engine::SceneObject* sfxOn = nullptr;
  engine::SceneObject* sfxOff = nullptr;
};

// With nothing stored, both switches are taken as on and written back as "True", and the matching
// looks are shown.
TEST_F(AudioManagerTest, FirstLaunchStoresBothSwitchesOnAndPlaysMusicAndEffects) {
  AudioManager& audio = Make();
  EXPECT_EQ(AudioManager::Audio, &audio);
  EXPECT_EQ(Stored("MusicToggle"), "True");
  EXPECT_EQ(Stored("SfxToggle"), "True");
  EXPECT_FLOAT_EQ(music->volume, 1.0f);
  EXPECT_FLOAT_EQ(sfx->volume, 1.0f);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(musicOn->activeSelf());
  EXPECT_FALSE(musicOff->activeSelf());
  EXPECT_TRUE(sfxOn->activeSelf());
  EXPECT_FALSE(sfxOff->activeSelf());
  // Playing a real effect shows that the switch is open, which the volume alone would not prove.
  audio.Item();
  EXPECT_EQ(Plays(AudioName::Item), 1u);
}

// Just one of the two switches is stored, so the test covers the kept value and the default of the
// other in one start.
TEST_F(AudioManagerTest, StoredSwitchesAreAppliedAtStartAndNotOverwritten) {
  world.Get<engine::Prefs>()->SetString("MusicToggle", "False");
  Make();
  EXPECT_EQ(Stored("MusicToggle"), "False");
  EXPECT_EQ(Stored("SfxToggle"), "True") << "only the absent switch is written";
  // Music off means volume 0. The source itself is not stopped by the switch.
  EXPECT_FLOAT_EQ(music->volume, 0.0f);
  EXPECT_FALSE(musicOn->activeSelf());
  EXPECT_TRUE(musicOff->activeSelf());
}

// Clicks twice to cover both directions: the text, the volume and the look have to change together
// each time.
TEST_F(AudioManagerTest, MusicSwitchMutesShowsItsLookAndLogsEachWay) {
  AudioManager& audio = Make();
  audio.MusicToggleClick();
  EXPECT_EQ(Stored("MusicToggle"), "False");
  EXPECT_FLOAT_EQ(music->volume, 0.0f);
  // The volume that reaches the listener is checked as well as the source's own setting.
  EXPECT_FLOAT_EQ(music->HeardVolume(), 0.0f);
  EXPECT_FALSE(musicOn->activeSelf());
  EXPECT_TRUE(musicOff->activeSelf());
  EXPECT_EQ(log.Count("True"), 1u) << "the old state as a log line";
  audio.MusicToggleClick();
  EXPECT_EQ(Stored("MusicToggle"), "True");
  EXPECT_FLOAT_EQ(music->volume, 1.0f);
  EXPECT_TRUE(musicOn->activeSelf());
  // The event names the new state, so the first click, from on to off, logs the "off" event.
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"settings_music_clk_off", "settings_music_clk_on"}));
}

// Effects are held back before they reach the source, so they leave no start behind, not even one
// at volume 0.
TEST_F(AudioManagerTest, EffectsSwitchSilencesEveryRoleButNotTheCashLoop) {
  AudioManager& audio = Make();
  audio.SfxToggleClick();
  EXPECT_EQ(Stored("SfxToggle"), "False");
  EXPECT_FLOAT_EQ(sfx->volume, 0.0f);
  EXPECT_TRUE(sfxOff->activeSelf());
  EXPECT_FALSE(sfxOn->activeSelf());
  audio.Fly();
  audio.UITap2();
  audio.Step1();
  // The single start is the music's own from `Make`. Three effects were called and none of them
  // was added.
  EXPECT_EQ(heard().Starts().size(), 1u) << "only the music started";
  audio.Cash(true);
  EXPECT_TRUE(cash->isPlaying()) << "the cash loop follows the music switch";
  audio.SfxToggleClick();
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"settings_sound_clk_off", "settings_sound_clk_on"}));
  // Once switched back on, an effect plays again, and the calls made while it was off are not
  // caught up on.
  audio.Fly();
  EXPECT_EQ(Plays(AudioName::Fly), 1u);
}

struct RoleCase {
  const char* name;
  // A pointer to the manager's method, so one test body can serve all the roles.
  void (AudioManager::*play)();
  std::string_view clip;
  // The volume the role asks for when it starts its clip.
  float volume;
};

class AudioRoles : public AudioManagerTest, public ::testing::WithParamInterface<RoleCase> {};

// Plays the role twice without a frame in between, so the second start happens while the first is
// still sounding.
TEST_P(AudioRoles, PlayTheirClipOnceOnTheEffectsSourceAtTheirVolume) {
  AudioManager& audio = Make();
  const RoleCase& c = GetParam();
  (audio.*c.play)();
  (audio.*c.play)();
  const auto starts = heard().Starts("Audio/" + std::string(c.clip));
  // Asserted because the first start is read below. Two starts mean that the second call did not
  // replace or suppress the first.
  ASSERT_EQ(starts.size(), 2u) << "one-shots overlap";
  EXPECT_TRUE(starts[0].oneShot);
  EXPECT_FALSE(starts[0].loop);
  // The name of the object that carries the effects source, which tells it apart from the music
  // and the cash loop.
  EXPECT_EQ(starts[0].source, "Sfx");
  EXPECT_FLOAT_EQ(starts[0].volume, c.volume);
  EXPECT_EQ(sfx->oneShotsPlaying(), 2);
}

// Purchases and both step sounds are played at half volume, the other roles at full volume.
INSTANTIATE_TEST_SUITE_P(
    Audio, AudioRoles,
    ::testing::Values(RoleCase{"Fly", &AudioManager::Fly, AudioName::Fly, 1.0f},
                      RoleCase{"Purchase", &AudioManager::Purchase, AudioName::Purchase, 0.5f},
                      RoleCase{"UITap1", &AudioManager::UITap1, AudioName::UITap1, 1.0f},
                      RoleCase{"UITap2", &AudioManager::UITap2, AudioName::UITap2, 1.0f},
                      RoleCase{"UIPop", &AudioManager::UIPop, AudioName::UIPop, 1.0f},
                      RoleCase{"Item", &AudioManager::Item, AudioName::Item, 1.0f},
                      RoleCase{"Unlock", &AudioManager::Unlock, AudioName::Unlock, 1.0f},
                      RoleCase{"Step1", &AudioManager::Step1, AudioName::Step1, 0.5f},
                      RoleCase{"Step2", &AudioManager::Step2, AudioName::Step2, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the effects, this is a loop on a source of its own. A repeated start must not begin it
// again, and a repeated stop must do no harm.
TEST_F(AudioManagerTest, CashLoopStartsOnceAndStops) {
  AudioManager& audio = Make();
  audio.Cash(true);
  audio.Cash(true);
  EXPECT_TRUE(cash->isPlaying());
  EXPECT_EQ(Plays("Cash"), 1u) << "not restarted while it plays";
  world.Step();
  audio.Cash(false);
  EXPECT_FALSE(cash->isPlaying());
  audio.Cash(false);
  EXPECT_FALSE(cash->isPlaying());
}

// While the music is off, `Cash` is ignored in both directions. A loop that was already running
// can therefore not be stopped until the music is back.
TEST_F(AudioManagerTest, CashLoopStartedBeforeMusicWentOffKeepsPlayingUntilMusicIsBack) {
  AudioManager& audio = Make();
  audio.Cash(true);
  audio.MusicToggleClick();
  audio.Cash(false);
  EXPECT_TRUE(cash->isPlaying()) << "music off: Cash(false) does nothing";
  audio.Cash(true);
  // Still the one start from before the switch: the call made with the music off added nothing.
  EXPECT_EQ(Plays("Cash"), 1u);
  audio.MusicToggleClick();
  // Turning the music on does not stop the loop by itself. It takes this call, which now has an
  // effect again.
  audio.Cash(false);
  EXPECT_FALSE(cash->isPlaying());
}

// The switch is off from the start, so in contrast to the test above there is no loop running
// beforehand.
TEST_F(AudioManagerTest, MusicOffNeverStartsTheCashLoop) {
  world.Get<engine::Prefs>()->SetString("MusicToggle", "False");
  AudioManager& audio = Make();
  audio.Cash(true);
  EXPECT_FALSE(cash->isPlaying());
  EXPECT_EQ(Plays("Cash"), 0u);
}

// Both stored switches are on here, so the silence comes from `AllowPlayMusic` alone, which stands
// above them.
TEST_F(AudioManagerTest, MasterSwitchOffSilencesEffectsAndTheCashLoop) {
  AudioManager& audio = Make(/*allowPlayMusic=*/false);
  audio.Unlock();
  audio.Cash(true);
  EXPECT_EQ(Plays(AudioName::Unlock), 0u);
  EXPECT_FALSE(cash->isPlaying());
}

// The stored text is read in two ways: ignoring case for the look and the volume, and as an exact
// "False" for holding effects back. The fields keep the two results apart.
struct StoredTextCase {
  const char* name;
  const char* stored;
  bool switchOn;     // the look and the volume
  bool effectsPlay;  // only an exact "False" silences them
  bool warned;
};

class StoredSwitchText : public AudioManagerTest,
                         public ::testing::WithParamInterface<StoredTextCase> {};

// With "false" the look is off and the volume is 0, but the effect is still handed to the source
// and recorded as a start. With "False" there is no start at all.
TEST_P(StoredSwitchText, IsReadIgnoringCaseAndAnythingElseCountsAsOnWithAWarning) {
  const StoredTextCase& c = GetParam();
  // Stored before `Make`, so that the manager meets this text at its start.
  world.Get<engine::Prefs>()->SetString("SfxToggle", c.stored);
  AudioManager& audio = Make();
  EXPECT_EQ(sfxOn->activeSelf(), c.switchOn);
  EXPECT_FLOAT_EQ(sfx->volume, c.switchOn ? 1.0f : 0.0f);
  audio.Purchase();
  EXPECT_EQ(Plays(AudioName::Purchase), c.effectsPlay ? 1u : 0u);
  EXPECT_EQ(log.Count("neither \"True\" nor \"False\"; taken as on"), c.warned ? 1u : 0u);
  // An odd text stays in the store until the player uses the switch.
  EXPECT_EQ(Stored("SfxToggle"), c.stored) << "the start does not rewrite a stored value";
  audio.SfxToggleClick();
  // The click turns the state that was read, not the text: "false" becomes "True", while "yes
  // please", read as on, becomes "False".
  EXPECT_EQ(Stored("SfxToggle"), c.switchOn ? "False" : "True");
}

INSTANTIATE_TEST_SUITE_P(
    Audio, StoredSwitchText,
    ::testing::Values(StoredTextCase{"ExactTrue", "True", true, true, false},
                      StoredTextCase{"UpperCaseTrue", "TRUE", true, true, false},
                      StoredTextCase{"ExactFalse", "False", false, false, false},
                      StoredTextCase{"LowerCaseFalse", "false", false, true, false},
                      StoredTextCase{"Garbage", "yes please", true, true, true},
                      StoredTextCase{"Empty", "", true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The key exists but holds a number, so there is no text to read. The 0 is not taken to mean off.
TEST_F(AudioManagerTest, SwitchStoredAsANumberReadsAsTheDefaultOn) {
  world.Get<engine::Prefs>()->SetInt("MusicToggle", 0);
  AudioManager& audio = Make();
  EXPECT_FLOAT_EQ(music->volume, 1.0f);
  audio.MusicToggleClick();
  // The click starts from on and replaces the number with a proper text.
  EXPECT_EQ(Stored("MusicToggle"), "False");
}

// The role is called twice but the missing clip is reported once, so a frequent effect cannot
// flood the log.
TEST_F(AudioManagerTest, MissingClipPlaysNothingAndIsWarnedOnce) {
  AudioManager& audio = Make(true, AudioName::UIPop);
  audio.UIPop();
  audio.UIPop();
  EXPECT_EQ(Plays(AudioName::UIPop), 0u);
  // No one-shot was begun, so the missing clip does not occupy the source either.
  EXPECT_EQ(sfx->oneShotsPlaying(), 0);
  EXPECT_EQ(log.Count("Audio clip not found: Audio/UIPop"), 1u);
  audio.Item();
  EXPECT_EQ(Plays(AudioName::Item), 1u) << "the other roles still play";
}

// The manager is added by hand instead of through `Make`, so it has no sources, no looks, no clip
// library and no analytics component.
TEST_F(AudioManagerTest, MissingSourcesAreWarnedAndEveryOperationIsSafe) {
  auto& audio = world.CreateObject("Audio").AddComponent<AudioManager>();
  world.Step();
  EXPECT_EQ(log.Count("no SfxAudioSource"), 1u);
  EXPECT_EQ(log.Count("no cashAudio"), 1u);
  audio.Fly();
  audio.Cash(true);
  audio.Cash(false);
  audio.MusicToggleClick();
  audio.SfxToggleClick();
  // The switch still works without a source: the absent value counts as on, and one click stores
  // it as off.
  EXPECT_EQ(Stored("MusicToggle"), "False");
  // Not even the music has started, since this world has no music source.
  EXPECT_EQ(heard().totalStarts(), 0u);
}

TEST_F(AudioManagerTest, SharedInstanceIsClearedWhenTheManagerGoes) {
  AudioManager& audio = Make();
  // The object is fetched while the manager is still alive, as the reference to the manager must
  // not be used after the destruction.
  engine::SceneObject& object = audio.gameObject();
  world.Destroy(&object);
  world.Step();
  // A stale pointer here would let later callers reach a destroyed manager, so it has to be null
  // once the object is gone.
  EXPECT_EQ(AudioManager::Audio, nullptr);
}

}  // namespace
