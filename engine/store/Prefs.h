#pragma once
// The persistent key-value store: int, float and string values by key, on SQLite.
// Reads come from an in-memory mirror and a write is visible at once; the writes of a frame are
// committed in one transaction at the end of that frame, and at pause and quit with a full sync.
// A kill loses at most the current frame and never damages the file (WAL journal). A file that
// cannot be read is moved aside with a warning and a fresh store is used. Main thread only.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/store/PrefsDatabase.h"
#include "engine/store/PrefsValue.h"

namespace engine {

struct PrefsSettings {
  std::filesystem::path dataDir;  // the data folder (--data-dir); empty: the platform default
  bool inMemory = false;          // nothing reaches the disk (tests of other systems)
  // Frames per commit. 1 keeps the contract that a kill loses at most the current frame; a
  // headless run racing through simulated time may commit less often (pause, quit and Save
  // still commit at once).
  int framesPerCommit = 1;
  // Time stamp for the name of a moved-aside file; empty: the system clock.
  std::function<std::chrono::system_clock::time_point()> clock;
};

class Prefs : public WorldSystem {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  explicit Prefs(const PrefsSettings& settings = {});
  // Commits what is still pending, fully synced.
  ~Prefs() override;
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // A key stored with another type reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  // NaN cannot be stored (SQLite keeps it as no value); it is refused with a warning.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Commits now, fully synced.
  void Save();

  // The stored value with its type, or nullopt when absent (for tools and automation).
  std::optional<PrefsValue> Find(std::string_view key) const;

  // Runs after the other systems' frame end, so that their writes join the frame.
  int order() const override { return 1000; }
  // Frame end: the frame's writes in one transaction.
  void FrameEnd() override;
  // Pause (the platform may kill a paused app) and quit: commit and sync fully.
  void ApplicationPause(bool paused) override;
  void Quit() override;

  // The store file, or empty when this run keeps its settings in memory only.
  const std::filesystem::path& File() const { return file_; }
  bool HasPendingWrites() const { return clearAll_ || !dirty_.empty(); }
  // Journal checkpoints run in the background so far (for tests and benchmarks).
  int BackgroundCheckpoints() const { return db_.BackgroundCheckpoints(); }

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  struct Entry {
    std::optional<PrefsValue> value;  // empty: deleted, not yet committed
    bool dirty = false;
    bool inFile = false;  // the file holds a row for the key
  };
  using Mirror = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  void Open(const PrefsSettings& settings);
  void OpenFile(const std::filesystem::path& folder, const PrefsSettings& settings);
  StoreOpenStatus OpenAndLoad();
  void KeepInMemory(const std::string& reason);
  bool Load();
  const PrefsValue* Stored(std::string_view key) const;
  template <class T, class V>
  void Write(std::string_view key, V&& value);
  void MarkDirty(Mirror::value_type& node);
  bool Commit(Durability durability);
  void Flush();

  PrefsDatabase db_;
  std::filesystem::path file_;
  Mirror mirror_;
  std::vector<Mirror::value_type*> dirty_;  // nodes stay put when the map rehashes
  std::unordered_set<std::string, KeyHash, std::equal_to<>> unreadable_;
  bool clearAll_ = false;
  bool failing_ = false;
  int framesPerCommit_ = 1;
  int framesSinceCommit_ = 0;
};

}  // namespace engine
