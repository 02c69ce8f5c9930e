/*
 * Turns trigger contacts tagged "Player" into one timed event. Entering clears the clock and shows
 * the ring, each stay call adds its frame time, and leaving hides the ring.
 */
#include "game/population/SlaveTrader.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

ORCHARD_REFLECT(SlaveTrader) {
  r.Field("circle", &SlaveTrader::circle);
  r.Field("delay", &SlaveTrader::delay);
  r.Field("onPlayerEnter", &SlaveTrader::onPlayerEnter);
  r.Field("timeElapsed", &SlaveTrader::timeElapsed);
  r.Field("playerEntered", &SlaveTrader::playerEntered);
}

void SlaveTrader::ShowCircle(bool visible) {
  if (circle) circle->gameObject().SetActive(visible);
}

void SlaveTrader::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  ShowCircle(true);
  timeElapsed = 0;
  playerEntered = false;
}

void SlaveTrader::OnTriggerStay(engine::Collider& other) {
  // Past the delay the clock stands still, and a new enter, which zeroes it, starts another wait.
  if (!other.CompareTag("Player") || timeElapsed > delay) return;
  timeElapsed += time().deltaTime();
  // A zero delay fills the ring at once instead of dividing by zero.
  if (circle) circle->SetFillAmount(delay > 0 ? timeElapsed / delay : 1.0f);
  // The test is strict: with delay 1, a clock at exactly 1 waits for the next stay call.
  if (timeElapsed > delay && !playerEntered) {
    ShowCircle(false);
    onPlayerEnter.Invoke();
    playerEntered = true;
  }
}

void SlaveTrader::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  ShowCircle(false);
  playerEntered = false;
}
