/*
 * Exposes the three event lists to reflection under the names that scenes use to wire them.
 */
#include "engine/ui/PointerTrigger.h"

#include "engine/core/Registry.h"

namespace engine {

ORCHARD_REFLECT(PointerTrigger) {
  r.Field("onPointerDown", &PointerTrigger::onPointerDown);
  r.Field("onPointerUp", &PointerTrigger::onPointerUp);
  r.Field("onPointerClick", &PointerTrigger::onPointerClick);
}

}  // namespace engine
