/*
 * Moves file writing off the callers' threads: Open and Append queue lines under the mutex, and
 * one worker takes the queue in batches and writes them. Two running counts, lines queued and
 * lines handled, let Flush wait for what was queued before it.
 */
#include "sdk/core/Outbox.h"

#include "engine/core/Log.h"
#include "engine/core/WorkerThread.h"

namespace sdk {

Outbox::~Outbox() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so the worker cannot miss it between testing its condition and sleeping;
    // the join then lasts until the queue is drained.
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

int Outbox::Open(std::filesystem::path file) {
  std::lock_guard lock(mutex_);
  auto channel = std::make_unique<Channel>();
  channel->file = std::move(file);
  channels_.push_back(std::move(channel));
  const int id = static_cast<int>(channels_.size()) - 1;
  // The opening is queued too, so the worker truncates the file before it writes the channel's
  // first line.
  queue_.push_back(Line{id, {}, true});
  ++appended_;
  if (!thread_.joinable()) thread_ = engine::StartWorkerThread([this] { Run(); });
  wake_.notify_one();
  return id;
}

void Outbox::Append(int channel, std::string line) {
  {
    std::lock_guard lock(mutex_);
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
    queue_.push_back(Line{channel, std::move(line)});
    ++appended_;
  }
  wake_.notify_one();
}

bool Outbox::Flush(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  // Lines appended after this point do not prolong the wait.
  const std::uint64_t target = appended_;
  return written_.wait_for(lock, bound, [&] { return done_ >= target; });
}

void Outbox::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty() && stop_) return;
    std::vector<Line> batch(std::make_move_iterator(queue_.begin()),
                            std::make_move_iterator(queue_.end()));
    queue_.clear();
    // Write takes the mutex itself, so holding it here would deadlock; releasing it also lets
    // Append go on during disk work.
    lock.unlock();
    Write(batch);
    lock.lock();
    // Lines dropped for a failed channel count too, so Flush does not wait out its bound on them.
    done_ += batch.size();
    written_.notify_all();
  }
}

// Channels are only added under the lock and never removed; the thread alone touches their
// streams, so it may use them without the lock.
void Outbox::Write(std::vector<Line>& batch) {
  std::vector<Channel*> touched;
  for (Line& line : batch) {
    Channel* c = nullptr;
    {
      std::lock_guard lock(mutex_);
      c = channels_[static_cast<std::size_t>(line.channel)].get();
    }
    if (line.open) {
      c->out.open(c->file, std::ios::out | std::ios::trunc | std::ios::binary);
      if (!c->out) {
        c->failed = true;
        engine::Log::Warning("Services: cannot write " + c->file.string() +
                             "; its records are kept in memory only");
      }
      continue;
    }
    if (c->failed) continue;
    c->out << line.text << '\n';
    touched.push_back(c);
  }
  for (Channel* c : touched) {
    // A channel is listed once per line written, so the failed test also keeps its warning to one.
    if (c->failed || c->out.flush()) continue;
    c->failed = true;
    engine::Log::Warning("Services: writing " + c->file.string() +
                         " failed; later records are kept in memory only");
  }
}

}  // namespace sdk
