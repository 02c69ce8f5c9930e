#pragma once
// Where the game keeps its files: the persistent data folder (the store, service logs) and the
// temporary cache folder, following the XDG base-directory rules unless overridden.
#include <filesystem>
#include <string>

#include "engine/device/Environment.h"

namespace engine {

inline constexpr const char* kAppFolderName = "orchard-market";

// `override` (from --data-dir) when given, else $XDG_DATA_HOME/orchard-market, else
// ~/.local/share/orchard-market. Relative XDG values are ignored, as the XDG rules require.
std::filesystem::path ResolveDataFolder(const std::filesystem::path& override,
                                        const EnvLookup& env);

// `override` when given; with an overridden data folder, its "cache" subfolder (so a test or a
// --data-dir run keeps everything in one place); else $XDG_CACHE_HOME/orchard-market, else
// ~/.cache/orchard-market.
std::filesystem::path ResolveCacheFolder(const std::filesystem::path& override,
                                         const std::filesystem::path& dataOverride,
                                         const EnvLookup& env);

// Creates `folder` and its parents when missing. On failure returns false and says why.
bool EnsureFolder(const std::filesystem::path& folder, std::string& why);

}  // namespace engine
