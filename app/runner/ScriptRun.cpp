/*
 * Feeds a script to an Automation line by line, then lets the world run on by frames, and turns
 * the way it ended into an exit code. Every return of RunScript goes through `finish`, so a halt
 * is noticed and reported whichever phase it came in.
 */
#include "app/runner/ScriptRun.h"

#include <istream>
#include <sstream>
#include <string>

#include "app/runner/GameProtocol.h"
#include "app/runner/Options.h"
#include "engine/store/Prefs.h"

namespace app {
namespace {

// A signal outranks a failure: signal 2 gives 130 even if a failure text is set. A halt with
// neither, such as the frame limit, gives 1.
int HaltExitCode(const Automation& automation) {
  if (automation.interruptSignal()) return 128 + automation.interruptSignal();
  return automation.failure().empty() ? kExitRuntime : kExitBadInput;
}

}  // namespace

ScriptResult RunScript(Automation& automation, engine::World& world, std::istream* script,
                       const ScriptSettings& settings) {
  automation.SetInterruptSource(settings.interrupt);
  automation.SetFailureSource(settings.failure);
  automation.SetFrameLimit(settings.frameLimit);
  ScriptResult result;
  int number = 0;
  // A halt replaces the code passed in, so a run that would have returned 0 still reports the
  // signal or failure.
  auto finish = [&](int code) {
    result.badLines = automation.errors();
    if (automation.PollHalt()) {
      automation.ReportHalt(number);
      // What the script stored must survive the signal.
      if (auto* store = world.Get<engine::Prefs>()) store->Save();
      code = HaltExitCode(automation);
    }
    result.exitCode = code;
    return result;
  };
  if (script) {
    std::string line;
    // The halt and quit checks come before getline, so no further line is consumed once either is
    // set.
    while (!automation.halted() && !automation.quitRequested() && std::getline(*script, line)) {
      ++number;
      if (!automation.Execute(line, number) && settings.strict) return finish(kExitBadInput);
    }
    if (automation.quitRequested() || !settings.seconds) return finish(kExitOk);
  }
  // -1 stands for no limit. The time compared is the world's total, so time the script used counts
  // towards it. The 1e-9 absorbs rounding in summed frame times, which could otherwise cost an
  // extra frame.
  const double limit = settings.seconds.value_or(-1);
  while (!automation.quitRequested() && (limit < 0 || world.time().unscaledTime() + 1e-9 < limit) &&
         automation.Advance()) {
  }
  return finish(kExitOk);
}

ScriptResult RunScriptText(engine::World& world, std::string_view script, std::ostream& out,
                           const ScriptSettings& settings) {
  Automation automation(world, out);
  InstallGameProtocol(automation, world);
  std::istringstream in{std::string(script)};
  return RunScript(automation, world, &in, settings);
}

}  // namespace app
