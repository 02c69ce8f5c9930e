// The assistant's speech box: letters typed at the set speed, a tap that completes the line,
// the second tap that ends it, and the box shown and hidden around a conversation.
#include "game/shell/presentation/AssistantController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/UIInput.h"

namespace {

// A world with pointer input and an assistant whose box starts hidden. The tests start its
// routines directly or through Say and then step time by hand.
struct AssistantWorld {
  AssistantWorld() {
    input = &world.Emplace<engine::UIInput>(world);
    engine::SceneObject& root = world.CreateObject("Assistant");
    box = &world.CreateObject("Box", &root.transform());
    box->SetActive(false);
    assistant = &root.AddComponent<AssistantController>();
    assistant->box = box;
    assistant->convoText =
        &world.CreateObject("Line", &box->transform()).AddComponent<engine::Text>();
    // Twenty letters a second makes one letter per 0.05 s, the frame length used in the typing
    // tests.
    assistant->speed = 20;
  }
  // Press and release happen with no frame between them, so the assistant notices the tap only
  // when the world is stepped next.
  void Tap() {
    input->PointerDown({10, 10});
    input->PointerUp({10, 10});
  }
  const std::string& Line() const { return assistant->convoText->text; }

  engine::World world{1};
  engine::UIInput* input = nullptr;
  engine::SceneObject* box = nullptr;
  AssistantController* assistant = nullptr;
};

TEST(AssistantControllerTest, TypesOneLetterPerTwentiethOfASecondAtSpeedTwenty) {
  AssistantWorld game;
  game.assistant->StartRoutine(game.assistant->Speak("Hello"));
  // StartRoutine runs the routine up to its first wait, so the first letter is there before any
  // frame. Five letters therefore need only four steps.
  EXPECT_EQ(game.Line(), "H");
  for (const char* expected : {"He", "Hel", "Hell", "Hello"}) {
    game.world.Step(0.05);
    EXPECT_EQ(game.Line(), expected);
  }
}

TEST(AssistantControllerTest, ATapShowsTheWholeLineAndASecondTapEndsIt) {
  AssistantWorld game;
  engine::RoutineHandle speech =
      game.assistant->StartRoutine(game.assistant->Speak("Pick the apples"));
  game.world.Step(0.05);
  game.Tap();
  game.world.Step(0.05);
  EXPECT_EQ(game.Line(), "Pick the apples");
  // A further 1.5 s with no tap: a finished line waits for the player and does not time out.
  game.world.StepFrames(30, 0.05);
  EXPECT_TRUE(speech.running()) << "the skipping tap does not end the line";
  game.Tap();
  game.world.Step(0.05);
  EXPECT_FALSE(speech.running());
}

TEST(AssistantControllerTest, ATapRightAfterTheLineIsTypedEndsIt) {
  AssistantWorld game;
  engine::RoutineHandle speech = game.assistant->StartRoutine(game.assistant->Speak("Hi"));
  // The second letter comes with the first of these frames, and the rest leave the line fully
  // typed and waiting. No skipping tap was used, so a single tap is enough to end it.
  game.world.StepFrames(4, 0.05);
  EXPECT_EQ(game.Line(), "Hi");
  game.Tap();
  game.world.Step(0.05);
  EXPECT_FALSE(speech.running());
}

TEST(AssistantControllerTest, SayWakesTheBoxSpeaksAndPutsTheBoxAway) {
  AssistantWorld game;
  game.assistant->Say("Ok");
  EXPECT_TRUE(game.box->activeSelf());
  // The box is on at once, but the text stays empty until the waking part is over.
  EXPECT_EQ(game.Line(), "");
  game.world.StepSeconds(1.2);
  EXPECT_EQ(game.Line(), "Ok");
  EXPECT_TRUE(game.assistant->speaking());
  game.Tap();
  // Leaves time for the box to be put away after the tap, and only then does speaking turn false.
  game.world.StepSeconds(0.7);
  EXPECT_FALSE(game.assistant->speaking());
  EXPECT_FALSE(game.box->activeSelf());
}

TEST(AssistantControllerTest, SleepAloneLeavesTheBoxActive) {
  AssistantWorld game;
  game.assistant->StartRoutine(game.assistant->Wake());
  game.world.StepSeconds(1.1);
  engine::RoutineHandle sleep = game.assistant->StartRoutine(game.assistant->Sleep());
  game.world.StepSeconds(0.6);
  EXPECT_FALSE(sleep.running());
  // Sleep finishes without switching the box off, so code that runs it alone must do that itself,
  // whereas a conversation through Say ends with the box inactive.
  EXPECT_TRUE(game.box->activeSelf());
}

}  // namespace
