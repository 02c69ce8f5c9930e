#pragma once
// Finds the clip names a game asks for: the sound roles it plays by name and every "Audio/..."
// string in its scene files, so each can get a generated sound before a scene resolves it.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class AudioLibrary;
}

namespace frontend {

// Sorted, without duplicates. Unreadable or broken scene files are skipped with a warning.
std::vector<std::string> ClipNamesInScenes(const std::filesystem::path& scenesFolder);
// Registers a generated clip for each name the library does not have. Returns how many.
int RegisterPlaceholderClips(engine::AudioLibrary& library, const std::vector<std::string>& names);
// The game's sound roles ("Audio/Fly", ...) plus the names found in the scenes folder.
std::vector<std::string> GameClipNamesWithScenes(const std::filesystem::path& scenesFolder);

}  // namespace frontend
