#pragma once
// For the automation protocol: what `inspect` adds for a facility ("crowd" and its "kind").
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

// Adds "crowd" and "kind" to `out` when `component` is a facility; leaves `out` alone otherwise.
void InspectEstate(const engine::Component& component, engine::Json& out);
