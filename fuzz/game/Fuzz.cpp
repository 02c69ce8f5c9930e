// Game-command scripts from outside (walk, buy, call, wait) against the game scene: any script
// runs to its end line by line, each line a result or one clear error, and the game survives it.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "app/runner/Game.h"
#include "app/runner/Options.h"
#include "fuzz/ScriptBudget.h"

namespace {

constexpr int kMaxLines = 24;
constexpr double kSimulatedBudget = 90;  // seconds of game time per input
constexpr std::size_t kMaxLineLength = 200;

// One data folder for the process, emptied before every input so that runs do not share a store,
// and removed when the process ends.
struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orchard-fuzz-game-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::filesystem::path& DataFolder() {
  static const ScratchFolder folder;
  return folder.path;
}

void EmptyDataFolder() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(DataFolder(), ec))
    std::filesystem::remove_all(e.path(), ec);
}

// Every line the automation printed is one JSON object.
void CheckOutput(const std::string& printed) {
  std::istringstream lines(printed);
  std::string line;
  while (std::getline(lines, line)) {
    engine::Json j = engine::Json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EmptyDataFolder();
  app::Options options;
  options.headless = true;
  options.assets = ORCHARD_FUZZ_ASSETS;
  options.scene = options.assets + "/scenes/game.json";
  options.dataDir = DataFolder().string();
  std::ostringstream out;
  app::Game game(options, options.assets, out);
  if (game.Boot()) std::abort();  // the shipped scene must load
  engine::World& world = game.world();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  for (int n = 1; n <= kMaxLines && std::getline(in, line); ++n) {
    if (game.automation().quitRequested()) break;
    const double left = kSimulatedBudget - world.time().time();
    if (left <= 0) break;
    if (line.size() > kMaxLineLength || !fuzzing::FitsTimeBudget(line, left)) continue;
    game.automation().Execute(line, n);
  }
  CheckOutput(out.str());
  return 0;
}
