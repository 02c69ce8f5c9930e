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

// Floats compare by bits, so that writing -0.0f over 0.0f is a change, as it is once stored.
template <class T, class V>
bool SameStored(const T& stored, const V& value) {
  if constexpr (std::is_same_v<T, float>) {
    return std::bit_cast<std::uint32_t>(stored) == std::bit_cast<std::uint32_t>(value);
  } else {
    return stored == value;
  }
}

constexpr int kBadRowsReported = 10;

// A key as it may appear in a log line: control characters shown as '?', long keys cut.
std::string Printable(std::string_view key) {
  std::string out(key.substr(0, 120));
  std::replace_if(
      out.begin(), out.end(),
      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, '?');
  if (key.size() > 120) out += "...";
  return out;
}

}  // namespace

Prefs::Prefs(const PrefsSettings& settings)
    : framesPerCommit_(std::max(1, settings.framesPerCommit)) {
  Open(settings);
}

Prefs::~Prefs() {
  Flush();
}

void Prefs::Open(const PrefsSettings& settings) {
  if (settings.inMemory) {
    db_.OpenInMemory();
    return;
  }
  std::filesystem::path folder = ResolveDataFolder(settings.dataDir, ProcessEnv);
  std::string why;
  if (!EnsureFolder(folder, why)) {
    KeepInMemory("cannot create the data folder " + folder.string() + ": " + why);
    return;
  }
  OpenFile(folder, settings);
}

void Prefs::OpenFile(const std::filesystem::path& folder, const PrefsSettings& settings) {
  file_ = folder / kFileName;
  StoreOpenStatus status = OpenAndLoad();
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
    status = OpenAndLoad();
  }
  if (status != StoreOpenStatus::Opened) {
    KeepInMemory("cannot use the store " + file_.string() + " (" + db_.LastError() +
                 "); the file is left as it is");
  }
}

StoreOpenStatus Prefs::OpenAndLoad() {
  StoreOpenStatus status = db_.Open(file_);
  if (status == StoreOpenStatus::Opened && !Load()) status = StoreOpenStatus::Unusable;
  return status;
}

void Prefs::KeepInMemory(const std::string& reason) {
  Log::Error("Prefs: " + reason + "; the settings of this run are kept in memory only");
  file_.clear();
  mirror_.clear();
  unreadable_.clear();
  db_.OpenInMemory();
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
        unreadable_.emplace(key);
        if (++bad <= kBadRowsReported) {
          Log::Warning("Prefs: ignored the stored entry \"" + Printable(key) + "\" in " +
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
  auto it = mirror_.find(key);
  if (it == mirror_.end()) {
    it = mirror_.emplace(std::string(key), Entry{}).first;
    if (!unreadable_.empty()) {
      if (auto u = unreadable_.find(key); u != unreadable_.end()) {
        unreadable_.erase(u);
        it->second.inFile = true;
      }
    }
  } else if (const T* current = it->second.value ? std::get_if<T>(&*it->second.value) : nullptr;
             current && SameStored(*current, value)) {
    return;
  }
  it->second.value.emplace(std::in_place_type<T>, std::forward<V>(value));
  MarkDirty(*it);
}

void Prefs::SetInt(std::string_view key, int value) {
  Write<int>(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    Log::Warning("Prefs: refused to store NaN under \"" + Printable(key) + "\"");
    return;
  }
  Write<float>(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  Write<std::string>(key, value);
}

void Prefs::MarkDirty(Mirror::value_type& node) {
  if (node.second.dirty) return;
  node.second.dirty = true;
  dirty_.push_back(&node);
}

void Prefs::DeleteKey(std::string_view key) {
  auto it = mirror_.find(key);
  if (it != mirror_.end()) {
    if (!it->second.value) return;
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
  dirty_.clear();
  mirror_.clear();
  unreadable_.clear();
  clearAll_ = true;
}

bool Prefs::Commit(Durability durability) {
  if (!HasPendingWrites()) return true;
  bool ok = db_.Begin(durability);
  if (ok && clearAll_) ok = db_.RemoveAll();
  for (std::size_t i = 0; ok && i < dirty_.size(); ++i) {
    const auto& [key, entry] = *dirty_[i];
    if (!entry.value) {
      ok = db_.Remove(key);
    } else {
      ok = entry.inFile ? db_.Update(key, *entry.value) : db_.Upsert(key, *entry.value);
    }
  }
  ok = ok ? db_.Commit() : (db_.Rollback(), false);
  if (!ok) {
    // The mirror keeps every change; the next commit tries again, so nothing is lost.
    if (!failing_) {
      Log::Error("Prefs: could not save to " + (file_.empty() ? "memory" : file_.string()) + " (" +
                 db_.LastError() + "); the changes are kept and saved when possible");
    }
    failing_ = true;
    return false;
  }
  for (auto* node : dirty_) {
    node->second.dirty = false;
    node->second.inFile = true;
    if (!node->second.value) mirror_.erase(mirror_.find(node->first));
  }
  dirty_.clear();
  clearAll_ = false;
  if (failing_) Log::Info("Prefs: saving works again");
  failing_ = false;
  return true;
}

void Prefs::Flush() {
  if (Commit(Durability::Full) && !file_.empty() && !db_.Checkpoint()) {
    Log::Warning("Prefs: " + db_.LastError());
  }
}

void Prefs::FrameEnd() {
  if (++framesSinceCommit_ < framesPerCommit_) return;
  framesSinceCommit_ = 0;
  Commit(Durability::Frame);
}

void Prefs::ApplicationPause(bool paused) {
  if (paused) Flush();
}

void Prefs::Quit() {
  Flush();
}

void Prefs::Save() {
  Flush();
}

}  // namespace engine
