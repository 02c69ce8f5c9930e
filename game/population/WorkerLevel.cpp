/*
 * Checks a worker level field by field and repairs it in place, logging each replacement through
 * Report. Capacity is clamped to its range, while the other values go through Check and fall back
 * to the defaults of a fresh record.
 */
#include "game/population/WorkerLevel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace {

void Report(std::string_view where, const char* field, const std::string& value,
            const std::string& rule, const std::string& used) {
  engine::Log::Error(std::string(where) + ": " + field + " " + value + " " + rule + "; using " +
                     used);
}

bool Check(float& value, float fallback, bool positive, std::string_view where, const char* field) {
  // The finite test rejects NaN and infinity. Zero passes for a speed or duration but not for a
  // rate, where positive is set.
  const bool ok = std::isfinite(value) && (positive ? value > 0 : value >= 0);
  if (ok) return true;
  Report(where, field, std::to_string(value),
         positive ? "is not a positive number" : "is not a number of zero or more",
         std::to_string(fallback));
  value = fallback;
  return false;
}

}  // namespace

bool MakeUsable(WorkerLevel& level, std::string_view where) {
  const WorkerLevel fallback;
  bool ok = true;
  // A capacity of 150 becomes 100 and -3 becomes 0; a value inside the range is unchanged and logs
  // nothing.
  const std::int32_t slots = std::clamp(level.capacity, 0, WorkerLevel::kMaxCapacity);
  if (slots != level.capacity) {
    Report(where, "capacity", std::to_string(level.capacity),
           "is outside 0.." + std::to_string(WorkerLevel::kMaxCapacity), std::to_string(slots));
    level.capacity = slots;
    ok = false;
  }
  // Check stands left of && so that it runs even when ok is already false; the other way round,
  // the first bad value would leave the later fields unchecked.
  ok = Check(level.movingSpeed, fallback.movingSpeed, false, where, "movingSpeed") && ok;
  ok = Check(level.turningSpeed, fallback.turningSpeed, false, where, "turningSpeed") && ok;
  ok = Check(level.acceleration, fallback.acceleration, false, where, "acceleration") && ok;
  ok = Check(level.fetchDuration, fallback.fetchDuration, false, where, "fetchDuration") && ok;
  ok = Check(level.fetchFrequency, fallback.fetchFrequency, true, where, "fetchFrequency") && ok;
  ok =
      Check(level.releaseDuration, fallback.releaseDuration, false, where, "releaseDuration") && ok;
  ok = Check(level.releaseFrequency, fallback.releaseFrequency, true, where, "releaseFrequency") &&
       ok;
  return ok;
}
