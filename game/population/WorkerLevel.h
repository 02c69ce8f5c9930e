#pragma once
// One row of a town's worker level table (row index = level), and the super worker's stats:
// the stack size, the walking agent's motion and the actor's transfer timing.
#include <cstdint>
#include <string_view>

struct WorkerLevel {
  std::int32_t capacity = 1;   // stack slots
  float movingSpeed = 3.5f;    // agent speed, units per second
  float turningSpeed = 120;    // agent turning speed, degrees per second
  float acceleration = 8;      // agent acceleration, units per second squared
  float fetchDuration = 0.3f;  // seconds per flight into the worker
  float fetchFrequency = 4;    // items per second into the worker
  float releaseDuration = 0.3f;
  float releaseFrequency = 4;

  // The most slots a worker is given: a table row asking for more is held here.
  static constexpr std::int32_t kMaxCapacity = 100;

  template <class V>
  void Visit(V&& v) {
    v("capacity", capacity);
    v("movingSpeed", movingSpeed);
    v("turningSpeed", turningSpeed);
    v("acceleration", acceleration);
    v("fetchDuration", fetchDuration);
    v("fetchFrequency", fetchFrequency);
    v("releaseDuration", releaseDuration);
    v("releaseFrequency", releaseFrequency);
  }
};

// Replaces every value a worker cannot run with (capacity outside 0..kMaxCapacity is held at
// the nearer end; a rate that is not positive, or a speed or duration that is negative or not
// finite, takes this record's default), logging one error per value that names `where` and the
// field. True when nothing had to change.
bool MakeUsable(WorkerLevel& level, std::string_view where);
