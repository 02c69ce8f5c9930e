#pragma once
// The step a worker is at in its refill loop.
#include <cstdint>

#include "engine/core/FieldCodec.h"

enum class WorkerState : std::int32_t { Idle = 0, Gather = 1, Deliver = 2, Resign = 3 };

template <>
struct engine::EnumNames<WorkerState> {
  static constexpr const char* kNames[] = {"Idle", "Gather", "Deliver", "Resign"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 4;
};
