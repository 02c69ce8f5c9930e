/*
 * Turns each new value into either a direct write to the label or a TextPlayer added to the same
 * object. CountTo does the work and CountToNumber feeds it text. target_ and known_ carry the last
 * accepted number to the next call, which decides where counting starts and whether it happens.
 */
#include "game/shell/presentation/CountingLabel.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace {
// The whole text between the affixes must be a number: with pre "$", "$120" gives 120 and "12a"
// fails. A missing affix is accepted. Use `out` only on true, since "12a" still writes 12 to it.
bool ParseInt(const std::string& text, std::string_view pre, std::string_view post, int& out) {
  std::string_view s(text);
  if (s.starts_with(pre)) s.remove_prefix(pre.size());
  if (s.ends_with(post)) s.remove_suffix(post.size());
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
  return error == std::errc() && end == s.data() + s.size();
}
}  // namespace

void CountingLabel::CountToNumber(int value) {
  CountTo(std::to_string(value));
}

void CountingLabel::CountTo(const std::string& value) {
  engine::Text* label = GetComponent<engine::Text>();
  if (!label) return;
  int next = 0;
  if (!ParseInt(value, "", "", next)) {
    engine::Log::Warning("CountingLabel \"" + name() + "\": \"" + value + "\" is not a number");
    label->SetText(value);
    // The next readable number is then shown at once.
    known_ = false;
    return;
  }
  // Counting on from the value on show, or from the old target when nothing readable is shown.
  int from = target_;
  int shown = 0;
  if (ParseInt(label->text, preText, postText, shown)) from = shown;
  // An old player left running would keep writing its own numbers over the new count.
  if (player_) {
    player_->StopAllRoutines();
    Destroy(player_.get());
  }
  player_.reset();
  if (!known_ || from == next || duration <= 0 || !isActiveAndEnabled()) {
    label->SetText(preText + std::to_string(next) + postText);
  } else {
    auto& player = gameObject().AddComponent<TorvaskAssets::TextPlayer::TextPlayer>();
    player.StartDisplaying(preText, from, next, postText, 0, duration, curve);
    player_ = &player;
  }
  target_ = next;
  known_ = true;
}

ORCHARD_REFLECT(CountingLabel) {
  r.Field("duration", &CountingLabel::duration);
  r.Field("curve", &CountingLabel::curve);
  r.Field("preText", &CountingLabel::preText);
  r.Field("postText", &CountingLabel::postText);
  r.Method("CountTo", &CountingLabel::CountTo);
  r.Method("CountToNumber", &CountingLabel::CountToNumber);
}
