// The engine demo scene, played headless: agents walk, the zone notices them, tweens play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/demo/DemoZone.h"
#include "app/runner/Game.h"
#include "engine/core/Log.h"

namespace {

// Falls back to the working directory when the variable is unset, so the test then has to be
// started from the source root.
std::string Assets() {
  const char* src = std::getenv("ORCHARD_SOURCE_DIR");
  return std::string(src ? src : ".") + "/assets";
}

TEST(EngineDemo, AgentsWanderTheZoneReactsAndTweensPlay) {
  engine::Log::SetEcho(false);
  app::Options options;
  options.headless = true;
  options.scene = Assets() + "/scenes/engine-demo.json";
  std::ostringstream out;
  app::Game game(options, Assets(), out);
  // Boot returns a value only on failure, so an empty result means that the scene loaded.
  ASSERT_FALSE(game.Boot().has_value());
  engine::World& world = game.world();

  // Counts by name from #agent0 upwards and stops at the first gap, so the agents have to be
  // numbered without holes.
  int agents = 0;
  while (world.Find("#agent" + std::to_string(agents)))
    ++agents;
  EXPECT_GE(agents, 20);
  engine::SceneObject* agent0 = world.Find("#agent0");
  engine::SceneObject* beacon = world.Find("#beacon");
  ASSERT_TRUE(agent0 && beacon);
  // Copied before the wait, to measure afterwards how far each object is from where it began.
  const glm::vec3 start = agent0->transform().position();
  const glm::vec3 beaconStart = beacon->transform().position();

  ASSERT_TRUE(game.automation().Execute("wait 10", 1));

  EXPECT_GT(glm::distance(agent0->transform().position(), start), 1.0f);
  // The beacon needs only a slight offset, as this just shows that a tween has moved it.
  EXPECT_GT(glm::distance(beacon->transform().position(), beaconStart), 0.01f);
  auto* zone = world.Find("#zone")->GetComponent<demo::DemoZone>();
  ASSERT_NE(zone, nullptr);
  EXPECT_GT(zone->entries, 0);
  engine::Log::SetEcho(true);
}

}  // namespace
