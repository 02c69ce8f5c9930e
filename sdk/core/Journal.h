#pragma once
// What the game asked of one stand-in, in order. Each record gets its sequence number, frame
// and unscaled time, is kept in memory (the latest kKeptInMemory, for tests and the automation
// protocol) and, when the run has a data folder, written as one JSON line to <name>.jsonl
// there. Safe to use from any thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/Outbox.h"
#include "sdk/core/Record.h"
#include "sdk/core/ServiceClock.h"

namespace sdk {

class Journal {
 public:
  static constexpr std::size_t kKeptInMemory = 10000;

  // `outbox` null: memory only.
  Journal(std::string name, std::shared_ptr<ServiceClock> clock, std::shared_ptr<Outbox> outbox,
          int channel);

  // `entry` must be an object with an "op" field naming the operation.
  void Record(sdk::Record entry);

  std::vector<sdk::Record> Entries() const;
  std::vector<sdk::Record> Entries(std::string_view op) const;
  std::size_t Count(std::string_view op) const;
  // Records made so far, including those no longer kept in memory.
  std::uint64_t total() const;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::shared_ptr<ServiceClock> clock_;
  std::shared_ptr<Outbox> outbox_;
  int channel_;
  mutable std::mutex mutex_;
  std::deque<sdk::Record> kept_;
  std::uint64_t next_ = 0;
};

}  // namespace sdk
