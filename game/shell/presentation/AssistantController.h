#pragma once
// The assistant's speech box: fades in, types a line letter by letter (a tap shows the rest at
// once), waits for a tap and fades out. Callers run Wake, Speak and Sleep as routines and may
// wait for them; Say runs the three on the controller itself.
#include <string>

#include "engine/anim/TweenAnimation.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class AssistantController : public engine::Component {
 public:
  // ---- scene fields ----
  engine::Ref<engine::SceneObject> box;  // the speech box; empty: this object
  engine::Ref<engine::Text> convoText;
  float speed = 30;  // letters per second
  engine::Ref<engine::TweenAnimation> fadeTween;

  engine::Routine Wake();
  engine::Routine Speak(std::string dialogue);
  engine::Routine Sleep();
  // Wakes, speaks `dialogue`, sleeps and hides the box, as one routine of this component.
  void Say(std::string dialogue);

  bool speaking() const { return speaking_; }
  void Update() override;

 private:
  engine::Routine Conversation(std::string dialogue);
  bool TappedThisFrame() const;

  bool _skipDialogue = false;  // NOLINT(readability-identifier-naming): the design's name
  bool speaking_ = false;
  engine::RoutineHandle conversation_;
};
