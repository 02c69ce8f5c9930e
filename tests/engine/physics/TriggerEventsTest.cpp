/*
 * Plays short scenes of overlapping balls through world steps and compares the trigger calls, in
 * order, with an expected journal. Each ball carries a log component that writes its calls into
 * the journal, and a "step" marker goes in before each step made through the helper, so the
 * position of a call shows whether it came during a step or straight from a change between steps.
 * The first table covers plain changes to the scene. The second arms a reactor that changes the
 * world from inside a callback, and a last test looks at what the world's teardown sends.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/TriggerLog.h"

using namespace engine;
using physicstest::Journal;
using physicstest::Reactor;
using physicstest::TriggerLog;

namespace {

// A ball of radius 0.5 at (x, 0, 0): two balls overlap while they are at most 1 apart.
SceneObject& Ball(World& w, Journal& j, const char* name, float x, bool trigger,
                  Transform* parent = nullptr) {
  // The collider and the log sit on the same object, and the log's label is the object's name, so
  // an entry such as "a:Enter(b)" names the listener first and the other side in brackets.
  SceneObject& o = w.CreateObject(name, parent);
  o.transform().SetPosition({x, 0, 0});
  o.AddComponent<SphereCollider>().isTrigger = trigger;
  o.AddComponent<TriggerLog>(j, name);
  return o;
}

void Step(World& w, Journal& j) {
  // The marker must come before the step, so that calls made by the step follow it.
  j.push_back("step");
  w.Step();
}

struct TriggerCase {
  const char* name;
  // Builds the scene and drives its steps; the test itself only supplies an empty world and
  // journal.
  std::function<void(World&, Journal&)> act;
  Journal expected;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const TriggerCase& c, std::ostream* os) {
  *os << c.name;
}

class TriggerEventsTest : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerEventsTest, DeliversTheExpectedCalls) {
  // The journal is declared outside the world's scope because the logs keep a pointer to it and
  // still write to it while the world is torn down.
  Journal journal, seen;
  {
    World world;
    GetParam().act(world, journal);
    seen = journal;  // before the world's teardown closes what is still open
  }
  EXPECT_EQ(seen, GetParam().expected);
}

const TriggerCase kTriggerCases[] = {
    {"enter_tells_both_sides",
     [](World& w, Journal& j) {
       Ball(w, j, "a", 0, true);
       // The centres are 0.8 apart and the radii add up to 1, so the balls overlap by 0.2.
       Ball(w, j, "b", 0.8f, false);
       Step(w, j);
     },
     {"step", "a:Enter(b)", "b:Enter(a)"}},
    {"stay_on_every_later_step",
     [](World& w, Journal& j) {
       Ball(w, j, "a", 0, true);
       Ball(w, j, "b", 0.8f, false);
       Step(w, j);
       // The contact is already open, so from here on each step gives Stay to both sides and no
       // second Enter.
       Step(w, j);
       Step(w, j);
     },
     {"step", "a:Enter(b)", "b:Enter(a)", "step", "a:Stay(b)", "b:Stay(a)", "step", "a:Stay(b)",
      "b:Stay(a)"}},
    {"exit_when_the_overlap_ends",
     [](World& w, Journal& j) {
       Ball(w, j, "a", 0, true);
       SceneObject& b = Ball(w, j, "b", 0.8f, false);
       Step(w, j);
       // Moving alone sends nothing. The distance is now 1.2, and the next step finds the overlap
       // gone and sends Exit.
       b.transform().SetPosition({1.2f, 0, 0});
       Step(w, j);
       // A further step stays silent: Exit is sent once and the pair is forgotten.
       Step(w, j);
     },
     {"step", "a:Enter(b)", "b:Enter(a)", "step", "a:Exit(b)", "b:Exit(a)", "step"}},
    {"touching_counts_as_overlap",
     [](World& w, Journal& j) {
       Ball(w, j, "a", 0, true);
       Ball(w, j, "b", 1.0f, false);
       Step(w, j);
     },
     {"step", "a:Enter(b)", "b:Enter(a)"}},
    {"exit_at_once_when_a_collider_is_disabled",
     [](World& w, Journal& j) {
       Ball(w, j, "a", 0, true);
       SceneObject& b = Ball(w, j, "b", 0.8f, false);
       Step(w, j);
       // This marker shows that Exit comes from the disabling call itself: both exits land between
       // it and the next "step".
       j.push_back("disable");
       b.GetComponent<Collider>()->SetEnabled(false);
       Step(w, j);
     },
     {"step", "a:Enter(b)", "b:Enter(a)", "disable", "a:Exit(b)", "b:Exit(a)", "step"}},
    {"exit_at_once_when_an_object_is_deactivated",
     [](World& w, Journal& j) {
       SceneObject& a = Ball(w, j, "a", 0, true);
       Ball(w, j, "b", 0.8f, false);
       Step(w, j);
       j.push_back("deactivate");
       // The object being deactivated still hears its own Exit, as does the ball it leaves.
       a.SetActive(false);
       Step(w, j);
     },
     {"step", "a:Enter(b)", "b:Enter(a)", "deactivate", "a:Exit(b)", "b:Exit(a)", "step"}},
    {"exit_when_a_parent_is_deactivated",
     [](World& w, Journal& j) {
       Ball(w, j, "a", 0, true);
       SceneObject& parent = w.CreateObject("parent");
       // The ball is made under the parent, which has not been moved, so x = 0.8 still overlaps
       // the other ball.
       Ball(w, j, "b", 0.8f, false, &parent.transform());
       Step(w, j);
       j.push_back("deactivate");
       // No step follows, so the expected exits can only come from this call reaching down to the
       // child's collider.
       parent.SetActive(false);
     },
     {"step", "a:Enter(b)", "b:Enter(a)", "deactivate", "a:Exit(b)", "b:Exit(a)"}},
    {"exit_when_an_object_is_destroyed_at_the_end_of_the_frame",
     [](World& w, Journal& j) {
       Ball(w, j, "a", 0, true);
       SceneObject& b = Ball(w, j, "b", 0.8f, false);
       Step(w, j);
       // Destruction waits for the end of the frame. The next step therefore still sends Stay,
       // then both exits before that same step returns, and the last step has nothing to tell.
       w.Destroy(&b);
       Step(w, j);
       Step(w, j);
     },
     {"step", "a:Enter(b)", "b:Enter(a)", "step", "a:Stay(b)", "b:Stay(a)", "a:Exit(b)",
      "b:Exit(a)", "step"}},
    {"exit_when_the_collider_component_is_destroyed",
     [](World& w, Journal& j) {
       SceneObject& a = Ball(w, j, "a", 0, true);
       Ball(w, j, "b", 0.8f, false);
       Step(w, j);
       // Only the collider goes. The object and its log live on, so this side also hears Exit, at
       // the end of the step as with a whole object.
       w.Destroy(a.GetComponent<Collider>());
       Step(w, j);
       Step(w, j);
     },
     {"step", "a:Enter(b)", "b:Enter(a)", "step", "a:Stay(b)", "b:Stay(a)", "a:Exit(b)",
      "b:Exit(a)", "step"}},
    {"enter_again_after_reenabling",
     [](World& w, Journal& j) {
       Ball(w, j, "a", 0, true);
       SceneObject& b = Ball(w, j, "b", 0.8f, false);
       Step(w, j);
       // Off and on again without a step between still closes the contact at once, so the next
       // step sends Enter and not Stay.
       b.GetComponent<Collider>()->SetEnabled(false);
       b.GetComponent<Collider>()->SetEnabled(true);
       Step(w, j);
     },
     {"step", "a:Enter(b)", "b:Enter(a)", "a:Exit(b)", "b:Exit(a)", "step", "a:Enter(b)",
      "b:Enter(a)"}},
    {"trigger_with_trigger_counts",
     [](World& w, Journal& j) {
       Ball(w, j, "a", 0, true);
       // One trigger in a pair is enough, and two give the same single call to each side, not a
       // doubled one.
       Ball(w, j, "b", 0.8f, true);
       Step(w, j);
     },
     {"step", "a:Enter(b)", "b:Enter(a)"}},
    {"solid_with_solid_gives_nothing",
     [](World& w, Journal& j) {
       Ball(w, j, "a", 0, false);
       // At 0.5 apart the balls clearly overlap, so the silence comes from neither being a
       // trigger.
       Ball(w, j, "b", 0.5f, false);
       Step(w, j);
       Step(w, j);
     },
     {"step", "step"}},
    {"inactive_object_never_enters",
     [](World& w, Journal& j) {
       Ball(w, j, "a", 0, true);
       // Deactivated before the first step, the ball never opens a contact, so there is no Exit
       // either.
       Ball(w, j, "b", 0.5f, false).SetActive(false);
       Step(w, j);
       Step(w, j);
     },
     {"step", "step"}},
    {"disabled_collider_never_enters",
     [](World& w, Journal& j) {
       Ball(w, j, "a", 0, true).GetComponent<Collider>()->SetEnabled(false);
       Ball(w, j, "b", 0.5f, false);
       Step(w, j);
     },
     {"step"}},
    {"an_objects_own_colliders_never_trigger_each_other",
     [](World& w, Journal& j) {
       SceneObject& a = Ball(w, j, "a", 0, true);
       // A second collider on the trigger's own object must not form a pair with the first.
       a.AddComponent<BoxCollider>();
       Step(w, j);
     },
     {"step"}},
    {"every_component_of_the_object_is_told",
     [](World& w, Journal& j) {
       // Both logs on the object hear the call, in the order they were added, before the other
       // object is told.
       Ball(w, j, "a", 0, true).AddComponent<TriggerLog>(j, "a2");
       Ball(w, j, "b", 0.8f, false);
       Step(w, j);
     },
     {"step", "a:Enter(b)", "a2:Enter(b)", "b:Enter(a)"}},
    {"static_trigger_meets_a_moving_solid",
     [](World& w, Journal& j) {
       SceneObject& a = Ball(w, j, "a", 0, true);
       a.SetStatic(true);
       // The first step sees the balls 3 apart and stays silent, so the later Enter shows that a
       // resting static trigger is still tested against what moves up to it.
       SceneObject& b = Ball(w, j, "b", 3, false);
       Step(w, j);
       b.transform().SetPosition({0.9f, 0, 0});
       Step(w, j);
       Step(w, j);
     },
     {"step", "step", "a:Enter(b)", "b:Enter(a)", "step", "a:Stay(b)", "b:Stay(a)"}},
    {"two_static_volumes_overlap_once_and_stay",
     [](World& w, Journal& j) {
       // Neither ball can be expected to move, yet their overlap must be found on the first step
       // and still be reported as Stay on the next.
       Ball(w, j, "a", 0, true).SetStatic(true);
       Ball(w, j, "b", 0.5f, false).SetStatic(true);
       Step(w, j);
       Step(w, j);
     },
     {"step", "a:Enter(b)", "b:Enter(a)", "step", "a:Stay(b)", "b:Stay(a)"}},
    {"turning_static_keeps_the_contact_open",
     [](World& w, Journal& j) {
       Ball(w, j, "a", 0, true);
       SceneObject& b = Ball(w, j, "b", 0.8f, false);
       Step(w, j);
       // Changing the static hint in either direction must not drop the open contact: the
       // following steps give Stay, with no Exit and Enter in between.
       b.SetStatic(true);
       Step(w, j);
       b.SetStatic(false);
       Step(w, j);
     },
     {"step", "a:Enter(b)", "b:Enter(a)", "step", "a:Stay(b)", "b:Stay(a)", "step", "a:Stay(b)",
      "b:Stay(a)"}},
    {"a_trigger_turned_solid_exits_on_the_next_step",
     [](World& w, Journal& j) {
       SceneObject& a = Ball(w, j, "a", 0, true);
       Ball(w, j, "b", 0.8f, false);
       Step(w, j);
       // Writing the flag sends nothing by itself. The next step finds no trigger left in the pair
       // and closes it, whereas disabling the collider would send Exit at once.
       a.GetComponent<Collider>()->isTrigger = false;
       Step(w, j);
     },
     {"step", "a:Enter(b)", "b:Enter(a)", "step", "a:Exit(b)", "b:Exit(a)"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TriggerEventsTest, ::testing::ValuesIn(kTriggerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- callbacks that change the world while events are being delivered ----------------------

struct ReentrantCase {
  const char* name;
  // Builds a (trigger, with a Reactor after its log) and b overlapping it, then arms the reactor.
  std::function<void(World&, Journal&, SceneObject& a, SceneObject& b, Reactor&)> arm;
  Journal expected;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const ReentrantCase& c, std::ostream* os) {
  *os << c.name;
}

class ReentrantTriggerTest : public ::testing::TestWithParam<ReentrantCase> {};

// Two steps are run so that the first can deliver Enter and the second Stay, or silence where the
// callback ended the contact.
TEST_P(ReentrantTriggerTest, StaysConsistent) {
  Journal journal, seen;
  {
    World world;
    SceneObject& a = Ball(world, journal, "a", 0, true);
    // Added after the log, so the journal already holds this object's call when the reactor's
    // action runs.
    Reactor& reactor = a.AddComponent<Reactor>();
    SceneObject& b = Ball(world, journal, "b", 0.8f, false);
    GetParam().arm(world, journal, a, b, reactor);
    Step(world, journal);
    Step(world, journal);
    seen = journal;
  }
  EXPECT_EQ(seen, GetParam().expected);
}

// Exit goes only to a side that has heard Enter. When a's callback ends the contact before b's
// turn, b hears neither call, while a hears both.
const ReentrantCase kReentrantCases[] = {
    {"enter_deactivates_the_other_before_it_was_told",
     [](World&, Journal&, SceneObject&, SceneObject&, Reactor& r) {
       // The trigger is told first, so this runs while the other side's Enter is still waiting;
       // the deactivation cancels it.
       r.onEnter = [](Reactor&, Collider& other) { other.gameObject().SetActive(false); };
     },
     {"step", "a:Enter(b)", "a:Exit(b)", "step"}},
    {"enter_disables_its_own_collider",
     [](World&, Journal&, SceneObject&, SceneObject&, Reactor& r) {
       r.onEnter = [](Reactor& self, Collider&) {
         self.GetComponent<Collider>()->SetEnabled(false);
       };
     },
     {"step", "a:Enter(b)", "a:Exit(b)", "step"}},
    {"enter_destroys_the_other_at_frame_end",
     [](World&, Journal&, SceneObject&, SceneObject&, Reactor& r) {
       // Here the other object lives until the end of the frame, so it still gets its Enter, and
       // both sides get Exit before the step ends.
       r.onEnter = [](Reactor& self, Collider& other) { self.Destroy(&other.gameObject()); };
     },
     {"step", "a:Enter(b)", "b:Enter(a)", "a:Exit(b)", "b:Exit(a)", "step"}},
    {"enter_destroys_the_other_immediately",
     [](World&, Journal&, SceneObject&, SceneObject&, Reactor& r) {
       r.onEnter = [](Reactor& self, Collider& other) {
         // The object is gone before its own Enter. The trigger still gets its Exit, and the other
         // collider's name can still be read in that call.
         self.world().DestroyImmediate(&other.gameObject());
       };
     },
     {"step", "a:Enter(b)", "a:Exit(b)", "step"}},
    {"enter_of_one_pair_ends_another_before_its_enter",
     [](World& w, Journal& j, SceneObject&, SceneObject&, Reactor& r) {
       // At -0.8 this ball overlaps the trigger but is 1.6 away from b, so the step has two
       // separate pairs to deliver.
       SceneObject& c = Ball(w, j, "c", -0.8f, false);
       r.onEnter = [&c](Reactor&, Collider& other) {
         // The pair with b is delivered first. Disabling c from it must cancel the waiting Enter
         // of the second pair, so c never appears in the journal.
         if (other.name() == "b") c.GetComponent<Collider>()->SetEnabled(false);
       };
     },
     {"step", "a:Enter(b)", "b:Enter(a)", "step", "a:Stay(b)", "b:Stay(a)"}},
    {"stay_adds_a_component_that_hears_from_then_on",
     [](World&, Journal& j, SceneObject&, SceneObject&, Reactor& r) {
       r.onStay = [&j](Reactor& self, Collider&) {
         self.onStay = nullptr;
         self.gameObject().AddComponent<TriggerLog>(j, "late");
       };
     },
     {"step", "a:Enter(b)", "b:Enter(a)", "step", "a:Stay(b)", "late:Stay(b)", "b:Stay(a)"}},
    {"stay_moves_the_other_away_yet_both_sides_hear_this_step",
     [](World&, Journal&, SceneObject&, SceneObject&, Reactor& r) {
       // The pair was found before the callbacks began, so b still hears Stay after being moved to
       // x = 5. The run ends before another step could notice the gap.
       r.onStay = [](Reactor&, Collider& other) { other.transform().SetPosition({5, 0, 0}); };
     },
     {"step", "a:Enter(b)", "b:Enter(a)", "step", "a:Stay(b)", "b:Stay(a)"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReentrantTriggerTest, ::testing::ValuesIn(kReentrantCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerTeardown, WorldEndClosesOpenContacts) {
  Journal journal;
  {
    World world;
    Ball(world, journal, "a", 0, true);
    Ball(world, journal, "b", 0.8f, false);
    world.Step();
    // Drops the Enter calls, which leaves only what the teardown writes.
    journal.clear();
  }
  // a goes first and is told as it goes; b is told while it is still alive.
  EXPECT_EQ(journal, (Journal{"a:Exit(b)", "b:Exit(a)"}));
}

}  // namespace
