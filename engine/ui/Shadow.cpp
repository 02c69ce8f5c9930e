/*
 * Registers the shadow's colour, offset and alpha switch by name for reflection.
 */
#include "engine/ui/Shadow.h"

#include "engine/core/Registry.h"

namespace engine {

ORCHARD_REFLECT(Shadow) {
  r.Field("effectColor", &Shadow::effectColor);
  r.Field("effectDistance", &Shadow::effectDistance);
  r.Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

}  // namespace engine
