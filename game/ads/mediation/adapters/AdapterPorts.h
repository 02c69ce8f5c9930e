#pragma once
// Installs into a world the ads manager's ports to the AdMob, AppLovin MAX and ironSource
// LevelPlay adapters. Each port reads its adapter's shared instance at every call, so it
// follows the adapter across scene loads; without one, the network can show nothing.
namespace engine {
class World;
}

namespace Drevanto {

void InstallAdapterPorts(engine::World& world);

}  // namespace Drevanto
