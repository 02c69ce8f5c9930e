#pragma once
// The world's clips by resource name, from a folder of WAV files or code. A missing name is a
// warning (once per name) and no clip, which plays as silence.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class World;

class AudioLibrary : public WorldSystem {
 public:
  explicit AudioLibrary(World&) {}

  // Adds or replaces a clip. A length that is not a positive number is refused (null).
  AudioClipPtr Register(std::string name, double duration, std::string path = {});
  // Registers every .wav below `folder` as prefix + "/" + its relative path without the
  // extension (assets/audio/Fly.wav -> "Audio/Fly"). Unreadable files are warnings naming the
  // file and are skipped; other audio formats are skipped with a warning (their length is not
  // known without decoding). Returns how many clips were registered.
  int LoadFolder(const std::filesystem::path& folder, std::string_view prefix = "Audio");

  // The clip, or null with the warning "Audio clip not found: NAME" the first time.
  AudioClipPtr Load(std::string_view name);
  // The clip or null, quietly.
  AudioClipPtr Find(std::string_view name) const;
  std::vector<std::string> Names() const;
  std::size_t size() const { return clips_.size(); }

 private:
  std::map<std::string, AudioClipPtr, std::less<>> clips_;
  std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
