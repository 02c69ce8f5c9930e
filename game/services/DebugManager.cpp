/*
 * Awake settles the log state for the scene and Update watches for the long press; both can end in
 * BeginDebugging. The pointer handlers just set the pressed flag and zero the timer, and Update
 * adds the real time and compares it with `_holdDuration`. The ConsoleHost of the world carries
 * the debugging state from one manager to the next, so Awake asks it before looking at the build.
 */
#include "game/services/DebugManager.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/services/BuildFlavour.h"
#include "sdk/console/ConsoleHost.h"

namespace TorvaskAssets::DebugConsole {

void DebugManager::Awake() {
  // Said before a release build silences the log.
  if (!std::isfinite(_holdDuration) || _holdDuration < 0) {
    engine::Log::Warning("DebugManager on " + gameObject().name() + ": _holdDuration " +
                         std::to_string(_holdDuration) + " is not a duration; using " +
                         std::to_string(kDefaultHold) + " s");
    // Update's comparison is false forever against NaN or infinity, so no hold would open the
    // console; a negative value would open it on the first pressed frame.
    _holdDuration = kDefaultHold;
  }
  if (sdk::console::ConsoleHost::Of(world()).debugging()) {
    BeginDebugging();  // opened earlier in this run, in another scene
    return;
  }
  if (_testMode || !services::IsDevelopmentBuild(world())) {
    engine::Log::SetEnabled(false);
    return;
  }
  BeginDebugging();
}

void DebugManager::BeginDebugging() {
  if (_logConsoleTemplate) Instantiate(*_logConsoleTemplate);
  engine::Log::SetEnabled(true);
  _isDebugging = true;
  sdk::console::ConsoleHost::Of(world()).SetDebugging();
}

void DebugManager::PointerDown() {
  _isPressed = true;
  _pressDuration = 0;
}

void DebugManager::PointerUp() {
  _isPressed = false;
  _pressDuration = 0;
}

void DebugManager::Update() {
  if (!_isPressed) return;
  _pressDuration += time().unscaledDeltaTime();
  // `_isDebugging` stops a finger that stays down from instantiating the template again on the
  // next frame.
  if (!_isDebugging && _pressDuration >= _holdDuration) BeginDebugging();
}

ORCHARD_REFLECT(DebugManager) {
  r.Field("_logConsoleTemplate", &DebugManager::_logConsoleTemplate);
  r.Field("_holdDuration", &DebugManager::_holdDuration);
  r.Field("_testMode", &DebugManager::_testMode);
  r.Method("PointerDown", &DebugManager::PointerDown);
  r.Method("PointerUp", &DebugManager::PointerUp);
}

}  // namespace TorvaskAssets::DebugConsole
