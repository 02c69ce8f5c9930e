/*
 * Chooses where the data and cache folders live and prepares a folder on disk for one user. The
 * two resolvers only work out a path: override first, then an absolute XDG variable, then the home
 * folder, with an empty path and a reason when none serves. EnsurePrivateFolder is the step that
 * touches the disk, making missing parts and then checking owner and mode through one open
 * descriptor.
 */
#include "engine/device/DataFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

std::string Octal(mode_t mode) {
  // The mask leaves at most four octal digits, so the text and its terminator fit in 8 bytes; mode
  // 040755 prints as "0755".
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// An absolute XDG variable's value, or nullopt when unset, empty or relative.
std::optional<fs::path> XdgBase(const FolderSources& sources, std::string_view name) {
  auto value = sources.env ? sources.env(name) : ProcessEnv(name);
  if (!value || value->empty()) return std::nullopt;
  fs::path path(*value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

fs::path UnderHome(const FolderSources& sources, const fs::path& relative,
                   std::string_view xdgVariable, std::string& why) {
  std::string homeWhy;
  if (auto home = HomeFolder(sources.env, sources.accountHome, homeWhy)) {
    return fs::path(*home) / relative;
  }
  why = "no usable home folder (" + homeWhy + "); set $" + std::string(xdgVariable) +
        " or pass --data-dir";
  return {};
}

// Creates one missing folder 0700; false with errno set when it could not.
bool MakeFolder(const fs::path& folder) {
  // EEXIST counts as success because another process may create the folder between the caller's
  // lstat and this call; its mode is then left alone.
  if (mkdir(folder.c_str(), 0700) != 0) return errno == EEXIST;
  // The umask may have taken the owner's own bits.
  return chmod(folder.c_str(), 0700) == 0;
}

}  // namespace

fs::path ResolveDataFolder(const fs::path& override, const FolderSources& sources,
                           std::string& why) {
  if (!override.empty()) return override;
  if (auto base = XdgBase(sources, "XDG_DATA_HOME")) return *base / kAppFolderName;
  return UnderHome(sources, fs::path(".local") / "share" / kAppFolderName, "XDG_DATA_HOME", why);
}

fs::path ResolveCacheFolder(const fs::path& override, const fs::path& dataOverride,
                            const FolderSources& sources, std::string& why) {
  if (!override.empty()) return override;
  // With a data override of /tmp/run the cache becomes /tmp/run/cache, and XDG_CACHE_HOME is not
  // consulted.
  if (!dataOverride.empty()) return dataOverride / "cache";
  if (auto base = XdgBase(sources, "XDG_CACHE_HOME")) return *base / kAppFolderName;
  return UnderHome(sources, fs::path(".cache") / kAppFolderName, "XDG_CACHE_HOME", why);
}

FolderCheck EnsurePrivateFolder(const fs::path& folder, std::string& why) {
  if (folder.empty()) {
    why = "no folder given";
    return FolderCheck::CannotCreate;
  }
  // Parents first, each created only when missing; existing parents are left as they are.
  fs::path partial;
  // Normalizing first folds "..", so /a/../b creates /b and never /a.
  for (const fs::path& part : folder.lexically_normal()) {
    // A trailing slash yields an empty last part.
    if (part.empty()) continue;
    partial /= part;
    struct stat st {};
    if (lstat(partial.c_str(), &st) == 0) continue;
    // Only a missing part is created. Any other lstat error stops here, with errno still holding
    // the cause for the message.
    if (errno != ENOENT || !MakeFolder(partial)) {
      why = "cannot create " + partial.string() + ": " + ErrnoText(errno);
      return FolderCheck::CannotCreate;
    }
  }
  // The folder itself, opened without following a link so that the checks and the permission
  // change apply to what is really there.
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, since the lstat below may overwrite errno.
    int error = errno;
    struct stat st {};
    if (lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      why = "it is a symbolic link";
      return FolderCheck::Refused;
    }
    why = error == ENOTDIR ? "a file is in the way" : ErrnoText(error);
    return FolderCheck::CannotCreate;
  }
  struct stat st {};
  FolderCheck result = FolderCheck::Ready;
  // From here on the descriptor is used instead of the path, so the owner and mode checked belong
  // to the same folder that fchmod changes.
  if (fstat(fd, &st) != 0) {
    why = ErrnoText(errno);
    result = FolderCheck::CannotCreate;
  } else if (st.st_uid != geteuid()) {
    why = "it belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    result = FolderCheck::Refused;
  } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    // Clears write for group and others and keeps the other permissions: 0777 becomes 0755, 0770
    // becomes 0750. The 07777 mask drops the file type bits.
    mode_t narrowed = st.st_mode & ~static_cast<mode_t>(S_IWGRP | S_IWOTH) & 07777;
    if (fchmod(fd, narrowed) != 0) {
      why = "others may write to it (mode " + Octal(st.st_mode) +
            ") and that cannot be changed: " + ErrnoText(errno);
      result = FolderCheck::Refused;
    } else {
      Log::Warning("Folders: " + folder.string() + " was writable by other users (mode " +
                   Octal(st.st_mode) + "); it is now " + Octal(narrowed));
    }
  }
  // No branch after the successful open returns early, so the descriptor is closed on success and
  // on refusal alike.
  close(fd);
  return result;
}

}  // namespace engine
