// Reading scene and build-list files: regular files of bounded size only. The checks are made on
// the opened descriptor, so a path swapped for a device or pipe after a check cannot slip past.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/scene/SceneLimits.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string SizeLimitText() {
  return "over the limit of " + std::to_string(scene_limits::kMaxFileBytes) + " bytes";
}

// Reads at most one byte past the limit, so a file that grows while it is read is still caught.
bool ReadBounded(int fd, std::string& text) {
  text.clear();
  char buffer[1 << 16];
  while (text.size() <= scene_limits::kMaxFileBytes) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool SceneLoader::ReadFile(const std::string& path, std::string& text, SceneError& error) {
  auto fail = [&](const std::string& message) {
    error = SceneError{path, "", 0, 0, message};
    return false;
  };
  // Non-blocking, so that opening a pipe does not wait for a writer before it can be refused.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return fail(std::string("cannot open the scene file: ") + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return fail("cannot open the scene file");
  if (!S_ISREG(info.st_mode)) return fail("not a regular file (only regular files are read)");
  if (static_cast<std::uintmax_t>(info.st_size) > scene_limits::kMaxFileBytes) {
    return fail("the file has " + std::to_string(info.st_size) + " bytes, " + SizeLimitText());
  }
  if (!ReadBounded(fd.get(), text)) {
    return fail(std::string("cannot read the scene file: ") + std::strerror(errno));
  }
  if (text.size() > scene_limits::kMaxFileBytes) {
    text.clear();
    return fail("the file grew while it was read, " + SizeLimitText());
  }
  return true;
}

}  // namespace engine
