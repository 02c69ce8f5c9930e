/*
 * Gathers clip names from the scene files and the game's own list, and registers a placeholder for
 * each name the library lacks.
 */
#include "frontend/audio/ClipCatalog.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Log.h"
#include "frontend/audio/PlaceholderSounds.h"

namespace frontend {

namespace {

// Walks the whole JSON tree; for objects only the values are visited, not the keys. "Audio/Click"
// is kept, a bare "Audio/" is not, and duplicates are left for the caller to remove.
void CollectAudioStrings(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s.rfind("Audio/", 0) == 0 && s.size() > 6) out.push_back(s);
  } else if (j.is_array() || j.is_object()) {
    for (const auto& child : j)
      CollectAudioStrings(child, out);
  }
}

}  // namespace

std::vector<std::string> ClipNamesInScenes(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // Parsing without exceptions yields a discarded value, so one broken file is skipped and the
    // rest are still read.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
      engine::Log::Warning("Audio: cannot read clip names from '" + entry.path().string() +
                           "' (not valid JSON)");
      continue;
    }
    CollectAudioStrings(doc, names);
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::string> GameClipNamesWithScenes(const std::filesystem::path& scenesFolder) {
  std::vector<std::string> names = ClipNamesInScenes(scenesFolder);
  for (std::string_view role : GameClipNames())
    names.push_back("Audio/" + std::string(role));
  // The appended names break the order, and unique removes only neighbouring duplicates, so the
  // list is sorted again.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

int RegisterPlaceholderClips(engine::AudioLibrary& library, const std::vector<std::string>& names) {
  int added = 0;
  for (const std::string& name : names) {
    // A clip already in the library is left as it is and not counted.
    if (library.Find(name)) continue;
    if (library.Register(name, PlaceholderDuration(name))) ++added;
  }
  return added;
}

}  // namespace frontend
