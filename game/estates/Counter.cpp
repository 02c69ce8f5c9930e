#include "game/estates/Counter.h"

#include "engine/core/Registry.h"

ORCHARD_REFLECT(Counter) {
  r.Base<RealEstate>();
}
