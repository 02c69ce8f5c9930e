/*
 * When the switch is on, Start launches WriteErrors, which disables the cash buttons once and then
 * loops for ever, drawing a wait from Delay and a line from Error.
 */
#include "game/shell/presentation/YelterErrors.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"

float YelterErrors::Delay() {
  // Ordering the two fields lets them be set either way round: 15 and 5 still give 5..15.
  return random().Range(std::min(minDelay, maxDelay), std::max(minDelay, maxDelay));
}

std::string YelterErrors::Error() {
  if (errors.empty()) return {};
  // Passing the size as the upper bound relies on the integer Range leaving that bound out.
  return errors[static_cast<std::size_t>(random().Range(0, static_cast<int>(errors.size())))];
}

void YelterErrors::Start() {
  if (buildForYelter) StartRoutine(WriteErrors(), "YelterErrors");
}

engine::Routine YelterErrors::WriteErrors() {
  for (const auto& button : cashBtns) {
    if (button) button->SetInteractable(false);
  }
  for (;;) {
    // A zero delay would write every frame; one frame at least.
    const float delay = Delay();
    if (delay > 0) {
      co_await engine::WaitForSeconds(delay);
    } else {
      co_await engine::NextFrame();
    }
    // With no texts the loop keeps waiting but writes nothing.
    if (!errors.empty()) engine::Log::Error(Error());
  }
}

ORCHARD_REFLECT(YelterErrors) {
  r.Field("buildForYelter", &YelterErrors::buildForYelter);
  r.Field("cashBtns", &YelterErrors::cashBtns);
  r.Field("minDelay", &YelterErrors::minDelay);
  r.Field("maxDelay", &YelterErrors::maxDelay);
  r.Field("errors", &YelterErrors::errors);
}
