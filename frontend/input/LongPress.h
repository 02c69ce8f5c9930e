#pragma once
// Recognises a long press for touch screens: a press that starts in the top-left corner of the
// screen and stays put (within a small slop) for `holdSeconds` fires once. The corner keeps an
// idle finger on the floating joystick from opening anything.
#include <glm/glm.hpp>
#include <optional>

namespace frontend {

class LongPress {
 public:
  static constexpr double kHoldSeconds = 1.5;
  static constexpr float kCornerFraction = 0.15f;  // of the shorter screen side
  static constexpr float kSlopFraction = 0.03f;

  // Points are screen pixels, origin bottom left.
  void Press(int pointerId, glm::vec2 point, glm::vec2 screenSize, double now);
  void Move(int pointerId, glm::vec2 point);
  void Release(int pointerId);
  // True once, on the first call after the press has been held long enough.
  bool Fired(double now);

 private:
  struct Hold {
    int pointerId;
    glm::vec2 start;
    double since;
    float slop;
  };
  std::optional<Hold> hold_;
};

}  // namespace frontend
