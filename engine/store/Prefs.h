#pragma once
// The persistent key-value store: int, float and string values by key, on SQLite.
// Reads come from an in-memory mirror and a write is visible at once; the writes of a frame are
// committed in one transaction at the end of that frame, and at pause and quit with a full sync.
// A kill loses at most the current frame and never damages the file (WAL journal). A file that
// cannot be read is moved aside with a warning and a fresh store is used. No store work waits
// in a frame. Main thread only.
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
#include "engine/device/Environment.h"
#include "engine/store/PrefsDatabase.h"
#include "engine/store/PrefsSaveLog.h"
#include "engine/store/PrefsSchema.h"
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
  // How long opening, pause and exit wait for a lock another process holds. Frame commits and
  // Save never wait: they retry next frame.
  std::chrono::milliseconds lockWait{250};
  // Where the default data folder comes from; empty: the process environment and the password
  // database.
  EnvLookup env;
  AccountHomeLookup accountHome;
  // The store's formats and their migrations (tests bring their own); read only while opening.
  std::span<const PrefsMigration> migrations = BuiltInMigrations();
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
  // Commits now, fully synced; never waits for a lock (what cannot be written stays pending
  // and goes with the next frame, still fully synced).
  void Save();

  // The stored value with its type, or nullopt when absent (for tools and automation).
  std::optional<PrefsValue> Find(std::string_view key) const;

  // A key that could not be written on its own is retried every this many frames (and at
  // pause, Save and exit) instead of every frame, so a full disk costs the frames nothing.
  static constexpr int kRetryFrames = 60;

  // Runs after the other systems' frame end, so that their writes join the frame.
  int order() const override { return 1000; }
  // Frame end: the frame's writes in one transaction. When that fails, each key is written on
  // its own, so that one value that cannot be written holds back no other; what fails stays
  // pending and is retried.
  void FrameEnd() override;
  // Pause (the platform may kill a paused app) and quit: commit and sync fully.
  void ApplicationPause(bool paused) override;
  void Quit() override;

  // The store file, or empty when this run keeps its settings in memory only.
  const std::filesystem::path& File() const { return file_; }
  bool HasPendingWrites() const { return clearAll_ || !dirty_.empty(); }
  // Keys with changes not yet in the file, and those of them that failed on their own.
  std::size_t PendingKeys() const { return dirty_.size(); }
  std::size_t FailingKeys() const;
  // What the store did so far, and a wait until its checkpoint thread is idle (tests and
  // benchmarks).
  PrefsStats Stats() const { return db_.Stats(); }
  void DrainCheckpoints() { db_.DrainCheckpoints(); }
  // Journal checkpoints run in the background so far.
  int BackgroundCheckpoints() const { return Stats().checkpoints.rounds; }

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
    bool inFile = false;   // the file holds a row for the key
    bool failing = false;  // could not be written on its own; retried every kRetryFrames
  };
  using Mirror = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
  using Node = Mirror::value_type;

  void Open(const PrefsSettings& settings);
  void OpenFile(const std::filesystem::path& folder, const PrefsSettings& settings);
  StoreOpenStatus OpenAndLoad(const PrefsSettings& settings);
  void KeepInMemory(const std::string& reason);
  bool Load();
  const PrefsValue* Stored(std::string_view key) const;
  template <class T, class V>
  void Write(std::string_view key, V&& value);
  void MarkDirty(Node& node);

  bool Commit(Durability durability, std::chrono::milliseconds lockWait, bool retryFailing);
  WriteOutcome WriteTogether(Durability durability, std::chrono::milliseconds lockWait);
  WriteOutcome WriteEachAlone(bool failing, Durability durability,
                              std::chrono::milliseconds lockWait);
  WriteOutcome WriteClear(Durability durability, std::chrono::milliseconds lockWait);
  bool WriteEntry(const Node& node);
  void MarkFailing(Node& node);
  void DropSaved();
  void Report(WriteOutcome outcome);
  void Flush(std::chrono::milliseconds lockWait);
  void ReportAtExit();

  PrefsDatabase db_;
  std::filesystem::path file_;
  Mirror mirror_;
  std::vector<Node*> dirty_;  // nodes stay put when the map rehashes
  std::unordered_set<std::string, KeyHash, std::equal_to<>> unreadable_;
  bool clearAll_ = false;
  bool syncFully_ = false;  // a full-sync commit (Save, pause) is still to be done
  int framesPerCommit_ = 1;
  int framesSinceCommit_ = 0;
  int framesSinceRetry_ = 0;
  std::chrono::milliseconds lockWait_;
  PrefsSaveLog saveLog_;
  std::vector<std::string> newlyFailing_;
  std::string failError_;
  std::string memoryOnly_;  // why this run keeps its settings in memory only
  bool changedInMemory_ = false;
};

}  // namespace engine
