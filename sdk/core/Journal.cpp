/*
 * Stamps each record with its number, frame and time, hands its JSON text to the outbox when there
 * is one, and keeps the latest records in a deque that the query methods copy or count under the
 * same mutex.
 */
#include "sdk/core/Journal.h"

namespace sdk {

Journal::Journal(std::string name, std::shared_ptr<ServiceClock> clock,
                 std::shared_ptr<Outbox> outbox, int channel)
    : name_(std::move(name)),
      clock_(std::move(clock)),
      outbox_(std::move(outbox)),
      channel_(channel) {}

void Journal::Record(sdk::Record entry) {
  const std::uint64_t frame = clock_->frame();
  const double seconds = clock_->seconds();
  std::lock_guard lock(mutex_);
  // Numbered under the lock, so the file's order and the memory's agree.
  entry["seq"] = next_++;
  entry["frame"] = frame;
  entry["time"] = seconds;
  if (outbox_) {
    // Invalid UTF-8 is replaced here instead of making dump throw.
    outbox_->Append(channel_, entry.dump(-1, ' ', false, sdk::Record::error_handler_t::replace));
  }
  kept_.push_back(std::move(entry));
  // Once 10000 are kept, the next one pushes out the oldest.
  if (kept_.size() > kKeptInMemory) kept_.pop_front();
}

std::vector<sdk::Record> Journal::Entries() const {
  std::lock_guard lock(mutex_);
  return {kept_.begin(), kept_.end()};
}

std::vector<sdk::Record> Journal::Entries(std::string_view op) const {
  std::lock_guard lock(mutex_);
  std::vector<sdk::Record> out;
  for (const auto& e : kept_) {
    if (e.value("op", "") == op) out.push_back(e);
  }
  return out;
}

std::size_t Journal::Count(std::string_view op) const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& e : kept_) {
    n += e.value("op", "") == op;
  }
  return n;
}

std::uint64_t Journal::total() const {
  std::lock_guard lock(mutex_);
  // Numbering starts at 0, so the next number equals the count made.
  return next_;
}

}  // namespace sdk
