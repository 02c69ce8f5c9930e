/*
 * Answers `sounds [N]` with the stored audio switches, the cash loop's state and what the headless
 * output recorded. On a real device there is no recording, so the answer ends at "output":
 * "device" and has no "recent" or "starts". The handler keeps the world by reference and looks
 * everything else up per call.
 */
#include "app/runner/AudioCommands.h"

#include "app/automation/Numbers.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioOutput.h"
#include "engine/store/Prefs.h"
#include "game/shell/audio/AudioManager.h"

namespace app {
namespace {

// A missing store and a key that was not set both read as null, so a script can tell an unset
// switch from a stored one.
engine::Json Stored(const engine::World& world, const char* key) {
  const auto* prefs = world.Get<engine::Prefs>();
  if (!prefs || !prefs->HasKey(key)) return nullptr;
  return prefs->GetString(key, "");
}

engine::Json Sounds(engine::World& world, const Automation::Call& c, std::string& err) {
  std::int64_t count = 10;
  if (c.args.size() > 1) return err = "sounds takes an optional count", engine::Json();
  if (c.args.size() == 1) {
    std::string why;
    auto n = ReadWhole(c.args[0], 0, 4096, why);
    if (!n) return err = "sounds: the count " + why, engine::Json();
    count = *n;
  }
  const AudioManager* manager = AudioManager::Audio;
  // "cashLoop" is null, not false, while there is no audio manager or it has no cash source.
  engine::Json state = {
      {"MusicToggle", Stored(world, "MusicToggle")},
      {"SfxToggle", Stored(world, "SfxToggle")},
      {"cashLoop", manager && manager->cashAudio ? engine::Json(manager->cashAudio->isPlaying())
                                                 : engine::Json()}};
  // Creates the audio output if the world has none yet, so `sounds` also works before anything has
  // played.
  const engine::HeadlessAudioBackend* heard = world.GetOrEmplace<engine::AudioOutput>().headless();
  if (!heard) {
    state["output"] = "device";
    return state;
  }
  state["output"] = "headless";
  engine::Json recent = engine::Json::array();
  const auto starts = heard->Starts();
  // Takes the tail of the list. With 25 starts and a count of 10 it begins at index 15; with 4
  // starts it begins at 0 and lists all 4. A count of 0 begins at the end and lists none.
  const auto from = starts.size() > static_cast<std::size_t>(count)
                        ? starts.end() - static_cast<std::ptrdiff_t>(count)
                        : starts.begin();
  for (auto it = from; it != starts.end(); ++it) {
    recent.push_back({{"clip", it->clip},
                      {"volume", it->volume},
                      {"loop", it->loop},
                      {"oneShot", it->oneShot},
                      {"source", it->source},
                      {"time", it->time}});
  }
  engine::Json totals = engine::Json::object();
  if (const auto* library = world.Get<engine::AudioLibrary>()) {
    for (const std::string& name : library->Names()) {
      // A clip with no starts is left out, so a missing name in "starts" means zero.
      if (const std::size_t n = heard->StartCount(name)) totals[name] = n;
    }
  }
  state["recent"] = recent;
  state["starts"] = totals;
  return state;
}

}  // namespace

void AddAudioCommands(Automation& automation, engine::World& world) {
  automation.Register(
      "sounds", "sounds [N]",
      [&world](const Automation::Call& c, std::string& err) { return Sounds(world, c, err); });
}

}  // namespace app
