#include "engine/device/DataFolders.h"

#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// An absolute XDG variable's value, or nullopt when unset, empty or relative.
std::optional<fs::path> XdgBase(const EnvLookup& env, std::string_view name) {
  auto value = env(name);
  if (!value || value->empty()) return std::nullopt;
  fs::path path(*value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

fs::path UnderHome(const EnvLookup& env, const fs::path& relative) {
  if (auto home = HomeFolder(env)) return fs::path(*home) / relative;
  // No home at all (a stripped service account): keep the files beside the temp folder.
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  return (ec ? fs::path("/tmp") : temp) / relative;
}

}  // namespace

fs::path ResolveDataFolder(const fs::path& override, const EnvLookup& env) {
  if (!override.empty()) return override;
  if (auto base = XdgBase(env, "XDG_DATA_HOME")) return *base / kAppFolderName;
  return UnderHome(env, fs::path(".local") / "share" / kAppFolderName);
}

fs::path ResolveCacheFolder(const fs::path& override, const fs::path& dataOverride,
                            const EnvLookup& env) {
  if (!override.empty()) return override;
  if (!dataOverride.empty()) return dataOverride / "cache";
  if (auto base = XdgBase(env, "XDG_CACHE_HOME")) return *base / kAppFolderName;
  return UnderHome(env, fs::path(".cache") / kAppFolderName);
}

bool EnsureFolder(const fs::path& folder, std::string& why) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  if (!fs::is_directory(folder, ec)) {
    why = "exists and is not a folder";
    return false;
  }
  return true;
}

}  // namespace engine
