#pragma once
// Lookup of environment variables and of the account's home folder, injectable so that folder
// rules can be tested without touching the process environment or the password database.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;
using AccountHomeLookup = std::function<std::optional<std::string>()>;

// Reads the process environment; an unset variable is nullopt.
std::optional<std::string> ProcessEnv(std::string_view name);

// The home folder the password database gives this process's user; nullopt when it has none.
std::optional<std::string> AccountHome();

// The user's home folder: an absolute $HOME, else the password database's, as long as it is an
// existing folder. Otherwise nullopt, with the reason in `why`. Empty lookups mean the process's
// own.
std::optional<std::string> HomeFolder(const EnvLookup& env, const AccountHomeLookup& account,
                                      std::string& why);

}  // namespace engine
