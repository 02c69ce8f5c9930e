// The consent form's overlay model: one at a time, answers a frame later, and headless answers
// from configuration that come even at time scale 0.
#include "sdk/ads/ConsentPrompt.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/sdk/StandInWorld.h"

namespace sdk::ads {
namespace {

// Drives the prompt through show, answer and world steps, and keeps what the callback reports in
// answer_. Because answer_ is optional, an empty value means no answer has come yet, which is
// different from a refusal. Install comes first in each test, since it sets up the configuration
// and the headless mode that the prompt is shown under.
class ConsentPromptTest : public sdk::testing::StandInWorld {
 protected:
  ConsentPrompt& Prompt() { return ConsentPrompt::Of(world_); }
  std::optional<bool> answer_;
  std::function<void(bool)> Record() {
    return [this](bool accepted) { answer_ = accepted; };
  }
};

TEST_F(ConsentPromptTest, AnswerReachesTheSdkInTheNextFrame) {
  Install();
  ASSERT_TRUE(Prompt().Show({"TestNet", "We use data.", {}, 0}, Record()));
  std::string why;
  // Answer takes the form down at once, but the callback waits for the next step, so answer_ is
  // still empty until then.
  EXPECT_TRUE(Prompt().Answer(false, why));
  EXPECT_FALSE(Prompt().showing());
  EXPECT_FALSE(answer_);
  world_.Step();
  EXPECT_EQ(answer_, false);
  EXPECT_FALSE(Prompt().Answer(true, why));
  EXPECT_EQ(why, "no consent form is on screen");
}

TEST_F(ConsentPromptTest, ASecondFormIsRefused) {
  Install();
  ASSERT_TRUE(Prompt().Show({"A", "first", {}, 0}, Record()));
  EXPECT_FALSE(Prompt().Show({"B", "second", {}, 0}, Record()));
  EXPECT_EQ(Prompt().current()->network, "A");
}

TEST_F(ConsentPromptTest, HeadlessConfiguredAnswerComesAtTimeScaleZero) {
  Install("{}", /*headless=*/true);
  world_.time().SetTimeScale(0);
  ASSERT_TRUE(Prompt().Show({"TestNet", "text", true, 1.0}, Record()));
  world_.StepFrames(30);
  EXPECT_TRUE(Prompt().showing());
  // With 30 frames the 1.0 delay is still running; 70 in total pass it, although scaled time
  // stands still.
  world_.StepFrames(40);
  EXPECT_EQ(answer_, true);
}

TEST_F(ConsentPromptTest, WindowedRunsLeaveTheAnswerToThePlayer) {
  Install("{}", /*headless=*/false);
  ASSERT_TRUE(Prompt().Show({"TestNet", "text", true, 0.5}, Record()));
  world_.StepSeconds(3);
  EXPECT_TRUE(Prompt().showing());
}

TEST_F(ConsentPromptTest, AnAnswerGivenFirstCancelsTheConfiguredOne) {
  Install("{}", true);
  ASSERT_TRUE(Prompt().Show({"TestNet", "text", true, 1.0}, Record()));
  std::string why;
  ASSERT_TRUE(Prompt().Answer(false, why));
  // Two seconds run past the 1.0 delay, so a configured answer left pending would overwrite false
  // and add a second journal entry.
  world_.StepSeconds(2);
  EXPECT_EQ(answer_, false);
  EXPECT_EQ(Journal("ads").Count("consentAnswer"), 1u);
}

}  // namespace
}  // namespace sdk::ads
