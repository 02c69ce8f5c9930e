// Scene events logging through the handler: one call per connection, a warning without one.
#include <gtest/gtest.h>

#include "game/services/FirebaseHandler.h"
#include "game/services/FirebaseManager.h"
#include "tests/game/services/ServicesWorld.h"

namespace {

using TorvaskAssets::Firebase::FirebaseHandler;
using TorvaskAssets::Firebase::FirebaseManager;

// Events pass from the handler to the sink and from there to the analytics service, and the tests
// look at both ends: the log lines and the names that were sent. Connect names the object an event
// is logged for, and the next call uses that connection up. SetUp brings the sink to its ready
// state before the handler is made, so that an event missing from Sent() was dropped by the
// handler and is not just waiting in the sink's queue.
class FirebaseHandlerTest : public services::testing::ServicesWorld {
 protected:
  void SetUp() override {
    Install(R"({"firebase": {"dependencyCheckSeconds": 0}})");
    sink_ = &Make<FirebaseManager>("Analytics");
    // The dependency check is set to 0 seconds, so a few frames are enough to complete it.
    world_.StepFrames(3);
    ASSERT_TRUE(sink_->Initialized());
    handler_ = &Make<FirebaseHandler>("PlayButton");
  }
  FirebaseManager* sink_ = nullptr;
  FirebaseHandler* handler_ = nullptr;
};

TEST_F(FirebaseHandlerTest, WithoutAConnectionTheEventIsDroppedWithAWarning) {
  handler_->LogEvent("play_clicked");
  handler_->SetScreen("Menu");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning,
                            "Logging Firebase Event through FirebaseHandler on PlayButton "
                            "requires a Connection to be Established first"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning,
                            "Setting Firebase Screen through FirebaseHandler on PlayButton "
                            "requires a Connection to be Established first"));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(FirebaseHandlerTest, OneConnectionServesOneCall) {
  engine::SceneObject& panel = world_.CreateObject("MenuPanel");
  handler_->Connect(&panel);
  handler_->LogEvent("play_clicked");
  handler_->LogEvent("play_clicked_again");
  // The second event finds the connection already used, which accounts for the single warning
  // counted below.
  EXPECT_EQ(Sent(), std::vector<std::string>{"play_clicked"});
  // The line names the connected object, MenuPanel, and not PlayButton, which carries the handler.
  EXPECT_TRUE(log_.Contains("Logging Firebase event play_clicked by MenuPanel"));
  EXPECT_EQ(log_.Count("requires a Connection to be Established first"), 1u);
  // A screen call needs a connection of its own, just like an event.
  handler_->Connect(&panel);
  handler_->SetScreen("Menu");
  EXPECT_TRUE(log_.Contains("Setting Firebase screen Menu by MenuPanel"));
}

TEST_F(FirebaseHandlerTest, AConnectionToADestroyedObjectIsNoConnection) {
  engine::SceneObject& panel = world_.CreateObject("MenuPanel");
  handler_->Connect(&panel);
  world_.Destroy(&panel);
  // The step lets the destruction take effect before the handler looks at its connection.
  world_.Step();
  handler_->LogEvent("too_late");
  handler_->Connect(nullptr);
  handler_->LogEvent("still_none");
  EXPECT_TRUE(Sent().empty());
  // One warning is for the destroyed panel and one for the null connection.
  EXPECT_EQ(log_.Count("requires a Connection to be Established first"), 2u);
}

}  // namespace
