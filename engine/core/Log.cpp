/*
 * Keeps one process-wide log state and passes each line, under its mutex, to the ring, then
 * stderr, then the sinks in the order they were added. The enabled and echo switches are atomics,
 * so they are read and set without the mutex. Because sinks run with the mutex held, a sink must
 * not call back into Log functions that lock it.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace engine {
namespace {

constexpr std::size_t kRingSize = 1000;

struct LogState {
  std::mutex mutex;
  // Circular once full: `oldest` is where the next line goes, reusing that line's storage, so
  // a game that logs in steady play allocates nothing for it once the ring has come round.
  std::vector<LogLine> ring;
  std::size_t oldest = 0;
  std::map<int, Log::Sink> sinks;
  int nextSink = 1;
  std::atomic<bool> enabled{true};
  std::atomic<bool> echo{true};
};

// Built on first use, so logging works during static initialisation of other files.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    default:
      return "";
  }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (!s.enabled.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(s.mutex);
  LogLine* line = nullptr;
  if (s.ring.size() < kRingSize) {
    // Reserving the full size once avoids moving the lines as the ring fills.
    if (s.ring.empty()) s.ring.reserve(kRingSize);
    line = &s.ring.emplace_back(LogLine{level, std::string(text)});
  } else {
    line = &s.ring[s.oldest];
    s.oldest = (s.oldest + 1) % kRingSize;
    line->level = level;
    line->text.assign(text);
  }
  if (s.echo.load(std::memory_order_relaxed)) {
    std::fprintf(stderr, "%s%s\n", Prefix(level), line->text.c_str());
  }
  for (auto& [id, sink] : s.sinks)
    sink(*line);
}

void Log::SetEnabled(bool enabled) {
  State().enabled = enabled;
}
bool Log::Enabled() {
  return State().enabled;
}
void Log::SetEcho(bool echo) {
  State().echo = echo;
}

std::vector<LogLine> Log::Recent(std::size_t max) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  const std::size_t size = s.ring.size();
  const std::size_t n = std::min(max, size);
  std::vector<LogLine> lines;
  lines.reserve(n);
  // Returns oldest first. With a full ring, `oldest` 1 and n 2, i runs over 998 and 999, giving
  // slots 999 and 0. An empty ring skips the loop, so there is no modulo by zero.
  for (std::size_t i = size - n; i < size; ++i)
    lines.push_back(s.ring[(s.oldest + i) % size]);
  return lines;
}

void Log::ClearRecent() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.ring.clear();
  // The ring fills by appending again, so its oldest line must be at slot 0.
  s.oldest = 0;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextSink++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

// id_ is declared last, so mutex_ and lines_ already exist when the sink can first be called. The
// sink captures `this`, hence the deleted copying.
LogCapture::LogCapture()
    : id_(Log::AddSink([this](const LogLine& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
      })) {}

// Waits for any write in progress; afterwards no sink call can reach the dying object.
LogCapture::~LogCapture() {
  Log::RemoveSink(id_);
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::Contains(std::string_view text) const {
  return Count(text) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto& l : lines_) {
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  }
  return false;
}

std::size_t LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& l : lines_) {
    if (l.text.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace engine
