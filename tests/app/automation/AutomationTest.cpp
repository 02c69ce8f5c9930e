/*
 * Checks Automation's script commands through the JSON lines they print, in three parts: ordinary
 * commands, numbers outside the type they must fit, and halts by a signal or a frame limit. The
 * shared fixture supplies a lamp, an engine button and Run, and the parameterised suites derive
 * from it, so each case starts in a new world at frame 0. Run passes on every line whatever
 * Execute returns, so a script that stops early is Automation's doing.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "app/automation/Automation.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

// Takes bool, int and float arguments through its methods, so conversion to the three types can be
// tested; the nonzero starting brightness and warmth show whether a refused call changed
// something.
class Lamp : public Component {
 public:
  bool lit = false;
  int brightness = 3;
  float warmth = 0.5f;
  void SetLit(bool on) { lit = on; }
  void Brighten(int by) { brightness += by; }
  void SetBrightness(int to) { brightness = to; }
  void SetWarmth(float to) { warmth = to; }
  void Reset() { brightness = 0; }
};

}  // namespace

ORCHARD_REFLECT(Lamp) {
  r.Field("brightness", &Lamp::brightness);
  r.Method("SetLit", &Lamp::SetLit);
  r.Method("Brighten", &Lamp::Brighten);
  r.Method("SetBrightness", &Lamp::SetBrightness);
  r.Method("SetWarmth", &Lamp::SetWarmth);
  r.Method("Reset", &Lamp::Reset);
}

namespace {

class AutomationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& room = world.CreateObject("Room");
    auto& lampObject = world.CreateObject("Lamp", &room.transform());
    lampObject.SetSceneId("lamp");
    lampObject.SetTag("Light");
    lampObject.transform().SetLocalPosition({1, 0, 2});
    lamp = &lampObject.AddComponent<Lamp>();
    auto& buttonObject = world.CreateObject("Switch");
    buttonObject.SetSceneId("switch");
    // The engine's own component, unlike Lamp, so a click command has to reach the onClick
    // listeners.
    button = &buttonObject.AddComponent<engine::Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }
  std::vector<Json> Run(const std::string& script) {
    std::istringstream in(script);
    std::string line;
    // Counts from 1 in each script, the number that error lines report.
    int n = 0;
    while (std::getline(in, line))
      automation.Execute(line, ++n);
    std::vector<Json> lines;
    std::istringstream produced(out.str());
    while (std::getline(produced, line))
      lines.push_back(Json::parse(line));
    // The stream is shared by successive runs; without this the next Run would return these
    // results as well.
    out.str("");
    return lines;
  }

  World world;
  std::ostringstream out;
  app::Automation automation{world, out};
  Lamp* lamp = nullptr;
  engine::Button* button = nullptr;
  int clicks = 0;
};

struct BadLine {
  const char* line;
  const char* fragment;
};

TEST_F(AutomationTest, BadLinesReportTheirLineNumber) {
  const BadLine cases[] = {
      {"jump", "unknown command 'jump'"},
      {"step", "whole number"},
      {"step -1", "'-1' is out of range"},
      {"step 2x", "whole number"},
      {"wait soon", "seconds"},
      {"stick 1", "two numbers"},
      {"click #lamp", "has no button"},
      {"click #ghost", "no object '#ghost'"},
      {"call #lamp Lamp Explode", "no method 'Explode'"},
      {"call #lamp Nope SetLit true", "unknown component type 'Nope'"},
      {"call #switch Lamp SetLit true", "has no Lamp"},
      {"call #lamp Lamp Brighten lots", "does not fit"},
      {"call #lamp Lamp Brighten", "needs an argument"},
      {"inspect", "one object reference"},
      {"pause now", "no arguments"},
  };
  for (const auto& c : cases) {
    // One good line ahead of the bad one makes the expected number 2 and shows that two outputs
    // come back, one for each line.
    auto lines = Run(std::string("step 0\n") + c.line);
    ASSERT_EQ(lines.size(), 2u) << c.line;
    EXPECT_EQ(lines[1]["line"], 2) << c.line;
    EXPECT_NE(lines[1]["error"].get<std::string>().find(c.fragment), std::string::npos)
        << c.line << " -> " << lines[1]["error"];
  }
  EXPECT_EQ(automation.errors(), static_cast<int>(std::size(cases)));
}

TEST_F(AutomationTest, CallsClicksAndInspects) {
  auto lines =
      Run("call #lamp Lamp SetLit true\n"
          "call Room/Lamp Lamp Brighten 4\n"
          "click #switch\n"
          "inspect #lamp\n"
          "find Light\n");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(lamp->lit);
  EXPECT_EQ(lamp->brightness, 7);
  EXPECT_EQ(clicks, 1);
  const Json& inspect = lines[3];
  EXPECT_EQ(inspect["name"], "Lamp");
  EXPECT_EQ(inspect["tag"], "Light");
  EXPECT_EQ(inspect["active"], true);
  EXPECT_EQ(inspect["position"], Json::array({1.0, 0.0, 2.0}));
  EXPECT_EQ(inspect["components"][0]["type"], "Lamp");
  EXPECT_EQ(inspect["components"][0]["fields"]["brightness"], 7);
  EXPECT_EQ(lines[4]["objects"], Json::array({"Room/Lamp"}));
}

TEST_F(AutomationTest, StepWaitAndStickHoldState) {
  float sx = 0, sz = 0;
  automation.SetStickSink([&](float x, float z) {
    sx = x;
    sz = z;
  });
  auto lines = Run("step 3\nwait 0.5\nstick 2 -0.5\n");
  EXPECT_EQ(lines[0]["frame"], 3);
  // Frames last 1/60 s: 3 of them make 0.05, plus 0.5 is 0.55. The tolerance is one frame, since
  // the wait can end up to a frame late.
  EXPECT_NEAR(lines[1]["time"].get<double>(), 0.5 + 3.0 / 60, 1.0 / 60);
  EXPECT_FLOAT_EQ(sx, 1.0f);  // clamped
  EXPECT_FLOAT_EQ(sz, -0.5f);
  // With a scale of 0 game time stands still, so a wait measured by it would not end.
  world.time().SetTimeScale(0);
  lines = Run("wait 0.25\n");  // frozen game time must not hang the script
  EXPECT_EQ(lines.size(), 1u);
}

// ---- numbers ----

struct NumberLine {
  const char* name;
  const char* line;
  const char* fragment;  // null: the line is accepted
};

class NumberArguments : public AutomationTest, public ::testing::WithParamInterface<NumberLine> {};

// A number that does not fit the type it becomes is refused with the line and the word; the
// line does nothing at all (no frame runs, no method is called).
TEST_P(NumberArguments, OutOfRangeIsAnErrorThatChangesNothing) {
  const NumberLine& c = GetParam();
  auto lines = Run(c.line);
  ASSERT_EQ(lines.size(), 1u) << c.line;
  if (!c.fragment) {
    EXPECT_FALSE(lines[0].contains("error")) << lines[0];
    return;
  }
  ASSERT_TRUE(lines[0].contains("error")) << c.line << " -> " << lines[0];
  EXPECT_EQ(lines[0]["line"], 1);
  const std::string error = lines[0]["error"];
  EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  // A new fixture has run no frame, so even one frame of a refused "step" would show here.
  EXPECT_EQ(world.time().frameCount(), 0u) << "no frame may run";
  EXPECT_EQ(lamp->brightness, 3) << "the method must not be called";
  EXPECT_FLOAT_EQ(lamp->warmth, 0.5f);
  EXPECT_FLOAT_EQ(automation.stickX(), 0.0f);
}

// Each name becomes part of a test name, so it must be unique and made of letters, digits or
// underscores. Several values would pass if narrowed: 4294967297 is 2^32 + 1 and would become 1,
// 4294967299 would become 3. 1e39 fits a double but not a float, whose largest value is about
// 3.4e38, and 1e400 fits neither. The messages quote the word as typed, so "1e400" is expected
// rather than infinity.
const NumberLine kNumberLines[] = {
    {"StepWrapsToOneFrame", "step 4294967297", "'4294967297' is out of range (0 to 2147483647)"},
    {"StepBeyondInt64", "step 99999999999999999999", "out of range"},
    {"StepNegative", "step -5", "'-5' is out of range"},
    {"WaitBeyondTheClock", "wait 1e9", "'1e9' is out of range"},
    {"WaitBeyondDouble", "wait 1e400", "'1e400' is out of range"},
    {"WaitNan", "wait nan", "'nan' is not a number"},
    {"WaitInfinity", "wait inf", "'inf' is out of range"},
    {"StickBeyondFloat", "stick 1e39 0", "'1e39' is out of range"},
    {"StickInfinity", "stick 0 -inf", "'-inf' is out of range"},
    {"CallIntBeyond", "call #lamp Lamp SetBrightness 99999999999",
     "argument '99999999999' does not fit Lamp.SetBrightness: takes an int: '99999999999' is out "
     "of range (-2147483648 to 2147483647)"},
    {"CallIntWraps", "call #lamp Lamp SetBrightness 4294967299", "out of range"},
    {"CallIntBelow", "call #lamp Lamp SetBrightness -2147483649", "out of range"},
    {"CallIntFraction", "call #lamp Lamp SetBrightness 2.5", "not a whole number"},
    {"CallFloatBeyond", "call #lamp Lamp SetWarmth 1e39", "takes a float: '1e39' is out of range"},
    {"CallFloatNan", "call #lamp Lamp SetWarmth nan", "'nan' is not a number"},
    {"CallBoolWord", "call #lamp Lamp SetLit maybe", "takes true or false, not 'maybe'"},
    {"PathIndexBeyond", "inspect Room/Lamp[99999999999]", "'99999999999' is out of range"},
    {"StepLongestAccepted", "step 0", nullptr},
    {"StickLargestFloat", "stick 3.4e38 -3.4e38", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Lines, NumberArguments, ::testing::ValuesIn(kNumberLines),
                         [](const auto& info) { return std::string(info.param.name); });

// The other side of the refusals above: the extreme values themselves must pass, so a range check
// written with < instead of <= would fail here.
TEST_F(AutomationTest, IntAndFloatArgumentsReachTheMethodExactlyAtTheirLimits) {
  Run("call #lamp Lamp SetBrightness 2147483647");
  EXPECT_EQ(lamp->brightness, 2147483647);
  Run("call #lamp Lamp SetBrightness -2147483648");
  EXPECT_EQ(lamp->brightness, -2147483648);
  Run("call #lamp Lamp SetWarmth -3.4028234e38");
  EXPECT_FLOAT_EQ(lamp->warmth, -3.4028234e38f);
}

// ---- halts: a signal or the frame limit stops a command between two frames ----

struct HaltCase {
  const char* name;
  const char* line;
  int signal;  // 0: the frame limit
};

class Halts : public AutomationTest, public ::testing::WithParamInterface<HaltCase> {};

TEST_P(Halts, StopTheCommandAtTheNextFrameAndTheRestOfTheScript) {
  const HaltCase& c = GetParam();
  // Small beside the 2000000000 frames or 30000000 seconds asked for, so a halt that waited for
  // the command to finish would not get there in reasonable time.
  constexpr std::uint64_t kHaltFrame = 12;
  if (c.signal) {
    // Polled as the frames run: it answers 0 up to frame 11 and the signal's number from 12 on. No
    // real signal is raised.
    automation.SetInterruptSource(
        [&] { return world.time().frameCount() >= kHaltFrame ? c.signal : 0; });
  } else {
    automation.SetFrameLimit(kHaltFrame);
  }
  // The second line would light the lamp, so a dark lamp proves that the halt covers the rest of
  // the script.
  auto lines = Run(std::string(c.line) + "\ncall #lamp Lamp SetLit true\n");
  ASSERT_EQ(lines.size(), 1u) << "one line says why, and nothing after it runs";
  // The frame in progress is finished and no further one starts: exactly 12.
  EXPECT_EQ(world.time().frameCount(), kHaltFrame);
  EXPECT_FALSE(lamp->lit);
  EXPECT_TRUE(automation.halted());
  EXPECT_EQ(lines[0]["line"], 1);
  // A signal is reported under "interrupted" with its name, the frame limit as an ordinary
  // "error".
  if (c.signal) {
    EXPECT_EQ(lines[0]["interrupted"], c.signal == SIGINT ? "SIGINT" : "SIGTERM") << lines[0];
    EXPECT_EQ(lines[0]["frame"], kHaltFrame);
    EXPECT_EQ(automation.interruptSignal(), c.signal);
  } else {
    EXPECT_NE(lines[0]["error"].get<std::string>().find("frame limit"), std::string::npos);
    EXPECT_TRUE(automation.frameLimitReached());
  }
}

// Step and wait are each paired with both signals and with the limit: 2 x 3 = 6 cases.
const HaltCase kHalts[] = {
    {"SigintInStep", "step 2000000000", SIGINT}, {"SigtermInStep", "step 2000000000", SIGTERM},
    {"SigintInWait", "wait 30000000", SIGINT},   {"SigtermInWait", "wait 30000000", SIGTERM},
    {"FrameLimitInStep", "step 2000000000", 0},  {"FrameLimitInWait", "wait 30000000", 0},
};

INSTANTIATE_TEST_SUITE_P(Commands, Halts, ::testing::ValuesIn(kHalts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutomationTest, ASignalBetweenLinesStopsBeforeTheNextLine) {
  // Captured by reference, so changing it between two runs acts as a signal that arrives while no
  // command is running.
  int pending = 0;
  automation.SetInterruptSource([&] { return pending; });
  Run("step 1\n");
  pending = SIGTERM;
  auto lines = Run("call #lamp Lamp SetLit true\nstep 1\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["interrupted"], "SIGTERM");
  EXPECT_FALSE(lamp->lit);
  // Still 1 from the first run: neither line of the second script ran, and one report covers both.
  EXPECT_EQ(world.time().frameCount(), 1u);
}

}  // namespace
