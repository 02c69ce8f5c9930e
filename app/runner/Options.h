#pragma once
// The command line of `orchard`, parsed with CLI11. Exit codes: 0 success, 1 runtime failure,
// 2 bad input (arguments, scene, script).
#include <optional>
#include <string>
#include <vector>

namespace app {

enum ExitCode { kExitOk = 0, kExitRuntime = 1, kExitBadInput = 2 };

struct Options {
  bool headless = false;
  std::string scene;  // a scene file instead of the build list
  std::optional<double> seconds;
  std::uint64_t seed = 1;
  std::string dataDir;
  std::string script;  // a file, or "-" for standard input
  bool strict = false;
  std::string assets;      // the assets folder; found next to the program when empty
  std::string screenshot;  // windowed: capture a PNG after --seconds and exit
  std::optional<int> memoryMb;
  bool devBuild = false;      // --dev-build
  bool releaseBuild = false;  // a release build even where the build type is Debug (tests)
  bool offline = false;
  std::string services;     // the services' configuration instead of assets/config/services.json
  bool askPrivacy = false;  // headless: show the privacy question instead of counting as agreed
};

// Parses argv. Returns an exit code to stop with (help printed: 0; bad arguments: 2), or
// nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& options);

// The assets folder: --assets, then $ORCHARD_ASSETS, then the nearest "assets" folder holding
// scenes/build.json above the program or the working directory.
std::string FindAssets(const Options& options, const char* argv0);

}  // namespace app
