#pragma once
// Turns SDL's events into the engine's input: WASD and arrows onto the joystick axes, mouse and
// touch presses to UIInput (and, off the UI, to the free-screen joystick), Esc and Android's
// back key to the back action, focus changes to the application pause notification, and the
// console keys (` and F1) and corner long press to a console toggle.
#include <SDL2/SDL.h>

#include <glm/glm.hpp>
#include <unordered_map>

#include "engine/core/World.h"
#include "frontend/input/FreeStick.h"
#include "frontend/input/KeyboardStick.h"
#include "frontend/input/LongPress.h"

namespace frontend {

struct InputActions {
  bool quit = false;
  bool toggleConsole = false;
};

// Where the pointer may go: the console takes it while it is hovered.
struct InputFocus {
  bool consoleWantsPointer = false;
  bool consoleWantsKeys = false;
};

class InputRouter {
 public:
  static constexpr int kMousePointer = 0;

  explicit InputRouter(engine::World& world) : world_(world) {}

  // `pixelScale` maps window points to drawable pixels; `screen` is the drawable size.
  void Handle(const SDL_Event& e, glm::vec2 pixelScale, glm::vec2 screen, const InputFocus& focus,
              double now, InputActions& out);
  // Once per frame, before the step: keyboard axes and the long press.
  void BeforeFrame(double now, InputActions& out);

 private:
  void Key(const SDL_KeyboardEvent& key, bool down, const InputFocus& focus, InputActions& out);
  void PointerDown(int id, glm::vec2 point, glm::vec2 screen, double now);
  void PointerMove(int id, glm::vec2 point);
  void PointerUp(int id, glm::vec2 point);
  void Focus(bool gained);
  int FingerPointer(SDL_FingerID finger);

  engine::World& world_;
  KeyboardStick keys_;
  bool keysDriving_ = false;
  FreeStick freeStick_;
  LongPress longPress_;
  std::unordered_map<SDL_FingerID, int> fingers_;
  bool mouseDown_ = false;
};

}  // namespace frontend
