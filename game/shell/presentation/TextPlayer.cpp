/*
 * Animates numbers in labels, one TextPlayer component per count. TextCounter adds the component
 * and fills it through StartDisplaying; the component's Start then launches Play, which waits out
 * the delay, writes a value each frame and finally destroys the component. Sequences need no
 * coordinator: each player just gets a longer delay.
 */
#include "game/shell/presentation/TextPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace TorvaskAssets::TextPlayer {

// Only stores the values. Call it before Start runs, because Play reads the delay as soon as it
// begins.
void TextPlayer::StartDisplaying(std::string pre, int initial, int final, std::string post,
                                 float delay, float seconds, const engine::Curve& easing) {
  preText = std::move(pre);
  initialAmount = initial;
  finalAmount = final;
  postText = std::move(post);
  initialDelay = delay;
  duration = seconds;
  curve = easing;
}

int TextPlayer::CountValue(int initial, int final, float p) {
  const double clamped = std::clamp(static_cast<double>(p), 0.0, 1.0);
  const double value = initial + (static_cast<double>(final) - initial) * clamped;
  // rint rounds in the default mode, to nearest with halves to even.
  return static_cast<int>(std::rint(value));
}

void TextPlayer::Start() {
  StartRoutine(Play(), "TextPlayer");
}

engine::Routine TextPlayer::Play() {
  engine::Text* label = GetComponent<engine::Text>();
  if (initialDelay > 0) co_await engine::WaitForSeconds(initialDelay);
  // The label keeps its old text during the delay. A duration of zero or less skips the loop and
  // goes straight to the final value.
  for (float t = 0; t < duration; t += time().deltaTime()) {
    float p = t / duration;
    // A curve may leave 0..1; CountValue clamps the result, so the count never passes either end.
    if (!curve.empty()) p = curve.Evaluate(p);
    if (label) {
      label->SetText(preText + std::to_string(CountValue(initialAmount, finalAmount, p)) +
                     postText);
    }
    co_await engine::NextFrame();
  }
  // The loop stops before writing progress 1, so the exact final amount is written here.
  if (label) label->SetText(preText + std::to_string(finalAmount) + postText);
  Destroy(this);
}

void TextCounter::DisplayTextSolo(engine::Text* targetText, std::string preText, int initialAmount,
                                  int finalAmount, std::string postText, float initialDelay,
                                  float duration, const engine::Curve& curve) {
  if (!targetText) return;
  auto& player = targetText->gameObject().AddComponent<TextPlayer>();
  player.StartDisplaying(std::move(preText), initialAmount, finalAmount, std::move(postText),
                         initialDelay, duration, curve);
}

void TextCounter::DisplayTextsConcurrently(const std::vector<TextData>& textsData,
                                           float initialDelay, float duration,
                                           const engine::Curve& curve) {
  for (const TextData& d : textsData) {
    DisplayTextSolo(d.targetText.get(), d.preText, d.initialAmount, d.finalAmount, d.postText,
                    initialDelay, duration, curve);
  }
}

void TextCounter::DisplayTextsConsecutively(const std::vector<TextData>& textsData,
                                            float initialDelay, float duration,
                                            const engine::Curve& curve) {
  float delay = initialDelay;
  for (const TextData& d : textsData) {
    // An entry without a label takes no turn, so it leaves no gap.
    if (!d.targetText) continue;
    DisplayTextSolo(d.targetText.get(), d.preText, d.initialAmount, d.finalAmount, d.postText,
                    delay, duration, curve);
    // With a delay of 0.5 and a duration of 2, the labels start at 0.5, 2.5 and 4.5 seconds.
    delay += duration;
  }
}

}  // namespace TorvaskAssets::TextPlayer

using TorvaskAssets::TextPlayer::TextPlayer;

ORCHARD_REFLECT(TextPlayer) {
  r.Field("preText", &TextPlayer::preText);
  r.Field("initialAmount", &TextPlayer::initialAmount);
  r.Field("finalAmount", &TextPlayer::finalAmount);
  r.Field("postText", &TextPlayer::postText);
  r.Field("initialDelay", &TextPlayer::initialDelay);
  r.Field("duration", &TextPlayer::duration);
  r.Field("curve", &TextPlayer::curve);
}
