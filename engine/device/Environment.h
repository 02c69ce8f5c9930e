#pragma once
// Lookup of environment variables, injectable so that folder rules can be tested without
// touching the process environment.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Reads the process environment; an unset variable is nullopt.
std::optional<std::string> ProcessEnv(std::string_view name);

// The user's home folder: $HOME, else the password database; nullopt when neither is known.
std::optional<std::string> HomeFolder(const EnvLookup& env);

}  // namespace engine
