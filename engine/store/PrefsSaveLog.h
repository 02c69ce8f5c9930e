#pragma once
// What the log says about saving the store: one error when saving starts to fail (the file
// locked by another process, or keys that cannot be written), another whenever more keys start
// failing, a line when everything is saved again, and at exit how many keys were never saved.
// Silent while nothing changes, so a failing store does not flood the log.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PrefsSaveLog {
 public:
  // Where the store lives, for the messages.
  void SetFile(std::string file) { file_ = std::move(file); }

  // A commit found the file locked by another connection; `pending` keys wait.
  void Locked(std::string_view error, std::size_t pending);
  // A transaction went through (or failed on its own), so the file is not locked now.
  void Unlocked() { locked_ = false; }
  // Keys that have just started failing, each written on its own.
  void KeysFailed(const std::vector<std::string>& keys, std::string_view error);
  // Nothing is pending any more.
  void AllSaved();
  // At quit and destruction: `unsaved` keys are lost with this run. Said once per count.
  void AtExit(std::size_t unsaved, std::string_view error);

 private:
  std::string file_;
  bool locked_ = false;
  bool troubleReported_ = false;  // since everything was last saved
  std::optional<std::size_t> exitReported_;
};

}  // namespace engine
