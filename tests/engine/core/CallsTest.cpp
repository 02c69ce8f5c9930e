/*
 * Checks the ways a component gets called by method name, through an event or by the world:
 * delayed Invoke, SendMessage, BroadcastMessage, Event listeners and the application pause. Most
 * effects are summed on Counter components, so a message that goes to a wrong object or runs twice
 * shows up as a wrong number. Inactive objects have to be passed over, and a receiver without a
 * fitting method ignores the message. The event tests also edit the listener list while it is
 * running.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "tests/engine/core/TestComponents.h"

using namespace engine;
using enginetest::Counter;
using enginetest::Recorder;

namespace {

TEST(Calls, InvokeRunsAfterDelayAndCancelStopsIt) {
  World world;
  auto& c = world.CreateObject("a").AddComponent<Counter>();
  c.Invoke("Ping", 0.5f);
  EXPECT_TRUE(c.IsInvoking("Ping"));
  world.StepSeconds(0.4);
  EXPECT_EQ(c.pings, 0);
  // 0.6 s in all, past the 0.5 s delay; the call then runs once and is no longer pending.
  world.StepSeconds(0.2);
  EXPECT_EQ(c.pings, 1);
  EXPECT_FALSE(c.IsInvoking("Ping"));
  c.Invoke("Ping", 0.5f);
  c.CancelInvoke("Ping");
  world.StepSeconds(1);
  EXPECT_EQ(c.pings, 1);
}

TEST(Calls, InvokeOfUnknownMethodWarns) {
  World world;
  LogCapture capture;
  auto& c = world.CreateObject("a").AddComponent<Counter>();
  // The name is checked by Invoke itself, so the warning comes without a step.
  c.Invoke("Nope", 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Nope"));
}

TEST(Calls, BroadcastReachesActiveDescendantsAndIgnoresNonReceivers) {
  World world;
  auto& root = world.CreateObject("root");
  auto& a = world.CreateObject("a", &root.transform());
  auto& b = world.CreateObject("b", &a.transform());
  auto& off = world.CreateObject("off", &root.transform());
  auto& ca = a.AddComponent<Counter>();
  auto& cb = b.AddComponent<Counter>();
  auto& coff = off.AddComponent<Counter>();
  off.SetActive(false);
  root.AddComponent<Recorder>();  // has no Add(int): ignores the message
  root.GetComponent<Recorder>()->BroadcastMessage("Add", Arg(3));
  EXPECT_EQ(ca.amount, 3);
  EXPECT_EQ(cb.amount, 3);
  EXPECT_EQ(coff.amount, 0);
  a.GetComponent<Counter>()->SendMessage("Add", Arg(1));
  EXPECT_EQ(ca.amount, 4);
  // SendMessage stays on its own object: b, a child of a, keeps its 3.
  EXPECT_EQ(cb.amount, 3);
}

// A message from an object that has no component of its own, carrying a record: it reaches the
// methods that take that record and nothing else.
TEST(Calls, RecordsReachMethodsOfTheirOwnTypeOnly) {
  World world;
  auto& parent = world.CreateObject("parent");
  auto& a = world.CreateObject("a", &parent.transform()).AddComponent<Counter>();
  auto& off = world.CreateObject("off", &parent.transform());
  auto& coff = off.AddComponent<Counter>();
  off.SetActive(false);
  BroadcastMessage(parent, "AddBonus", Arg::Record(enginetest::Bonus{4, "hired"}));
  EXPECT_EQ(a.amount, 4);
  EXPECT_EQ(a.bonusWhy, "hired");
  EXPECT_EQ(coff.amount, 0) << "inactive objects are skipped";

  // Calling the registry entry directly exposes its result: false means the argument did not fit,
  // and the amount checked at the end shows that the method did not add it.
  const MethodInfo* bonus = Registry::Find("Counter")->FindMethod("AddBonus");
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->param, ParamKind::Record);
  EXPECT_FALSE(bonus->call(a, Arg(3))) << "an int is not a Bonus";
  EXPECT_FALSE(bonus->call(a, Arg::Record(std::pair<int, int>{5, 5}))) << "another record";
  EXPECT_FALSE(bonus->call(a, Arg())) << "a record cannot be left out";
  BroadcastMessage(parent, "Add", Arg::Record(enginetest::Bonus{9, "wrong"}));
  EXPECT_EQ(a.amount, 4) << "an int method ignores a record";
}

TEST(Calls, EventRunsPersistentThenRuntimeListenersAndSurvivesEdits) {
  World world;
  auto& o = world.CreateObject("a");
  auto& c = o.AddComponent<Counter>();
  Event<int> ev;
  PersistentCall call;
  call.object = &o;
  call.target = &c;
  call.componentName = "Counter";
  call.methodName = "Add";
  call.method = Registry::Find("Counter")->FindMethod("Add");
  ev.AddPersistent(call);  // takes the event's own argument
  std::vector<int> seen;
  // Captured by reference, because the listener needs the id that AddListener returns after the
  // lambda is made.
  int id = 0;
  id = ev.AddListener([&](int v) {
    seen.push_back(v);
    ev.RemoveListener(id);
  });
  ev.Invoke(5);
  ev.Invoke(6);
  // The persistent call adds both arguments, 5 + 6, while the listener removed itself during the
  // first raise.
  EXPECT_EQ(c.amount, 11);
  EXPECT_EQ(seen, (std::vector<int>{5}));
  Event<> empty;
  empty.Invoke();
}

TEST(Calls, ApplicationPauseReachesLiveComponents) {
  World world;
  struct PauseProbe : Component {
    std::vector<bool> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p); }
  };
  auto& p = world.CreateObject("a").AddComponent<PauseProbe>();
  auto& off = world.CreateObject("b").AddComponent<PauseProbe>();
  off.gameObject().SetActive(false);
  world.SetApplicationPaused(true);
  // A repeated true is no change, so it sends nothing.
  world.SetApplicationPaused(true);
  world.SetApplicationPaused(false);
  EXPECT_EQ(p.seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(off.seen.empty());
}

}  // namespace

namespace {
TEST(Calls, ListenersAddedDuringARaiseWaitForTheNextOne) {
  Event<> ev;
  std::vector<std::string> seen;
  int self = 0;
  self = ev.AddListener([&] {
    seen.push_back("first");
    ev.RemoveListener(self);  // removes itself while running
    // Added to the list that is being run: this raise must not call it yet, nor skip "second"
    // because of the removal just before.
    ev.AddListener([&] { seen.push_back("added"); });
  });
  ev.AddListener([&] { seen.push_back("second"); });
  ev.Invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
  ev.Invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "second", "added"}));
  EXPECT_EQ(ev.ListenerCount(), 2u);
}
}  // namespace
