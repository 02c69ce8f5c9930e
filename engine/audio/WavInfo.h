#pragma once
// Reads the length of a RIFF/WAVE file from its header (no samples are decoded), so clips
// listed from a folder know how long they play.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The duration in seconds, or nullopt with `error` saying what is wrong with the file.
std::optional<double> ReadWavDuration(const std::filesystem::path& file, std::string& error);
// The same over bytes in memory (the first bytes of a file and its total size are enough).
std::optional<double> ParseWavDuration(const std::string& bytes, std::string& error);

}  // namespace engine
