/*
 * Registers `walkto` and `state`. `walkto` is one call that runs the game itself: it sets the
 * joysticks, advances the automation a frame and looks again, until the player touches the target,
 * something breaks or time runs out. `state` gathers one object from this code's player, customer
 * and counter readers and from the readers for ads, boosters and population. Parts whose objects
 * are absent read as null or zero, so `state` works in partial scenes too.
 */
#include "app/runner/GameCommands.h"

#include "app/runner/AdsState.h"
#include "app/runner/BoostersState.h"
#include "app/runner/PopulationState.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Joystick.h"
#include "game/economy/balance/FinanceMinister.h"
#include "game/estates/Counter.h"
#include "game/goods/InventoryInspect.h"
#include "game/population/ActorManager.h"
#include "game/population/Player.h"

namespace app {
namespace {

constexpr double kWalkLimitSeconds = 60;
constexpr float kArrivalDistance = 0.5f;
// Smaller than kArrivalDistance. A larger value cuts corners sooner and may press the player
// against the obstacle the path goes round.
constexpr float kCornerReached = 0.35f;
constexpr int kReplanFrames = 15;

// Prefers the object with the scene id "player" and falls back to a search by type, for scenes
// that lack the id or have no Player on that object.
Player* FindPlayer(engine::World& world) {
  if (engine::SceneObject* o = world.FindBySceneId("player")) {
    if (auto* p = o->GetComponent<Player>()) return p;
  }
  return world.FindObjectOfType<Player>();
}

void SetSticks(engine::World& world, float x, float z) {
  for (auto* stick : world.FindObjectsOfType<engine::Joystick>(true)) {
    stick->SetAxes(x, z);
  }
}

// Ignores height, so a target whose origin lies above or below the ground can still be reached.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Touching: one of the target's trigger volumes overlaps the player, or the player stands within
// half a unit of it.
bool Touching(engine::World& world, const Player& player, const engine::SceneObject& target) {
  const glm::vec3 p = player.transform().position();
  if (FlatDistance(p, target.transform().position()) <= kArrivalDistance) return true;
  auto* physics = world.Get<engine::PhysicsWorld>();
  if (!physics) return false;
  // The sphere is centred half a unit up with radius 0.5, so it spans from the player's origin to
  // one unit above it.
  for (engine::Collider* c : physics->OverlapSphere(p + glm::vec3(0, 0.5f, 0), 0.5f)) {
    // Counts triggers on the target's children too, since a trigger may sit on a child object.
    // Solid colliders do not count as arrival.
    if (c->isTrigger && c->transform().IsChildOf(target.transform())) return true;
  }
  return false;
}

// The joystick deflection that walks the player along `direction`, undoing its fixed heading.
glm::vec2 StickFor(const Player& player, glm::vec3 direction) {
  direction.y = 0;
  // Normalizing a vector of no length would divide by zero and put NaN on the sticks.
  if (glm::length(direction) < 1e-4f) return {0, 0};
  glm::vec3 local = glm::inverse(player.rotatedMatrix) * glm::normalize(direction);
  return {local.x, local.z};
}

// Why a walk cannot go on: its target or the player is gone (destroyed since it began).
std::string WalkBroken(const engine::Ref<engine::SceneObject>& target,
                       const engine::Ref<Player>& player, const std::string& ref) {
  // A weak reference may still resolve to an object already marked destroyed, so both are asked.
  if (!target || target->destroyed()) {
    return "the target '" + ref + "' was destroyed during the walk";
  }
  if (!player || player->destroyed() || player->gameObject().destroyed()) {
    return "the player was destroyed during the walk to '" + ref + "'";
  }
  return {};
}

// The walk spans many frames, in which anything may be destroyed: it holds the target and the
// player only as weak references and checks them before every frame.
engine::Json WalkTo(Automation& automation, engine::World& world, const Automation::Call& c,
                    std::string& err) {
  if (c.args.size() != 1) return err = "walkto takes one object reference", engine::Json();
  const std::string& ref = c.args[0];
  const engine::Ref<engine::SceneObject> target = automation.Resolve(ref, err);
  if (!target) return {};
  const engine::Ref<Player> player = FindPlayer(world);
  if (!player) return err = "the scene has no player", engine::Json();
  glm::vec3 goal = target->transform().position();
  std::vector<glm::vec3> corners;
  std::size_t next = 0;
  // The limit is game time; with the game frozen (time scale 0), real time.
  const double end = world.time().time() + kWalkLimitSeconds;
  // Game time stands still at time scale 0, so `end` alone would let a frozen walk run forever.
  // Above 0 this second limit is ignored: at scale 0.5 a walk may take 120 unscaled seconds.
  const double realEnd = world.time().unscaledTime() + kWalkLimitSeconds;
  auto withinLimit = [&] {
    return world.time().time() < end &&
           (world.time().timeScale() > 0 || world.time().unscaledTime() < realEnd);
  };
  for (int frame = 0; withinLimit(); ++frame) {
    // Also leaves err empty when nothing is wrong, which the check after the loop relies on.
    if (err = WalkBroken(target, player, ref); !err.empty()) break;
    if (Touching(world, *player, *target)) {
      SetSticks(world, 0, 0);
      return engine::Json{{"ok", "walkto"}, {"target", ref}, {"time", world.time().time()}};
    }
    const glm::vec3 from = player->transform().position();
    // True on frame 0, so there is a path before the first aim, then on frames 15, 30 and so on.
    if (frame % kReplanFrames == 0) {
      goal = target->transform().position();  // a target may move (a customer's box does)
      corners.clear();
      auto* nav = world.Get<engine::NavSystem>();
      if (!nav || nav->mesh().FindPath(from, goal, corners) == engine::NavPathStatus::Invalid) {
        corners = {goal};  // no mesh to plan on: head straight for it
      }
      next = 0;
    }
    // Skips corners already reached, several in one frame if need be, but stops at the last one.
    // From x = 0 with corners at x = 0, 0.2 and 3, the first two lie within 0.35 and the aim
    // becomes 3.
    while (next + 1 < corners.size() && FlatDistance(from, corners[next]) < kCornerReached) {
      ++next;
    }
    // A search that is not Invalid may still leave no corners; then the goal itself is the aim.
    const glm::vec3 aim = corners.empty() ? goal : corners[next];
    glm::vec2 stick = StickFor(*player, aim - from);
    SetSticks(world, stick.x, stick.y);
    if (!automation.Advance()) break;
  }
  // Lets go of the sticks before returning, or the last deflection would keep the player walking.
  SetSticks(world, 0, 0);
  // A halted automation ends the walk without a timeout error. The 60 in the message is written
  // out and has to change along with kWalkLimitSeconds.
  if (err.empty() && !automation.halted()) {
    err = "the player did not reach '" + ref + "' within 60 simulated seconds";
  }
  return {};
}

engine::Json Vec(const glm::vec3& v) {
  return engine::Json::array({v.x, v.y, v.z});
}

engine::Json PlayerState(Player* player) {
  if (!player) return nullptr;
  auto stack = InspectInventorySlots(*player);
  return {{"stack", stack ? *stack : engine::Json::array()},
          {"capacity", player->Capacity()},
          {"speedLevel", player->SpeedLevel()},
          {"capacityLevel", player->CapacityLevel()},
          {"position", Vec(player->transform().position())}};
}

engine::Json CustomerState(engine::World& world) {
  int inTown = 0, pooled = 0;
  // Sums over every manager found, so the totals do not depend on how customers are split between
  // them.
  for (ActorManager* m : world.FindObjectsOfType<ActorManager>(true)) {
    inTown += static_cast<int>(m->liberatedCustomers.size());
    pooled += static_cast<int>(m->enslavedCustomers.size());
  }
  return {{"inTown", inTown}, {"pooled", pooled}};
}

engine::Json CounterState(engine::World& world) {
  Counter* counter = nullptr;
  if (engine::SceneObject* o = world.FindBySceneId("counter")) counter = o->GetComponent<Counter>();
  if (!counter) counter = world.FindObjectOfType<Counter>();
  if (!counter) return nullptr;
  int queue = static_cast<int>(counter->customers.size());
  // The pile is the occupied room: a capacity of 20 with 14 free spaces gives 6.
  return {{"queue", queue},
          {"pile", counter->Capacity() - counter->FreeSpaces()},
          {"extraCash", counter->extraCash}};
}

}  // namespace

void AddGameCommands(Automation& automation, engine::World& world) {
  automation.Register("walkto", "walkto REF",
                      [&automation, &world](const Automation::Call& c, std::string& err) {
                        return WalkTo(automation, world, c, err);
                      });
  automation.Register(
      "state", "state", [&automation, &world](const Automation::Call& c, std::string& err) {
        if (!c.args.empty()) return err = "state takes no arguments", engine::Json();
        // Looked up on every call, since the instance may come and go with scenes. Without one,
        // cash is null and not a misleading 0.
        const FinanceMinister* finance = FinanceMinister::Main;
        return engine::Json{{"time", world.time().time()},
                            {"cash", finance ? engine::Json(finance->Cash()) : engine::Json()},
                            {"player", PlayerState(FindPlayer(world))},
                            {"customers", CustomerState(world)},
                            {"counter", CounterState(world)},
                            {"workers", WorkersState(automation, world)},
                            {"factories", FactoriesState(automation, world)},
                            {"ads", AdsState(world)},
                            {"boosters", BoostersState(automation, world)}};
      });
}

}  // namespace app
