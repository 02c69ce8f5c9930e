#pragma once
// Moving a damaged store file aside (with its journal) under a name that says it is corrupt
// and when it was found, so that nothing is deleted and a fresh store can take its place.
#include <chrono>
#include <filesystem>
#include <string>

namespace engine {

// "<file>.corrupt-YYYYMMDDTHHMMSSZ", with "-2", "-3", ... appended while that name is taken.
std::filesystem::path CorruptName(const std::filesystem::path& file,
                                  std::chrono::system_clock::time_point when);

// Renames `file` (and its "-wal" journal, which belongs to it) to CorruptName and drops its
// "-shm" index. Returns the new name, or an empty path with the reason in `why`.
std::filesystem::path MoveAside(const std::filesystem::path& file,
                                std::chrono::system_clock::time_point when, std::string& why);

}  // namespace engine
