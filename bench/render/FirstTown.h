#pragma once
// The game's first town as the rendering benchmarks play it: every facility bought, the cashier
// and ten workers hired, written into a fresh store before the game opens it.
#include <string>

namespace renderbench {

// The assets folder of the source tree (ORCHARD_SOURCE_DIR overrides).
std::string Assets();
// Writes the purchases and hires for the scene at `scenePath` into the store in `dataDir`.
bool SeedFirstTown(const std::string& scenePath, const std::string& dataDir, std::string& error);

}  // namespace renderbench
