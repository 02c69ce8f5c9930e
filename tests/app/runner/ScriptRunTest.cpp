// The headless runner's loop as a library call: exit codes for the end of a script, bad lines,
// quit, --seconds, signals and the frame limit; on a signal the store is saved before it returns.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "app/runner/ScriptRun.h"
#include "engine/store/Prefs.h"
#include "tests/support/TempFolder.h"

namespace {

// Feeds short scripts to the runner and checks exit code, bad lines and frames run. Table rows are
// turned into ScriptSettings. Signals are imitated by a callback that reports the signal number
// from a chosen frame on, so no real signal is sent and the runs repeat exactly. Further tests
// check that a signal leaves no store write pending and how store commands behave with and without
// a store.
struct RunCase {
  const char* name;
  const char* script;
  bool strict = false;
  double seconds = -1;  // < 0: no --seconds
  std::uint64_t frameLimit = 0;
  int signal = 0;
  std::uint64_t signalFrame = 0;
  int exitCode = 0;
  std::uint64_t frames = 0;  // frames run in all
  int badLines = 0;
};

class RunScriptCases : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunScriptCases, EndWithTheProgramsExitCode) {
  const RunCase& c = GetParam();
  engine::World world;
  std::ostringstream out;
  app::ScriptSettings settings;
  settings.strict = c.strict;
  // Settings are assigned only when the row gives them, so the other rows run with the runner's
  // defaults. A value of 0 seconds would count as given; a frame limit of 0 would not.
  if (c.seconds >= 0) settings.seconds = c.seconds;
  if (c.frameLimit) settings.frameLimit = c.frameLimit;
  if (c.signal) {
    // Returns 0 until the chosen frame and the signal from then on, so a poll that comes later
    // still sees it. The captured world and row both outlive the run.
    settings.interrupt = [&] { return world.time().frameCount() >= c.signalFrame ? c.signal : 0; };
  }
  app::ScriptResult result = app::RunScriptText(world, c.script, out, settings);
  EXPECT_EQ(result.exitCode, c.exitCode) << out.str();
  EXPECT_EQ(result.badLines, c.badLines) << out.str();
  // The world is new, so its frame count is the number of frames this run made.
  EXPECT_EQ(world.time().frameCount(), c.frames) << out.str();
}

// Fields left out keep the defaults of RunCase, so a row without an exit code expects 0, even
// after a bad line in a lenient run. Two seconds are 120 frames, and the script's own step counts
// towards them: 120 in all, not 121. Exit codes for signals are 128 plus the number: 130 for
// SIGINT (2), 143 for SIGTERM (15). Hitting the frame limit gives 1 and makes the wait a bad line.
const RunCase kRuns[] = {
    {.name = "EmptyScript", .script = ""},
    {.name = "QuitStopsTheScript", .script = "quit\nstep 5\n"},
    {.name = "LenientBadLineGoesOn", .script = "jump\nstep 1\n", .frames = 1, .badLines = 1},
    {.name = "StrictBadLineStops",
     .script = "jump\nstep 1\n",
     .strict = true,
     .exitCode = 2,
     .badLines = 1},
    {.name = "SecondsRunOnAfterTheScript", .script = "step 1\n", .seconds = 2, .frames = 120},
    {.name = "SigintInWait",
     .script = "wait 100\n",
     .signal = SIGINT,
     .signalFrame = 5,
     .exitCode = 130,
     .frames = 5},
    {.name = "SigtermInStep",
     .script = "step 100000\n",
     .signal = SIGTERM,
     .signalFrame = 5,
     .exitCode = 143,
     .frames = 5},
    {.name = "SigintWhileRunningOnForSeconds",
     .script = "",
     .seconds = 100,
     .signal = SIGINT,
     .signalFrame = 9,
     .exitCode = 130,
     .frames = 9},
    {.name = "FrameLimitInWait",
     .script = "wait 100\n",
     .frameLimit = 30,
     .exitCode = 1,
     .frames = 30,
     .badLines = 1},
};

INSTANTIATE_TEST_SUITE_P(Scripts, RunScriptCases, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

struct SignalCase {
  const char* name;
  int signal;
  int exitCode;
};

class SignalSavesTheStore : public ::testing::TestWithParam<SignalCase> {};

// A store that commits rarely still holds what the script wrote once a signal ends the run.
TEST_P(SignalSavesTheStore, BeforeTheRunReturns) {
  const SignalCase& c = GetParam();
  engine::testing::TempFolder folder;
  engine::World world;
  // With a commit interval of 100000 frames and a signal at frame 3, the regular commit cannot
  // have saved the value; that leaves the save made as the run ends.
  auto& store = world.Emplace<engine::Prefs>(
      engine::PrefsSettings{.dataDir = folder.path(), .framesPerCommit = 100000});
  std::ostringstream out;
  app::ScriptSettings settings;
  settings.interrupt = [&] { return world.time().frameCount() >= 3 ? c.signal : 0; };
  auto result = app::RunScriptText(world, "prefs-set marker int 7\nwait 1000\n", out, settings);
  EXPECT_EQ(result.exitCode, c.exitCode);
  // This is the check that proves the save: GetInt below asks the same store object, which may
  // answer from memory.
  EXPECT_FALSE(store.HasPendingWrites()) << "the store must be saved before the run returns";
  EXPECT_EQ(store.GetInt("marker"), 7);
}

const SignalCase kSignals[] = {{"Sigint", SIGINT, 130}, {"Sigterm", SIGTERM, 143}};

INSTANTIATE_TEST_SUITE_P(Signals, SignalSavesTheStore, ::testing::ValuesIn(kSignals),
                         [](const auto& info) { return std::string(info.param.name); });

// Run with default settings. The world has no player, and state reports that as null instead of
// failing, so no line counts as bad.
TEST(RunScriptText, OffersTheGameAndStoreCommands) {
  engine::World world;
  world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
  std::ostringstream out;
  auto result = app::RunScriptText(world, "prefs-set coins int 5\nprefs coins\nstate\n", out);
  EXPECT_EQ(result.exitCode, 0) << out.str();
  EXPECT_EQ(result.badLines, 0) << out.str();
  EXPECT_NE(out.str().find(R"("key":"coins","type":"int","value":5)"), std::string::npos);
  EXPECT_NE(out.str().find(R"("player":null)"), std::string::npos) << out.str();
}

// Without a store the command is refused with its own message and counted as one bad line; the run
// itself still returns normally.
TEST(RunScriptText, AWorldWithoutAStoreRefusesTheStoreCommands) {
  engine::World world;
  std::ostringstream out;
  auto result = app::RunScriptText(world, "prefs coins\n", out);
  EXPECT_EQ(result.badLines, 1);
  EXPECT_NE(out.str().find("this run has no store"), std::string::npos) << out.str();
}

}  // namespace
