/*
 * Turns argv into an Options and finds the folder the game's assets are read from. CLI11 fills the
 * flags and strings directly. ParseOptions then converts the numeric texts itself and stops at the
 * first one that fails, which leaves the Options partly filled. FindAssets takes the resulting
 * Options, so it belongs after parsing: an explicit folder there ends the search before the
 * environment or the disk is consulted.
 */
#include "app/runner/Options.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/automation/Numbers.h"

namespace app {

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  CLI::App cli{"Orchard Market: grow, carry and sell apples, juice and jam.", "orchard"};
  cli.add_flag("--headless", o.headless, "Run without a window, audio device or GPU, fixed step");
  cli.add_option("--scene", o.scene, "Run this scene file instead of the build list")
      ->check(CLI::ExistingFile);
  // Numbers are read as text and checked here, so that none wraps or saturates silently.
  std::string seconds, seed, memory;
  auto* secondsOpt =
      cli.add_option("--seconds", seconds, "Stop after N simulated seconds")->type_name("SECONDS");
  auto* seedOpt =
      cli.add_option("--seed", seed, "Seed of the game's random generator")->type_name("UINT");
  cli.add_option("--data-dir", o.dataDir, "Folder of the persistent store");
  cli.add_option("--script", o.script, "Automation script file, or - for standard input");
  cli.add_flag("--strict", o.strict, "Exit 2 at the first bad script line");
  cli.add_option("--assets", o.assets, "Assets folder")->check(CLI::ExistingDirectory);
  cli.add_option("--screenshot", o.screenshot, "Windowed: save a PNG after --seconds and exit");
  auto* memoryOpt = cli.add_option("--memory-mb", memory, "Pretend the device has N MB of memory")
                        ->type_name("MB");
  cli.add_flag("--dev-build", o.devBuild, "Behave as a development build");
  cli.add_flag("--offline", o.offline, "Pretend there is no internet connection");
  cli.add_flag("--ask-privacy", o.askPrivacy,
               "Headless: ask the privacy question (answer it with click) instead of agreeing");
  cli.add_option("--services", o.services,
                 "Configuration of the outside services' stand-ins (default: "
                 "assets/config/services.json)")
      ->type_name("FILE");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp derives from ParseError, so it must be caught first; otherwise --help would end
    // as bad input.
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "orchard: " << e.what() << "\n(run orchard --help for the options)\n";
    return kExitBadInput;
  }
  std::string error;
  // Captures `error` by reference, so it prints whatever the number reader wrote just before the
  // call.
  auto bad = [&error](const char* option) {
    std::cerr << "orchard: " << option << ": " << error
              << "\n(run orchard --help for the options)\n";
    return kExitBadInput;
  };
  // count() tells a given option from an absent one, so an absent option keeps the default in
  // Options.
  if (secondsOpt->count()) {
    auto v = ReadReal(seconds, 0, kMaxSeconds, error);
    if (!v) return bad("--seconds");
    o.seconds = *v;
  }
  if (seedOpt->count()) {
    auto v = ReadUnsigned(seed, error);
    if (!v) return bad("--seed");
    o.seed = *v;
  }
  if (memoryOpt->count()) {
    // The upper bound keeps the cast to int below from losing anything.
    auto v = ReadWhole(memory, 1, INT32_MAX, error);
    if (!v) return bad("--memory-mb");
    o.memoryMb = static_cast<int>(*v);
  }
  // Testing the optional rather than its value keeps an explicit --seconds 0; a screenshot with no
  // --seconds gets one second.
  if (!o.screenshot.empty() && !o.seconds) o.seconds = 1.0;
  return std::nullopt;
}

namespace {
// The error_code overload makes a folder that cannot be examined count as having no build list
// instead of throwing.
bool HasBuildList(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::exists(dir / "scenes" / "build.json", ec);
}

// Looks in `from` and its ancestors, eight folders at the most. From /a/b it tries /a/b/assets,
// /a/assets and /assets, then stops because the root is its own parent. An empty result means
// nothing was found.
std::string Search(std::filesystem::path from) {
  std::error_code ec;
  // Resolves links and ".." first, so that each parent_path() step climbs the real folder tree. A
  // failure gives an empty path, which skips the loop.
  from = std::filesystem::weakly_canonical(from, ec);
  for (int i = 0; i < 8 && !from.empty(); ++i) {
    if (HasBuildList(from / "assets")) return (from / "assets").string();
    if (from == from.parent_path()) break;
    from = from.parent_path();
  }
  return {};
}
}  // namespace

// The option and the environment variable are returned as given, without looking for a build list;
// an empty variable counts as unset.
std::string FindAssets(const Options& options, const char* argv0) {
  if (!options.assets.empty()) return options.assets;
  if (const char* env = std::getenv("ORCHARD_ASSETS"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Where /proc cannot be read, argv0 resolved against the working directory stands in for the
  // program's path.
  if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
  if (std::string found = Search(exe.parent_path()); !found.empty()) return found;
  return Search(std::filesystem::current_path(ec));
}

}  // namespace app
