#pragma once
// A number label that counts to each new value instead of jumping (the cash display): every
// new value starts a TextPlayer from the value on show, replacing one still counting. The first
// value is shown at once: the balance at load is no change.
#include <string>

#include "engine/anim/Curve.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/shell/presentation/TextPlayer.h"

class CountingLabel : public engine::Component {
 public:
  // ---- scene fields ----
  float duration = 0.4f;
  engine::Curve curve;
  std::string preText;
  std::string postText;

  // Counts to `value` (decimal text, as balances are broadcast); other text is shown as it is.
  void CountTo(const std::string& value);
  void CountToNumber(int value);
  // The value the label shows or is counting towards.
  int target() const { return target_; }

 private:
  int target_ = 0;
  bool known_ = false;
  engine::Ref<TorvaskAssets::TextPlayer::TextPlayer> player_;
};
