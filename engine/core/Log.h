#pragma once
// The engine's log: three levels to stderr, a global switch (release builds start silent), a ring
// buffer of recent lines for the in-game console, and a capture hook for tests.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // The global switch: while off, lines reach neither stderr, the ring nor sinks.
  static void SetEnabled(bool enabled);
  static bool Enabled();
  // Whether lines also go to stderr (tests and the headless runner may quieten it).
  static void SetEcho(bool echo);

  static std::vector<LogLine> Recent(std::size_t max = 200);
  static void ClearRecent();

  // Adds a sink; the returned id removes it. Sinks are called on the writing thread.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects every line written while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  std::size_t Count(std::string_view text) const;

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  int id_;
};

}  // namespace engine
