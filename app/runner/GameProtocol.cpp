#include "app/runner/GameProtocol.h"

#include "app/runner/AdCommands.h"
#include "app/runner/AudioCommands.h"
#include "app/runner/GameCommands.h"
#include "app/runner/GameInspectors.h"
#include "app/runner/ServiceCommands.h"
#include "engine/store/Prefs.h"
#include "engine/store/PrefsCommands.h"
#include "engine/ui/Joystick.h"

namespace app {
namespace {

// The store is looked up per line: a world without one refuses the commands instead of
// holding on to a store that is not there.
template <class Command>
Automation::Handler StoreCommand(engine::World& world, Command command) {
  return [&world, command](const Automation::Call& c, std::string& error) -> engine::Json {
    engine::Prefs* store = world.Get<engine::Prefs>();
    if (!store) return error = "this run has no store", engine::Json();
    return command(*store, c.rest, error);
  };
}

}  // namespace

void InstallGameProtocol(Automation& automation, engine::World& world) {
  AddGameInspectors(automation);
  AddGameCommands(automation, world);
  AddServiceCommands(automation, world);
  AddAdCommands(automation, world);
  AddAudioCommands(automation, world);
  automation.Register("prefs", "prefs KEY", StoreCommand(world, engine::PrefsGetCommand));
  automation.Register("prefs-set", "prefs-set KEY int|float|string VALUE",
                      StoreCommand(world, engine::PrefsSetCommand));
  automation.Register("prefs-delete", "prefs-delete KEY",
                      StoreCommand(world, engine::PrefsDeleteCommand));
  // `stick` moves every on-screen joystick, as a thumb on the screen would.
  automation.SetStickSink([&world](float x, float z) {
    for (auto* stick : world.FindObjectsOfType<engine::Joystick>(true)) {
      stick->SetAxes(x, z);
    }
  });
}

}  // namespace app
