#pragma once
// For the automation protocol: the slots of a stack as JSON, bottom first, each the kind name
// of the item in it ("Apple_Fruit") or null.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

// The list of slots when `component` is an Inventory (or an Actor, RealEstate, Box); else none.
std::optional<engine::Json> InspectInventorySlots(engine::Component& component);
