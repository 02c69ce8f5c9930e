// Game-command scripts from outside (walk, buy, call, wait) against the game scene: any script
// runs to its end line by line, each line a result or one clear error, and the game survives it.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "app/runner/Game.h"
#include "app/runner/Options.h"
#include "engine/core/Time.h"

namespace {

constexpr int kMaxLines = 24;
constexpr double kSimulatedBudget = 90;  // seconds of game time per input
constexpr std::size_t kMaxLineLength = 200;

// One data folder for the process, emptied before every input so that runs do not share a store.
const std::filesystem::path& DataFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orchard-fuzz-game-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

void EmptyDataFolder() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(DataFolder(), ec))
    std::filesystem::remove_all(e.path(), ec);
}

// `step N` and `wait S` are valid for any size and take as long as they say: those that would
// overrun what is left of the budget are skipped. Words are split as the automation splits them.
bool FitsBudget(std::string_view line, double left) {
  std::istringstream words{std::string(line)};
  std::string command, arg, extra;
  words >> command >> arg >> extra;
  const bool step = command == "step";
  if ((!step && command != "wait") || arg.empty() || !extra.empty()) return true;
  double amount = 0;
  auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), amount);
  if (ec == std::errc::result_out_of_range) return false;
  if (ec != std::errc() || end != arg.data() + arg.size()) return true;  // refused as bad
  return !((step ? amount * engine::Time::kDefaultStep : amount) > left);  // NaN is refused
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
    if (line.size() > kMaxLineLength || !FitsBudget(line, left)) continue;
    game.automation().Execute(line, n);
  }
  return 0;
}
