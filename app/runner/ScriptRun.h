#pragma once
// Running an automation script against a world whose scene is loaded: the headless runner's
// loop as a library call, for the program, tools and fuzz targets. It never exits the process;
// it returns the exit code the program ends with.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "app/automation/Automation.h"

namespace app {

struct ScriptSettings {
  bool strict = false;            // stop at the first bad line with exit code 2
  std::optional<double> seconds;  // after the script, run on until this much unscaled time
  // A pending signal number (0: none), asked every frame; the run then saves the store and
  // ends with 128 + the signal.
  Automation::InterruptSource interrupt;
  // A failure the run cannot go on from (exit code 2), asked every frame.
  Automation::FailureSource failure;
  // Halts the run (exit code 1) once the world has run this many frames in total, so that no
  // script can keep a fuzzer busy for ever.
  std::optional<std::uint64_t> frameLimit;
};

struct ScriptResult {
  int exitCode = 0;
  int badLines = 0;
};

// Runs `script` (null: none) line by line through `automation`, then --seconds. With neither a
// script nor `seconds` the world runs until interrupted.
ScriptResult RunScript(Automation& automation, engine::World& world, std::istream* script,
                       const ScriptSettings& settings);

// The entry point for tools and fuzz targets: a fresh Automation with every game command
// (InstallGameProtocol) runs `script` against `world`, printing to `out`.
ScriptResult RunScriptText(engine::World& world, std::string_view script, std::ostream& out,
                           const ScriptSettings& settings = {});

}  // namespace app
