/*
 * Exposes the town key to reflection by name; nothing here computes it.
 */
#include "game/estates/Township.h"

#include "engine/core/Registry.h"

ORCHARD_REFLECT(Township) {
  r.Field("townKey", &Township::townKey);
}
