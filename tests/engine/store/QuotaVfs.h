#pragma once
// A disk that fills up on demand: a SQLite VFS over the default one whose files may grow only by
// the bytes the test allows. A write past that fails with SQLITE_FULL, as on a full disk, while
// writes over bytes a file already has still succeed.
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <limits>

namespace engine::testing {

class QuotaVfs {
 public:
  static constexpr std::int64_t kUnlimited = std::numeric_limits<std::int64_t>::max();

  // Becomes the default VFS for every connection opened while it lives; connections opened
  // through it must be closed before it goes.
  QuotaVfs();
  ~QuotaVfs();
  QuotaVfs(const QuotaVfs&) = delete;
  QuotaVfs& operator=(const QuotaVfs&) = delete;

  void SetFreeBytes(std::int64_t bytes) { free_.store(bytes); }
  void SetUnlimited() { free_.store(kUnlimited); }
  // Writes refused for lack of space so far.
  int RefusedWrites() const { return refused_.load(); }

  // For the file methods: takes `bytes` of growth from the free space, or refuses.
  bool Grow(std::int64_t bytes);
  sqlite3_vfs* Parent() const { return parent_; }

 private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* parent_ = nullptr;
  std::atomic<std::int64_t> free_{kUnlimited};
  std::atomic<int> refused_{0};
};

}  // namespace engine::testing
