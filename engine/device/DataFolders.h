#pragma once
// Where the game keeps its files: the persistent data folder (the store, service logs) and the
// temporary cache folder, following the XDG base-directory rules unless overridden, and kept
// private to the user.
#include <filesystem>
#include <string>

#include "engine/device/Environment.h"

namespace engine {

inline constexpr const char* kAppFolderName = "orchard-market";

// Where the folder rules read from; empty lookups mean the process environment and the
// password database.
struct FolderSources {
  EnvLookup env;
  AccountHomeLookup accountHome;
};

// `override` (from --data-dir) when given, else $XDG_DATA_HOME/orchard-market, else
// ~/.local/share/orchard-market. Relative XDG values are ignored, as the XDG rules require.
// Without a usable home folder there is no default: the result is empty and `why` says why
// (a guessable folder in the shared temporary folder could be made first by another user).
std::filesystem::path ResolveDataFolder(const std::filesystem::path& override,
                                        const FolderSources& sources, std::string& why);

// `override` when given; with an overridden data folder, its "cache" subfolder (so a test or a
// --data-dir run keeps everything in one place); else $XDG_CACHE_HOME/orchard-market, else
// ~/.cache/orchard-market; empty, with `why`, without a usable home folder.
std::filesystem::path ResolveCacheFolder(const std::filesystem::path& override,
                                         const std::filesystem::path& dataOverride,
                                         const FolderSources& sources, std::string& why);

enum class FolderCheck {
  Ready,
  CannotCreate,  // a part of the path could not be made
  Refused,       // the folder is there but not safely ours: a link, another user's, not a folder
};

// Makes `folder` ready for this user's files. Missing folders, parents included, are created
// with mode 0700 whatever the umask. The folder itself must be a real folder (not a symbolic
// link) owned by this user; if others may write to it, that permission is taken away, with a
// warning. Otherwise says why in `why`.
FolderCheck EnsurePrivateFolder(const std::filesystem::path& folder, std::string& why);

}  // namespace engine
