#pragma once
// Counts a number up (or down) in a text label over a time, between a fixed text before and
// after it. Added to the label's object at run time by TextCounter; it starts on its first frame
// and removes itself when the final value is shown.
#include <string>
#include <vector>

#include "engine/anim/Curve.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace TorvaskAssets::TextPlayer {

// One label to animate.
struct TextData {
  engine::Ref<engine::Text> targetText;
  std::string preText;
  int initialAmount = 0;
  int finalAmount = 0;
  std::string postText;
};

class TextPlayer : public engine::Component {
 public:
  std::string preText;
  int initialAmount = 0;
  int finalAmount = 0;
  std::string postText;
  float initialDelay = 0;
  float duration = 1;
  engine::Curve curve;  // no keys: none (the progress is used as it is)

  void StartDisplaying(std::string pre, int initial, int final, std::string post, float delay,
                       float seconds, const engine::Curve& easing);

  // The value shown at progress `p` (clamped to 0..1), halves going to the even neighbour.
  static int CountValue(int initial, int final, float p);

  void Start() override;

 private:
  engine::Routine Play();
};

// The front end: starts TextPlayers on labels.
class TextCounter {
 public:
  // A missing label does nothing.
  static void DisplayTextSolo(engine::Text* targetText, std::string preText, int initialAmount,
                              int finalAmount, std::string postText, float initialDelay,
                              float duration, const engine::Curve& curve = {});
  // Every entry with a label, all after the same delay.
  static void DisplayTextsConcurrently(const std::vector<TextData>& textsData, float initialDelay,
                                       float duration, const engine::Curve& curve = {});
  // Each entry with a label starts `duration` after the previous one.
  static void DisplayTextsConsecutively(const std::vector<TextData>& textsData, float initialDelay,
                                        float duration, const engine::Curve& curve = {});
};

}  // namespace TorvaskAssets::TextPlayer
