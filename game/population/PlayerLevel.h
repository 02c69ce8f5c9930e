#pragma once
// One row of the player's level table: the stack size of a capacity level and the walking speed
// and transfer timing of a speed level.
#include <cstdint>

struct PlayerLevel {
  std::int32_t capacity = 0;   // stack slots
  float speed = 0;             // engine units per second
  float fetchDuration = 0;     // seconds
  float fetchFrequency = 0;    // per second
  float releaseDuration = 0;   // seconds
  float releaseFrequency = 0;  // per second

  template <class V>
  void Visit(V&& v) {
    v("capacity", capacity);
    v("speed", speed);
    v("fetchDuration", fetchDuration);
    v("fetchFrequency", fetchFrequency);
    v("releaseDuration", releaseDuration);
    v("releaseFrequency", releaseFrequency);
  }
};
