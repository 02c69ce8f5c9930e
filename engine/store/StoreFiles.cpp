/*
 * Creates or narrows the store's files and renames a damaged store out of the way.
 * PrepareStoreFile first tries to create the file and turns to MakePrivate for the store and its
 * two companions only when the name already exists. MoveAside gets a free name from CorruptName
 * and carries the journal along under the matching name.
 */
#include "engine/store/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// Narrows an existing regular file of ours to 0600; a missing file or a link is not ours to fix.
bool MakePrivate(const fs::path& file, std::string& why) {
  // O_NONBLOCK keeps the open from hanging if the name belongs to a FIFO. Checking and changing
  // the mode through the descriptor means both act on the same file, even if the path is replaced
  // in between.
  int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return true;
  struct stat st {};
  bool ok = true;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
      (st.st_mode & 0077) != 0 && fchmod(fd, 0600) != 0) {
    why = "cannot make " + file.string() +
          " private: " + std::error_code(errno, std::generic_category()).message();
    ok = false;
  }
  close(fd);
  return ok;
}

}  // namespace

bool PrepareStoreFile(const fs::path& file, std::string& why) {
  // O_EXCL makes creation and the existence check one step; a link at this name also ends in
  // EEXIST.
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    // The umask may have taken the owner's bits too.
    bool ok = fchmod(fd, 0600) == 0;
    if (!ok) {
      why = "cannot make " + file.string() +
            " private: " + std::error_code(errno, std::generic_category()).message();
    }
    close(fd);
    return ok;
  }
  if (errno != EEXIST) {
    why = "cannot create " + file.string() + ": " +
          std::error_code(errno, std::generic_category()).message();
    return false;
  }
  bool ok = true;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    // MakePrivate stands before `&& ok` so that one failure does not skip the remaining files;
    // `why` keeps the last failure.
    ok = MakePrivate(WithSuffix(file, suffix), why) && ok;
  }
  return ok;
}

fs::path CorruptName(const fs::path& file, std::chrono::system_clock::time_point when) {
  std::string base = file.string() + ".corrupt-" + UtcStamp(when);
  fs::path candidate(base);
  std::error_code ec;
  // The journal name is tested too, since MoveAside renames onto it and a rename replaces an
  // existing file.
  for (int n = 2; fs::exists(candidate, ec) || fs::exists(WithSuffix(candidate, "-wal"), ec); ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

fs::path MoveAside(const fs::path& file, std::chrono::system_clock::time_point when,
                   std::string& why) {
  fs::path target = CorruptName(file, when);
  std::error_code ec;
  // The store goes first: if this fails, its journal is still beside it.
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
