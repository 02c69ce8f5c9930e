/*
 * Turns changes in the saving state into log lines, with flags that keep a lasting condition from
 * being logged again. Locked and KeysFailed both set troubleReported_, which lets AllSaved
 * announce a recovery only after a reported failure. AllSaved then clears the flags, so the next
 * failure is logged afresh. KeysFailed remembers no keys, so its caller must pass just the newly
 * failing ones.
 */
#include "engine/store/PrefsSaveLog.h"

#include "engine/core/Log.h"
#include "engine/store/PrefsValue.h"

namespace engine {
namespace {

constexpr std::size_t kKeysNamed = 5;

std::string Keys(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " key" : " keys");
}

}  // namespace

void PrefsSaveLog::Locked(std::string_view error, std::size_t pending) {
  if (locked_) return;
  locked_ = true;
  troubleReported_ = true;
  Log::Error("Prefs: could not save to " + file_ + ": another process holds it locked (" +
             std::string(error) + "); " + Keys(pending) + " with changes are kept and retried");
}

void PrefsSaveLog::KeysFailed(const std::vector<std::string>& keys, std::string_view error) {
  if (keys.empty()) return;
  troubleReported_ = true;
  std::string named;
  for (std::size_t i = 0; i < keys.size() && i < kKeysNamed; ++i) {
    named += (i ? ", " : "") + QuotedKey(keys[i]);
  }
  if (keys.size() > kKeysNamed) named += ", ...";
  // A single key stands by its name alone; seven keys a to g give `7 keys ("a", "b", "c", "d",
  // "e", ...)`.
  std::string what = keys.size() == 1 ? named : Keys(keys.size()) + " (" + named + ")";
  Log::Error("Prefs: could not save " + what + " to " + file_ + " (" + std::string(error) +
             "); kept in memory and retried on their own");
}

void PrefsSaveLog::AllSaved() {
  if (troubleReported_) Log::Info("Prefs: saving works again (" + file_ + ")");
  locked_ = false;
  troubleReported_ = false;
  exitReported_.reset();
}

void PrefsSaveLog::AtExit(std::size_t unsaved, std::string_view error) {
  // An empty exitReported_ equals no count, so the first nonzero one is logged.
  if (unsaved == 0 || exitReported_ == unsaved) return;
  exitReported_ = unsaved;
  Log::Error("Prefs: at exit " + Keys(unsaved) + " could not be saved to " + file_ + " (" +
             std::string(error) + "); their changes in this run are lost");
}

}  // namespace engine
