/*
 * Runs the speech box as a chain of routines: Say starts Conversation, which waits for Wake, Speak
 * and Sleep in turn and then hides the box. Update and Speak meet in _skipDialogue: Update raises
 * it on a tap, and the typing loop leaves early when it sees it.
 */
#include "game/shell/presentation/AssistantController.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/ui/UIInput.h"

bool AssistantController::TappedThisFrame() const {
  const engine::UIInput* input = world().Get<engine::UIInput>();
  return input && input->pressedThisFrame();
}

void AssistantController::Update() {
  // Kept as a flag because a press lasts one frame, while Speak looks only between letters.
  if (TappedThisFrame()) _skipDialogue = true;
}

engine::Routine AssistantController::Wake() {
  engine::SceneObject& shown = box ? *box : gameObject();
  shown.SetActive(true);
  if (convoText) convoText->SetText("");
  if (fadeTween) fadeTween->DOPlayForward();
  co_await engine::WaitForSeconds(1.0);
}

engine::Routine AssistantController::Speak(std::string dialogue) {
  speaking_ = true;
  // Clears taps made before this line, such as during Wake, which would otherwise skip it.
  _skipDialogue = false;
  if (convoText) convoText->SetText("");
  // A speed of 30 gives 1/30 second per letter; zero or less gives no pause instead of a division
  // by zero.
  const double pause = speed > 0 ? 1.0 / speed : 0.0;
  std::string typed;
  for (char letter : dialogue) {
    if (_skipDialogue) break;
    typed += letter;
    if (convoText) convoText->SetText(typed);
    co_await engine::WaitForSeconds(pause);
  }
  if (convoText) convoText->SetText(dialogue);
  // The tap that skipped the typing must not also end the line.
  co_await engine::NextFrame();
  const AssistantController* self = this;
  co_await engine::WaitUntil([self] { return self->TappedThisFrame(); });
  speaking_ = false;
}

engine::Routine AssistantController::Sleep() {
  if (fadeTween) fadeTween->DOPlayBackwards();
  co_await engine::WaitForSeconds(0.5);
}

engine::Routine AssistantController::Conversation(std::string dialogue) {
  co_await Wake();
  co_await Speak(std::move(dialogue));
  co_await Sleep();
  // Sleep leaves the box to its fade; a conversation of its own also puts it away.
  if (box) box->SetActive(false);
}

void AssistantController::Say(std::string dialogue) {
  // Two conversations at once would write to the same label.
  StopRoutine(conversation_);
  conversation_ = StartRoutine(Conversation(std::move(dialogue)), "AssistantController.Say");
}

ORCHARD_REFLECT(AssistantController) {
  r.Field("box", &AssistantController::box);
  r.Field("convoText", &AssistantController::convoText);
  r.Field("speed", &AssistantController::speed);
  r.Field("fadeTween", &AssistantController::fadeTween);
  r.Method("Say", &AssistantController::Say);
}
