#include "engine/store/StoreFiles.h"

#include <ctime>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string UtcStamp(std::chrono::system_clock::time_point when) {
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
  return fs::path(file.string() + suffix);
}

}  // namespace

fs::path CorruptName(const fs::path& file, std::chrono::system_clock::time_point when) {
  std::string base = file.string() + ".corrupt-" + UtcStamp(when);
  fs::path candidate(base);
  std::error_code ec;
  for (int n = 2; fs::exists(candidate, ec) || fs::exists(WithSuffix(candidate, "-wal"), ec); ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

fs::path MoveAside(const fs::path& file, std::chrono::system_clock::time_point when,
                   std::string& why) {
  fs::path target = CorruptName(file, when);
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    why = ec.message();
    return {};
  }
  fs::path wal = WithSuffix(file, "-wal");
  if (fs::exists(wal, ec)) {
    fs::rename(wal, WithSuffix(target, "-wal"), ec);
    // A journal left behind would be replayed into the fresh store.
    if (ec) fs::remove(wal, ec);
  }
  fs::remove(WithSuffix(file, "-shm"), ec);
  return target;
}

}  // namespace engine
