/*
 * Starts a timed coroutine at each enable that deactivates the object when it ends, after
 * replacing an unusable duration with 0.
 */
#include "game/ads/ironsource/Loading.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace TorvaskAssets::IronSource {

void Loading::OnEnable() {
  // The negated comparison also catches NaN, for which >= is false; isfinite catches infinity,
  // which would never end the wait.
  if (!(_duration >= 0) || !std::isfinite(_duration)) {
    engine::Log::Warning("Loading: _duration " + std::to_string(_duration) +
                         " is not a duration; hiding at once");
    _duration = 0;
  }
  StartRoutine(HideLater(), "Loading.HideLater");
}

engine::Routine Loading::HideLater() {
  co_await engine::WaitForSeconds(_duration);
  gameObject().SetActive(false);
}

ORCHARD_REFLECT_NAMED(Loading, "IronSource.Loading") {
  r.Field("_duration", &Loading::_duration);
}

}  // namespace TorvaskAssets::IronSource
