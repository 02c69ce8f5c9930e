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
#include "app/runner/ScriptRun.h"
#include "engine/core/Time.h"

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

// The input's first lines, those too long for a command dropped: a fuzzed script stays short.
std::string ShortScript(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string script, line;
  for (int n = 0; n < kMaxLines && std::getline(in, line); ++n) {
    if (line.size() <= kMaxLineLength) script += line + '\n';
  }
  return script;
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
  app::ScriptSettings settings;
  // However long its waits, a script gets this much game time; then the run halts.
  settings.frameLimit = game.world().time().frameCount() +
                        static_cast<std::uint64_t>(kSimulatedBudget / engine::Time::kDefaultStep);
  app::RunScriptText(game.world(), ShortScript(data, size), out, settings);
  CheckOutput(out.str());
  return 0;
}
