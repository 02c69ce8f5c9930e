/*
 * Reads environment variables and finds the user's home folder. HomeFolder tries $HOME, then the
 * account lookup, and accepts a result only if it is absolute and an existing folder; an injected
 * lookup replaces the process's own.
 */
#include "engine/device/Environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {

std::optional<std::string> ProcessEnv(std::string_view name) {
  // getenv needs a terminated string, which a string_view does not promise, hence the copy.
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> AccountHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when there is no fixed limit, so 16384 bytes are used instead.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when no entry matches, so found must be checked. Its pw_dir points
  // into buffer and is copied before that goes away.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    return std::string(found->pw_dir);
  }
  return std::nullopt;
}

std::optional<std::string> HomeFolder(const EnvLookup& env, const AccountHomeLookup& account,
                                      std::string& why) {
  std::optional<std::string> home = env ? env("HOME") : ProcessEnv("HOME");
  std::string tried;
  if (home && !home->empty() && !std::filesystem::path(*home).is_absolute()) {
    tried = "$HOME (" + *home + ") is not an absolute path";
    // Dropping a relative $HOME leads into the account lookup below, while tried keeps the reason
    // in case that fails too.
    home.reset();
  }
  if (!home || home->empty()) {
    home = account ? account() : AccountHome();
    if (!home || home->empty()) {
      why = (tried.empty() ? std::string("$HOME is not set") : tried) +
            " and the password database gives no home folder for user " + std::to_string(getuid());
      return std::nullopt;
    }
    if (!std::filesystem::path(*home).is_absolute()) {
      why = "the password database's home folder (" + *home + ") is not an absolute path";
      return std::nullopt;
    }
  }
  // The error_code overload reports a failed lookup as false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_directory(*home, ec)) {
    why = "the home folder " + *home + " does not exist";
    return std::nullopt;
  }
  return home;
}

}  // namespace engine
