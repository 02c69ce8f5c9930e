#include "game/shell/audio/FootstepClock.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"

void FootstepClock::Update() {
  if (!animator || animator->GetFloat(speedParameter) < walkingSpeed || !(stepInterval > 0)) {
    // Standing still: the next walk starts on its first foot, a full stride in.
    sinceStep_ = 0;
    firstNext_ = true;
    return;
  }
  sinceStep_ += time().deltaTime();
  if (sinceStep_ < stepInterval) return;
  sinceStep_ -= stepInterval;
  if (sinceStep_ >= stepInterval) sinceStep_ = 0;  // a long frame plays one step, not a burst
  const bool first = firstNext_;
  firstNext_ = !firstNext_;
  (first ? onFirstStep : onSecondStep).Invoke();
}

void FootstepClock::OnDisable() {
  sinceStep_ = 0;
  firstNext_ = true;
}

ORCHARD_REFLECT(FootstepClock) {
  r.Field("animator", &FootstepClock::animator);
  r.Field("speedParameter", &FootstepClock::speedParameter);
  r.Field("walkingSpeed", &FootstepClock::walkingSpeed);
  r.Field("stepInterval", &FootstepClock::stepInterval);
  r.Field("onFirstStep", &FootstepClock::onFirstStep);
  r.Field("onSecondStep", &FootstepClock::onSecondStep);
}
