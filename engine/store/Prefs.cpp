/*
 * Holds typed settings in a mirror in memory and carries changes to an SQLite database in batches.
 * Setters and DeleteKey change a mirror node and queue its address in dirty_, while DeleteAll
 * raises clearAll_ instead. Commit takes both, tries one transaction, falls back to one per key if
 * that fails, and lets DropSaved retire what was saved. Keys that fail alone stay queued under
 * their own retry schedule. If no file can be used, KeepInMemory puts an in-memory database behind
 * the same code, so reads and writes work as before.
 */
#include "engine/store/Prefs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/device/DataFolders.h"
#include "engine/store/StoreFiles.h"

namespace engine {
namespace {

using std::chrono::milliseconds;

// Floats compare by bits, so that writing -0.0f over 0.0f is a change, as it is once stored.
template <class T, class V>
bool SameStored(const T& stored, const V& value) {
  if constexpr (std::is_same_v<T, float>) {
    return std::bit_cast<std::uint32_t>(stored) == std::bit_cast<std::uint32_t>(value);
  } else {
    return stored == value;
  }
}

// With 13 bad rows, Load logs ten of them by key and then one line for the other 3.
constexpr int kBadRowsReported = 10;

bool Stops(WriteOutcome outcome) {
  // These outcomes concern the whole database, not one key, so trying the next key would gain
  // nothing.
  return outcome == WriteOutcome::Locked || outcome == WriteOutcome::Deferred;
}

}  // namespace

// A frame count below 1 becomes 1, which commits in each FrameEnd, and a negative wait becomes
// none.
Prefs::Prefs(const PrefsSettings& settings)
    : framesPerCommit_(std::max(1, settings.framesPerCommit)),
      lockWait_(std::max(milliseconds(0), settings.lockWait)) {
  Open(settings);
}

Prefs::~Prefs() {
  // After Quit with everything saved, this finds nothing pending and returns at once.
  Flush(lockWait_);
  ReportAtExit();
}

void Prefs::Open(const PrefsSettings& settings) {
  // Memory mode by request leaves memoryOnly_ empty, so unlike KeepInMemory it logs no loss of
  // settings at exit.
  if (settings.inMemory) {
    db_.OpenInMemory(settings.migrations);
    return;
  }
  FolderSources sources{settings.env, settings.accountHome};
  std::string why;
  std::filesystem::path folder = ResolveDataFolder(settings.dataDir, sources, why);
  if (folder.empty()) {
    KeepInMemory("there is no data folder: " + why);
    return;
  }
  switch (EnsurePrivateFolder(folder, why)) {
    case FolderCheck::Ready:
      OpenFile(folder, settings);
      return;
    case FolderCheck::CannotCreate:
      KeepInMemory("cannot create the data folder " + folder.string() + ": " + why);
      return;
    case FolderCheck::Refused:
      KeepInMemory("refused the data folder " + folder.string() + ": " + why);
      return;
  }
}

void Prefs::OpenFile(const std::filesystem::path& folder, const PrefsSettings& settings) {
  file_ = folder / kFileName;
  saveLog_.SetFile(file_.string());
  StoreOpenStatus status = OpenAndLoad(settings);
  // Only an unusable store is moved aside, and only once: the database is closed first, then a
  // fresh file is opened under the same name.
  if (status == StoreOpenStatus::Unusable) {
    std::string reason = db_.LastError();
    db_.Close();
    std::string why;
    auto now = settings.clock ? settings.clock() : std::chrono::system_clock::now();
    std::filesystem::path moved = MoveAside(file_, now, why);
    if (moved.empty()) {
      KeepInMemory("the store " + file_.string() + " is unreadable (" + reason +
                   ") and could not be moved aside (" + why + ")");
      return;
    }
    Log::Warning("Prefs: the store " + file_.string() + " could not be used (" + reason +
                 "); moved it to " + moved.string() + " and started a fresh store");
    status = OpenAndLoad(settings);
  }
  // Reached by a fresh store that failed too, and by any other status that is not Opened; the
  // latter leaves the original file in place.
  if (status != StoreOpenStatus::Opened) {
    KeepInMemory("cannot use the store " + file_.string() + " (" + db_.LastError() +
                 "); the file is left as it is");
    return;
  }
  if (int from = db_.MigratedFrom(); from > 0) {
    Log::Info("Prefs: upgraded " + file_.string() + " from store format " + std::to_string(from) +
              " to " + std::to_string(TargetVersion(settings.migrations)));
  }
}

StoreOpenStatus Prefs::OpenAndLoad(const PrefsSettings& settings) {
  std::string why;
  // Only a warning: whether the store can be used is decided by the open that follows.
  if (!PrepareStoreFile(file_, why)) {
    Log::Warning("Prefs: " + why);
  }
  StoreOpenStatus status = db_.Open(file_, settings.migrations, lockWait_);
  // A store that opens but cannot be read through counts as unusable, so OpenFile moves it aside
  // as well.
  if (status == StoreOpenStatus::Opened && !Load()) status = StoreOpenStatus::Unusable;
  return status;
}

void Prefs::KeepInMemory(const std::string& reason) {
  Log::Error("Prefs: " + reason + "; the settings of this run are kept in memory only");
  // A reason that is not empty is also the flag for this mode, tested by MarkDirty, DeleteAll and
  // ReportAtExit.
  memoryOnly_ = reason;
  file_.clear();
  // dirty_ points into mirror_, so it is emptied first. Entries from a load that broke off are
  // dropped too, and the run starts from defaults.
  dirty_.clear();
  mirror_.clear();
  unreadable_.clear();
  saveLog_.SetFile("memory");
  // The built-in format: the one the statements are written for, whatever failed on disk.
  db_.OpenInMemory(BuiltInMigrations());
}

bool Prefs::Load() {
  mirror_.clear();
  unreadable_.clear();
  int bad = 0;
  bool ok = db_.ReadAll(
      [this](std::string key, PrefsValue value) {
        mirror_.insert_or_assign(std::move(key), Entry{std::move(value), false, true});
      },
      [this, &bad](std::string_view key, std::string_view why) {
        // The key is remembered although its value is lost, so that Write and DeleteKey know a row
        // exists. Bad rows alone do not fail the load; only the result of ReadAll does.
        unreadable_.emplace(key);
        if (++bad <= kBadRowsReported) {
          Log::Warning("Prefs: ignored the stored entry " + QuotedKey(key) + " in " +
                       file_.string() + ": " + std::string(why));
        }
      });
  if (bad > kBadRowsReported) {
    Log::Warning("Prefs: ignored " + std::to_string(bad - kBadRowsReported) +
                 " more unreadable entries in " + file_.string());
  }
  return ok;
}

const PrefsValue* Prefs::Stored(std::string_view key) const {
  auto it = mirror_.find(key);
  // A deleted key keeps its node until the deletion is committed, so an empty value must read as
  // absent. The pointer returned leads into the mirror and holds only until that entry changes.
  if (it == mirror_.end() || !it->second.value) return nullptr;
  return &*it->second.value;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  const PrefsValue* v = Stored(key);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  const PrefsValue* v = Stored(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const PrefsValue* v = Stored(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) const {
  return Stored(key) != nullptr;
}

std::optional<PrefsValue> Prefs::Find(std::string_view key) const {
  const PrefsValue* v = Stored(key);
  return v ? std::optional<PrefsValue>(*v) : std::nullopt;
}

template <class T, class V>
void Prefs::Write(std::string_view key, V&& value) {
  // Setting 5 over a stored int 5 queues nothing, while 5 over the float 5.0f changes the type and
  // is written. A key whose deletion is still pending reuses its node, which keeps inFile correct.
  auto it = mirror_.find(key);
  if (it == mirror_.end()) {
    it = mirror_.emplace(std::string(key), Entry{}).first;
    if (!unreadable_.empty()) {
      if (auto u = unreadable_.find(key); u != unreadable_.end()) {
        unreadable_.erase(u);
        // The unreadable row is still in the file, and WriteEntry passes this on to the database.
        it->second.inFile = true;
      }
    }
  } else if (const T* current = it->second.value ? std::get_if<T>(&*it->second.value) : nullptr;
             current && SameStored(*current, value)) {
    return;
  }
  // Naming the alternative fixes the stored type, and lets a string_view build the std::string in
  // place.
  it->second.value.emplace(std::in_place_type<T>, std::forward<V>(value));
  MarkDirty(*it);
}

void Prefs::SetInt(std::string_view key, int value) {
  Write<int>(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    Log::Warning("Prefs: refused to store NaN under " + QuotedKey(key));
    return;
  }
  Write<float>(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  Write<std::string>(key, value);
}

void Prefs::MarkDirty(Node& node) {
  if (!memoryOnly_.empty()) changedInMemory_ = true;
  // The flag keeps a node in dirty_ at most once; several writes before a commit send just the
  // last value.
  if (node.second.dirty) return;
  node.second.dirty = true;
  dirty_.push_back(&node);
}

void Prefs::DeleteKey(std::string_view key) {
  auto it = mirror_.find(key);
  if (it != mirror_.end()) {
    if (!it->second.value) return;
    // The node stays behind as a marker, since dirty_ needs its address and the commit needs its
    // key. DropSaved erases it.
    it->second.value.reset();
    MarkDirty(*it);
    return;
  }
  // An entry the mirror could not read still lives in the file; delete it there too.
  if (auto u = unreadable_.find(key); u != unreadable_.end()) {
    unreadable_.erase(u);
    MarkDirty(*mirror_.emplace(std::string(key), Entry{std::nullopt, false, true}).first);
  }
}

void Prefs::DeleteAll() {
  // Pointers go before the nodes they point to. Writes still pending are dropped, as the clear
  // would wipe them anyway. Keys set from here on start with inFile false, which is right because
  // the clear runs before them.
  dirty_.clear();
  mirror_.clear();
  unreadable_.clear();
  clearAll_ = true;
  if (!memoryOnly_.empty()) changedInMemory_ = true;
}

std::size_t Prefs::FailingKeys() const {
  return static_cast<std::size_t>(
      std::count_if(dirty_.begin(), dirty_.end(), [](const Node* n) { return n->second.failing; }));
}

// One pass: keys that failed before are retried on their own when due, the others go in one
// transaction, and if that fails each of them is written on its own.
bool Prefs::Commit(Durability durability, milliseconds lockWait, bool retryFailing) {
  if (!HasPendingWrites()) return true;
  // A commit that may not wait gives way when the database asks for it, and everything stays
  // pending. One with a wait, as at pause or exit, skips this test.
  if (lockWait.count() == 0 && db_.HoldBackForJournal()) return false;
  newlyFailing_.clear();
  WriteOutcome outcome = WriteOutcome::Done;
  bool anyFailing = FailingKeys() > 0;
  if (retryFailing && anyFailing) {
    framesSinceRetry_ = 0;
    outcome = WriteEachAlone(true, durability, lockWait);
  }
  // Nodes the retry has just saved are still in dirty_ with failing set, so they do not count as
  // fresh.
  bool anyFresh = clearAll_ || std::any_of(dirty_.begin(), dirty_.end(),
                                           [](const Node* n) { return !n->second.failing; });
  if (!Stops(outcome) && anyFresh) {
    WriteOutcome together = WriteTogether(durability, lockWait);
    // If one key in ten is bad, the shared transaction is undone, nine are then saved alone and
    // the tenth is marked failing. A lock does not lead here.
    if (together == WriteOutcome::Failed) together = WriteEachAlone(false, durability, lockWait);
    // A success here must not hide a failed retry: Failed then Done stays Failed, but Failed then
    // Locked becomes Locked.
    if (together != WriteOutcome::Done || outcome == WriteOutcome::Done) outcome = together;
  }
  // Comes before Report, which counts what is left in dirty_.
  DropSaved();
  Report(outcome);
  bool all = !HasPendingWrites();
  // While even one key is pending, later frame commits stay fully synced.
  if (all && durability == Durability::Full) syncFully_ = false;
  return all;
}

WriteOutcome Prefs::WriteTogether(Durability durability, milliseconds lockWait) {
  WriteOutcome outcome = db_.Begin(durability, lockWait);
  if (outcome != WriteOutcome::Done) return outcome;
  // The clear shares the transaction with the keys set after it, so the file gets both or neither.
  bool ok = !clearAll_ || db_.RemoveAll();
  for (std::size_t i = 0; ok && i < dirty_.size(); ++i) {
    // Keys known to fail are left out, or they would undo the whole batch each time.
    if (!dirty_[i]->second.failing) ok = WriteEntry(*dirty_[i]);
  }
  if (!ok) {
    outcome = db_.LastOutcome();
    db_.Rollback();
    if (outcome == WriteOutcome::Failed) failError_ = db_.LastError();
    return outcome;
  }
  outcome = db_.Commit();
  if (outcome == WriteOutcome::Failed) failError_ = db_.LastError();
  if (outcome != WriteOutcome::Done) return outcome;
  // Cleared only after the commit succeeded; on any earlier return the clear and the keys are
  // still queued.
  clearAll_ = false;
  for (Node* node : dirty_) {
    if (!node->second.failing) node->second.dirty = false;
  }
  return outcome;
}

// A pending DeleteAll goes first and alone: no key may be written before it.
WriteOutcome Prefs::WriteClear(Durability durability, milliseconds lockWait) {
  if (!clearAll_) return WriteOutcome::Done;
  WriteOutcome outcome = db_.Begin(durability, lockWait);
  if (outcome != WriteOutcome::Done) return outcome;
  if (!db_.RemoveAll()) {
    outcome = db_.LastOutcome();
    db_.Rollback();
    return outcome;
  }
  outcome = db_.Commit();
  if (outcome == WriteOutcome::Done) clearAll_ = false;
  return outcome;
}

// Each key (those failing before, or the others) in its own transaction. Stops at a lock; a key
// that cannot be written is marked failing and the next one is tried.
WriteOutcome Prefs::WriteEachAlone(bool failing, Durability durability, milliseconds lockWait) {
  WriteOutcome outcome = WriteClear(durability, lockWait);
  // The keys were not tried, so none is marked failing and they count as fresh again next time.
  if (outcome != WriteOutcome::Done) {
    if (outcome == WriteOutcome::Failed) failError_ = db_.LastError();
    return outcome;
  }
  bool anyFailed = false;
  // Saved nodes only lose their dirty flag here, since removing them would disturb this loop. If a
  // lock stops it halfway, the keys already committed stay saved.
  for (Node* node : dirty_) {
    if (node->second.failing != failing) continue;
    outcome = db_.Begin(durability, lockWait);
    if (Stops(outcome)) return outcome;
    if (outcome == WriteOutcome::Done) {
      if (WriteEntry(*node)) {
        outcome = db_.Commit();
      } else {
        outcome = db_.LastOutcome();
        db_.Rollback();
      }
    }
    if (Stops(outcome)) return outcome;
    if (outcome == WriteOutcome::Done) {
      node->second.dirty = false;
    } else {
      failError_ = db_.LastError();
      MarkFailing(*node);
      anyFailed = true;
    }
  }
  return anyFailed ? WriteOutcome::Failed : WriteOutcome::Done;
}

bool Prefs::WriteEntry(const Node& node) {
  const auto& [key, entry] = node;
  // A key set and deleted before any commit also takes this route, though the file may have no row
  // for it.
  if (!entry.value) return db_.Remove(key);
  return db_.Write(key, *entry.value, entry.inFile);
}

void Prefs::MarkFailing(Node& node) {
  // Each key is reported when it starts to fail, not on each retry. DropSaved resets the flag, so
  // a later failure is reported anew.
  if (node.second.failing) return;
  node.second.failing = true;
  newlyFailing_.push_back(node.first);
}

// Saved nodes leave the pending list; a saved deletion leaves the mirror too.
void Prefs::DropSaved() {
  std::erase_if(dirty_, [this](Node* node) {
    Entry& entry = node->second;
    if (entry.dirty) return false;
    entry.failing = false;
    // A saved value now has a row, a saved deletion has none. The mirror node is erased last, as
    // entry refers into it.
    entry.inFile = entry.value.has_value();
    if (!entry.value) mirror_.erase(mirror_.find(node->first));
    return true;
  });
}

void Prefs::Report(WriteOutcome outcome) {
  saveLog_.KeysFailed(newlyFailing_, failError_);
  if (outcome == WriteOutcome::Locked) {
    saveLog_.Locked(db_.LastError(), dirty_.size());
  } else if (outcome != WriteOutcome::Deferred) {
    // Any outcome but Locked and Deferred shows the lock was not in the way, even Failed. Deferred
    // tells nothing about it, so neither call is made.
    saveLog_.Unlocked();
  }
  if (!HasPendingWrites()) saveLog_.AllSaved();
}

void Prefs::Flush(milliseconds lockWait) {
  // Set before the commit: if a lock holds it up, the following frame commits still sync fully.
  syncFully_ = true;
  Commit(Durability::Full, lockWait, true);
}

void Prefs::ReportAtExit() {
  if (!memoryOnly_.empty()) {
    if (changedInMemory_) {
      Log::Error("Prefs: the settings changed in this run are not saved (" + memoryOnly_ + ")");
      // Quit and the destructor both come here; resetting the flag keeps the error from being
      // logged twice.
      changedInMemory_ = false;
    }
    return;
  }
  // A pending clear counts as one change, so 3 dirty keys and a clear make 4.
  saveLog_.AtExit(dirty_.size() + (clearAll_ ? 1 : 0), db_.LastError());
}

void Prefs::FrameEnd() {
  if (framesSinceRetry_ < kRetryFrames) ++framesSinceRetry_;  // a long run must not overflow it
  // With framesPerCommit_ at 3, the third, sixth and ninth calls commit. A retry waits for such a
  // call too: at 50 frames per commit, a key retried at frame 0 is due at frame 100, not 60.
  if (++framesSinceCommit_ < framesPerCommit_) return;
  framesSinceCommit_ = 0;
  Commit(syncFully_ ? Durability::Full : Durability::Frame, milliseconds(0),
         framesSinceRetry_ >= kRetryFrames);
}

void Prefs::ApplicationPause(bool paused) {
  if (!paused) return;
  Flush(lockWait_);
  // The platform may kill a paused app; the copy into the main file runs in the background.
  db_.RequestTruncate();
}

void Prefs::Quit() {
  Flush(lockWait_);
  db_.RequestTruncate();
  ReportAtExit();
}

void Prefs::Save() {
  syncFully_ = true;
  // Keys that failed before are tried now too, whatever the frame count says.
  Commit(Durability::Full, milliseconds(0), true);
}

}  // namespace engine
