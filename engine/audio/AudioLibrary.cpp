/*
 * Holds clips in a map by resource name, filled from code or by scanning a folder. LoadFolder
 * builds a name from each file's path, reads its length and passes both to Register, which does
 * the checking and the storing. Load is Find plus a warning, with warned_ remembering the names
 * already reported.
 */
#include "engine/audio/AudioLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/audio/WavInfo.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::string Lower(std::string s) {
  // std::tolower is undefined for negative values, which a plain char may hold, hence unsigned
  // char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool IsOtherAudio(const std::string& ext) {
  return ext == ".ogg" || ext == ".mp3" || ext == ".flac" || ext == ".opus";
}

}  // namespace

AudioClipPtr AudioLibrary::Register(std::string name, double duration, std::string path) {
  // Written as !(duration > 0) so that NaN is refused too; isfinite then catches infinity.
  if (name.empty() || !(duration > 0) || !std::isfinite(duration)) {
    Log::Warning("AudioLibrary: refused clip '" + name + "' (needs a name and a positive length)");
    return nullptr;
  }
  auto clip = std::make_shared<const AudioClip>(AudioClip{name, duration, std::move(path)});
  warned_.erase(name);
  // Replaces a clip of the same name; code still holding the old pointer keeps the old clip.
  clips_[std::move(name)] = clip;
  return clip;
}

int AudioLibrary::LoadFolder(const std::filesystem::path& folder, std::string_view prefix) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    Log::Warning("AudioLibrary: no audio folder at " + folder.string());
    return 0;
  }
  std::vector<fs::path> files;
  // The error code replaces exceptions: a failing scan ends early and the files found so far are
  // still loaded.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());  // the same clips win on every machine
  int count = 0;
  for (const auto& file : files) {
    std::string ext = Lower(file.extension().string());
    if (IsOtherAudio(ext)) {
      Log::Warning("AudioLibrary: " + file.string() + ": only WAV clips are read, skipped");
      continue;
    }
    if (ext != ".wav") continue;
    std::string error;
    auto duration = ReadWavDuration(file, error);
    if (!duration) {
      Log::Warning("AudioLibrary: " + file.string() + ": " + error + ", skipped");
      continue;
    }
    fs::path relative = file.lexically_relative(folder);
    relative.replace_extension();
    // Below folder assets/audio, assets/audio/ui/Click.wav becomes "Audio/ui/Click";
    // generic_string gives forward slashes on every platform.
    std::string name = std::string(prefix) + "/" + relative.generic_string();
    if (Register(name, *duration, file.string())) ++count;
  }
  return count;
}

AudioClipPtr AudioLibrary::Load(std::string_view name) {
  if (auto clip = Find(name)) return clip;
  // insert reports true only for a name not yet in the set, which limits the warning to once.
  if (warned_.insert(std::string(name)).second) {
    Log::Warning("Audio clip not found: " + std::string(name));
  }
  return nullptr;
}

AudioClipPtr AudioLibrary::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, clip] : clips_)
    names.push_back(name);
  return names;
}

}  // namespace engine
