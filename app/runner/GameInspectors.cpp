#include "app/runner/GameInspectors.h"

#include "game/estates/EstateInspect.h"
#include "game/goods/InventoryInspect.h"

namespace app {

void AddGameInspectors(Automation& automation) {
  automation.AddInspector([](const engine::Component& component, engine::Json& out) {
    // Reading a stack fills its lazily made slot list, which is why it takes a mutable one.
    if (auto items = InspectInventorySlots(const_cast<engine::Component&>(component))) {
      out["items"] = std::move(*items);
    }
  });
  automation.AddInspector(InspectEstate);
}

}  // namespace app
