/*
 * Feeds script lines to Automation against a small world and checks both the JSON it prints and
 * the state it leaves. The fixture builds a reflected Lamp under Room and a Button on Switch; Run
 * executes a script and returns what it printed, one Json for each line. Tests then compare those
 * with the components' fields, which they reach through plain pointers.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/automation/Automation.h"
#include "engine/core/Registry.h"

using namespace engine;

namespace {

class Lamp : public Component {
 public:
  // Not registered for reflection, so the tests read it directly.
  bool lit = false;
  int brightness = 3;
  void SetLit(bool on) { lit = on; }
  void Brighten(int by) { brightness += by; }
  void Reset() { brightness = 0; }
};

class Button : public Component {
 public:
  int clicks = 0;
  void Click() { ++clicks; }
};

}  // namespace

ORCHARD_REFLECT(Lamp) {
  r.Field("brightness", &Lamp::brightness);
  r.Method("SetLit", &Lamp::SetLit);
  r.Method("Brighten", &Lamp::Brighten);
  r.Method("Reset", &Lamp::Reset);
}
ORCHARD_REFLECT(Button) {
  r.Method("Click", &Button::Click);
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
    button = &buttonObject.AddComponent<Button>();
  }
  std::vector<Json> Run(const std::string& script) {
    std::istringstream in(script);
    std::string line;
    // Restarts with each Run, so reported line numbers count from the start of that script.
    int n = 0;
    while (std::getline(in, line))
      automation.Execute(line, ++n);
    std::vector<Json> lines;
    std::istringstream produced(out.str());
    while (std::getline(produced, line))
      lines.push_back(Json::parse(line));
    // Emptied so the next Run does not parse these lines again.
    out.str("");
    return lines;
  }

  World world;
  std::ostringstream out;
  // Declared after the world and stream it is given, so it is destroyed before them.
  app::Automation automation{world, out};
  Lamp* lamp = nullptr;
  Button* button = nullptr;
};

struct BadLine {
  const char* line;
  const char* fragment;
};

TEST_F(AutomationTest, BadLinesReportTheirLineNumber) {
  const BadLine cases[] = {
      {"jump", "unknown command 'jump'"},
      {"step", "whole number"},
      {"step -1", "whole number"},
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
    auto lines = Run(std::string("step 0\n") + c.line);
    ASSERT_EQ(lines.size(), 2u) << c.line;
    EXPECT_EQ(lines[1]["line"], 2) << c.line;
    EXPECT_NE(lines[1]["error"].get<std::string>().find(c.fragment), std::string::npos)
        << c.line << " -> " << lines[1]["error"];
  }
  // The fixture lives through the whole loop, so the count adds up over the cases: one for each
  // bad line and none for "step 0".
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
  // 3 at the start plus 4; the first call finds the lamp by id, the second by path.
  EXPECT_EQ(lamp->brightness, 7);
  EXPECT_EQ(button->clicks, 1);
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
  // Three frames of 1/60 s are 0.05 s, and the wait adds 0.5: about 0.55, within one frame because
  // waiting ends on a frame boundary.
  EXPECT_NEAR(lines[1]["time"].get<double>(), 0.5 + 3.0 / 60, 1.0 / 60);
  EXPECT_FLOAT_EQ(sx, 1.0f);  // clamped
  EXPECT_FLOAT_EQ(sz, -0.5f);
  world.time().SetTimeScale(0);
  lines = Run("wait 0.25\n");  // frozen game time must not hang the script
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
