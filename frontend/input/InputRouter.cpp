/*
 * Sorts SDL events into pointer, key and focus changes and passes each on. Mouse and fingers share
 * PointerDown, PointerMove and PointerUp, which tell UIInput first, then the free stick, then the
 * long press. Handle only records which movement keys are held; BeforeFrame turns them into
 * joystick axes once per frame and gives way while the joystick is already held.
 */
#include "frontend/input/InputRouter.h"

#include <algorithm>

#include "engine/render/BackAction.h"
#include "engine/ui/UIInput.h"

namespace frontend {

namespace {

// Scancodes name physical keys, so the WASD block keeps its shape on other keyboard layouts. `key`
// is written only when the result is true.
bool StickKeyOf(SDL_Scancode code, StickKey& key) {
  switch (code) {
    case SDL_SCANCODE_W:
    case SDL_SCANCODE_UP:
      return key = StickKey::Up, true;
    case SDL_SCANCODE_S:
    case SDL_SCANCODE_DOWN:
      return key = StickKey::Down, true;
    case SDL_SCANCODE_A:
    case SDL_SCANCODE_LEFT:
      return key = StickKey::Left, true;
    case SDL_SCANCODE_D:
    case SDL_SCANCODE_RIGHT:
      return key = StickKey::Right, true;
    default:
      return false;
  }
}

// Mouse positions arrive in window points, so they are scaled to pixels before the origin moves:
// at a scale of 2, (100, 200) becomes (200, 400) from the top left.
glm::vec2 FromWindow(int x, int y, glm::vec2 pixelScale, glm::vec2 screen) {
  glm::vec2 p = glm::vec2(static_cast<float>(x), static_cast<float>(y)) * pixelScale;
  return engine::UIInput::FromTopLeft(p, screen);
}

// SDL reports fingers as 0 to 1 across the window, so the drawable size alone gives pixels: 0.5 on
// a width of 1080 is 540.
glm::vec2 FromTouch(float x, float y, glm::vec2 screen) {
  return engine::UIInput::FromTopLeft(glm::vec2(x, y) * screen, screen);
}

}  // namespace

void InputRouter::Handle(const SDL_Event& e, glm::vec2 pixelScale, glm::vec2 screen,
                         const InputFocus& focus, double now, InputActions& out) {
  switch (e.type) {
    case SDL_QUIT:
      out.quit = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      Focus(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      Focus(true);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Focus(false);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Focus(true);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      Key(e.key, e.type == SDL_KEYDOWN, focus, out);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report a touch as a mouse event marked SDL_TOUCH_MOUSEID. Without this test
      // one finger would press twice, as the mouse and as a finger.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // The console blocks only new presses. Motion and release of a press that began outside it
      // still go through, so a drag that ends over the console is let go properly.
      if (focus.consoleWantsPointer) break;
      mouseDown_ = true;
      PointerDown(kMousePointer, FromWindow(e.button.x, e.button.y, pixelScale, screen), screen,
                  now);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      PointerMove(kMousePointer, FromWindow(e.motion.x, e.motion.y, pixelScale, screen));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (!mouseDown_) break;
      mouseDown_ = false;
      PointerUp(kMousePointer, FromWindow(e.button.x, e.button.y, pixelScale, screen));
      break;
    case SDL_FINGERDOWN:
      if (focus.consoleWantsPointer) break;
      PointerDown(FingerPointer(e.tfinger.fingerId), FromTouch(e.tfinger.x, e.tfinger.y, screen),
                  screen, now);
      break;
    case SDL_FINGERMOTION:
      // Fingers not in the table are ignored, such as those that went down on the console or
      // before focus was lost.
      if (fingers_.count(e.tfinger.fingerId)) {
        PointerMove(fingers_[e.tfinger.fingerId], FromTouch(e.tfinger.x, e.tfinger.y, screen));
      }
      break;
    case SDL_FINGERUP:
      if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
        PointerUp(it->second, FromTouch(e.tfinger.x, e.tfinger.y, screen));
        fingers_.erase(it);
      }
      break;
    default:
      break;
  }
}

void InputRouter::Key(const SDL_KeyboardEvent& key, bool down, const InputFocus& focus,
                      InputActions& out) {
  SDL_Scancode code = key.keysym.scancode;
  // Tested before the console's claim on the keys, so the same key that opens the console can
  // close it. Ignoring repeats keeps a held key from flipping it back and forth.
  if (down && !key.repeat && (code == SDL_SCANCODE_GRAVE || code == SDL_SCANCODE_F1)) {
    out.toggleConsole = true;
    return;
  }
  // Key releases pass on, so a direction held when the console took the keys does not stay held.
  if (focus.consoleWantsKeys && down) return;  // typing into the console
  StickKey stick;
  if (StickKeyOf(code, stick)) {
    keys_.Set(stick, down);
    return;
  }
  if (down && !key.repeat && (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK)) {
    // Raised inside the next frame, like every other input.
    engine::World& world = world_;
    // The task captures the world and not `this`, so it does not depend on the router when it
    // runs.
    world_.mainThread().Post([&world] { engine::BackAction::Of(world).Raise(); });
  }
}

void InputRouter::PointerDown(int id, glm::vec2 point, glm::vec2 screen, double now) {
  world_.GetOrEmplace<engine::UIInput>().PointerDown(point, id);
  // Press makes its own check for UI under the point, so it can be told of each press that UIInput
  // gets.
  freeStick_.Press(world_, id, point);
  longPress_.Press(id, point, screen, now);
}

void InputRouter::PointerMove(int id, glm::vec2 point) {
  world_.GetOrEmplace<engine::UIInput>().PointerMove(point, id);
  freeStick_.Move(id, point);
  longPress_.Move(id, point);
}

void InputRouter::PointerUp(int id, glm::vec2 point) {
  world_.GetOrEmplace<engine::UIInput>().PointerUp(point, id);
  freeStick_.Release(id, point);
  longPress_.Release(id);
}

void InputRouter::Focus(bool gained) {
  if (!gained) {
    // Releases that happen while we are away never arrive.
    keys_.ReleaseAll();
    // Until a new press, later motion and release from the button or these fingers are dropped.
    mouseDown_ = false;
    fingers_.clear();
    freeStick_.Cancel();
    longPress_ = LongPress();
  }
  world_.SetApplicationPaused(!gained);
}

// Gives a finger the lowest free pointer id from 1 up, as 0 is the mouse. Ids are reused once a
// finger lifts: with 1, 2 and 3 in use, lifting the second frees 2, and the next finger gets 2
// instead of 4.
int InputRouter::FingerPointer(SDL_FingerID finger) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  auto used = [this](int candidate) {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [candidate](const auto& entry) { return entry.second == candidate; });
  };
  int id = 1;
  while (used(id))
    ++id;
  fingers_[finger] = id;
  return id;
}

void InputRouter::BeforeFrame(double now, InputActions& out) {
  // Comes before the early return, so the long press also works in a world without a joystick.
  if (longPress_.Fired(now)) out.toggleConsole = true;
  engine::Joystick* stick = FreeStick::Find(world_);
  if (!stick || stick->held()) return;
  if (keys_.anyHeld()) {
    glm::vec2 axes = keys_.Axes();
    stick->SetAxes(axes.x, axes.y);
    keysDriving_ = true;
  } else if (keysDriving_) {
    // Centres the stick once after the last key is let go, then leaves it alone; writing zero
    // every frame would override axes set elsewhere.
    stick->SetAxes(0.0f, 0.0f);
    keysDriving_ = false;
  }
}

}  // namespace frontend
