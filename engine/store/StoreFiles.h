#pragma once
// The store's files: keeping them private to the user, and moving a damaged one aside (with its
// journal) under a name that says it is corrupt and when it was found, so that nothing is
// deleted and a fresh store can take its place.
#include <chrono>
#include <filesystem>
#include <string>

namespace engine {

// Keeps the store readable by this user only: a missing store is created empty with mode 0600
// (SQLite gives its journal and index the same mode, whatever the umask), and an existing file,
// journal or index of ours that others may read or write is narrowed to 0600. A symbolic link is
// left alone (the store refuses to open one). False, with the reason, when that failed.
bool PrepareStoreFile(const std::filesystem::path& file, std::string& why);

// "<file>.corrupt-YYYYMMDDTHHMMSSZ", with "-2", "-3", ... appended while that name is taken.
std::filesystem::path CorruptName(const std::filesystem::path& file,
                                  std::chrono::system_clock::time_point when);

// Renames `file` (and its "-wal" journal, which belongs to it) to CorruptName and drops its
// "-shm" index. Returns the new name, or an empty path with the reason in `why`.
std::filesystem::path MoveAside(const std::filesystem::path& file,
                                std::chrono::system_clock::time_point when, std::string& why);

}  // namespace engine
