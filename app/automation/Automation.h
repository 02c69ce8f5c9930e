#pragma once
// The automation protocol: one command a line in, one JSON object a line out. Scripts drive the
// joystick, advance time, press buttons, call registered methods and read the game state.
// Later subsystems add their own commands and inspection details through Register/AddInspector.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"

namespace app {

using engine::Json;

class Automation {
 public:
  // A command gets its arguments (the words after its name) and the raw rest of the line; it
  // returns the JSON line to print, or sets `error`.
  struct Call {
    std::vector<std::string> args;
    std::string rest;  // the line after the command name, untrimmed of inner spaces
  };
  using Handler = std::function<Json(const Call&, std::string& error)>;
  using Inspector = std::function<void(const engine::Component&, Json& out)>;
  // A pending signal number, or 0; asked before every frame a command runs.
  using InterruptSource = std::function<int()>;
  // What went wrong that the run cannot go on from (a scene that failed to load), or "";
  // asked before every frame as well.
  using FailureSource = std::function<std::string()>;

  Automation(engine::World& world, std::ostream& out);

  void Register(std::string name, std::string usage, Handler handler);
  // Adds detail to the JSON of every component (and to the object) that `inspect` prints.
  void AddInspector(Inspector inspector);

  // Runs one line (number `lineNumber` for errors). Returns false when the line was bad. Once
  // the run has halted no further line runs.
  bool Execute(std::string_view line, int lineNumber);
  bool quitRequested() const { return quit_; }
  int errors() const { return errors_; }

  // ---- time ----
  void SetInterruptSource(InterruptSource source) { interruptSource_ = std::move(source); }
  void SetFailureSource(FailureSource source) { failureSource_ = std::move(source); }
  // Halts the run once the world's frame count reaches `frame` (a budget for tools and fuzzers).
  void SetFrameLimit(std::optional<std::uint64_t> frame) { frameLimit_ = frame; }
  // Steps one frame unless the run must halt (a signal, the frame limit); false once it must.
  // Every command that takes time steps through this.
  bool Advance();
  // Asks the interrupt and failure sources and the frame limit; true once the run has halted.
  bool PollHalt();
  bool halted() const { return signal_ != 0 || limitReached_ || !failure_.empty(); }
  int interruptSignal() const { return signal_; }
  const std::string& failure() const { return failure_; }
  bool frameLimitReached() const { return limitReached_; }
  // Prints, once, the line that says why the run halted (`lineNumber`: the line it halted in).
  void ReportHalt(int lineNumber);

  // ---- objects ----
  // Resolves "#id" or a path (see ObjectPaths.h); fills `error` when nothing matches.
  engine::SceneObject* Resolve(const std::string& ref, std::string& error) const;
  // The path `find` and `inspect` print: it names exactly this object.
  std::string PathOf(const engine::SceneObject& object) const;
  Json Inspect(const engine::SceneObject& object) const;

  // Joystick axes set with `stick`, held until changed; the UI's joystick reads them.
  float stickX() const { return stickX_; }
  float stickZ() const { return stickZ_; }
  void SetStickSink(std::function<void(float, float)> sink) { stickSink_ = std::move(sink); }

 private:
  struct Command {
    std::string usage;
    Handler handler;
  };
  void RegisterBuiltins();
  void RegisterTimeCommands();
  void RegisterObjectCommands();
  void PrintError(const std::string& message, int line);
  Json TimeLine(const char* what) const;

  engine::World& world_;
  std::ostream& out_;
  std::map<std::string, Command, std::less<>> commands_;
  std::vector<Inspector> inspectors_;
  std::function<void(float, float)> stickSink_;
  InterruptSource interruptSource_;
  FailureSource failureSource_;
  std::string failure_;
  std::optional<std::uint64_t> frameLimit_;
  float stickX_ = 0, stickZ_ = 0;
  bool quit_ = false;
  int errors_ = 0;
  int signal_ = 0;
  bool limitReached_ = false;
  bool haltReported_ = false;
};

}  // namespace app
