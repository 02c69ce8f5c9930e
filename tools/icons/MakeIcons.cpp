// make_icons: draws every good of the game scene's item registry from its own model template,
// offscreen with the game's renderer, into <out>/<sprite>.png. With --check it writes nothing
// and says which committed icons no longer match what the models draw now.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "frontend/icons/GoodsIcons.h"
#include "frontend/icons/IconCompare.h"
#include "frontend/icons/ModelIcon.h"
#include "frontend/platform/GlWindow.h"

namespace {

// Covers a missing GL context, a renderer that does not start, and a run in which at least one
// good failed, a stale icon under --check included.
constexpr int kExitRuntime = 1;
// Returned for a bad command line, an unreadable scene or a bad item registry, all found before a
// GL context is opened.
constexpr int kExitBadInput = 2;

struct Options {
  // Relative defaults resolve against the working directory, so a plain run has to start where
  // assets/ is.
  std::string scene = "assets/scenes/game.json";
  std::string out = "assets/sprites";
  int size = 128;
  bool check = false;
};

// SDL's offscreen driver needs no display; an X server (DISPLAY, or xvfb-run) is the fallback.
std::unique_ptr<frontend::GlWindow> OpenContext(std::string& error) {
  frontend::WindowSettings settings;
  settings.hidden = true;
  settings.vsync = false;
  settings.size = {64, 64};
  // The first driver that opens wins. Each failure is appended to error, so when both fail the
  // caller can print both reasons.
  for (const char* driver : {"offscreen", "x11"}) {
    settings.videoDriver = driver;
    std::string why;
    if (auto window = frontend::GlWindow::Open(settings, why)) return window;
    error += std::string(driver) + ": " + why + "; ";
  }
  return nullptr;
}

// Empty when the icon was written or matches; what went wrong otherwise.
std::string Handle(const frontend::GoodLook& good, const frontend::RgbaImage& icon,
                   const Options& options) {
  // Sprite "food/bread" with the default folder gives assets/sprites/food/bread.png, which is why
  // the parent folder, not just options.out, is created before writing.
  std::filesystem::path file = std::filesystem::path(options.out) / (good.sprite + ".png");
  if (options.check) {
    std::string error;
    frontend::RgbaImage committed = frontend::ReadRgbaPng(file, error);
    // An empty image counts as a failed read, so an unreadable icon fails the check with the
    // reader's message.
    if (committed.empty()) return error;
    frontend::IconDifference d = frontend::CompareIcons(committed, icon);
    std::string figures = "mean difference " + std::to_string(d.meanDifference) + ", overlap " +
                          std::to_string(d.coverageOverlap);
    if (!frontend::IconsMatch(d)) {
      return file.string() + " is stale (" + figures + "): run make icons";
    }
    std::cout << file.string() << " matches its model (" << figures << ")\n";
    return {};
  }
  // The error code keeps this call from throwing on a filesystem error. A folder that could not be
  // made shows up as the failed write below.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (!frontend::WriteRgbaPng(icon, file)) return "cannot write " + file.string();
  std::cout << "wrote " << file.string() << " (" << icon.width << " x " << icon.height << ", from $"
            << good.modelTemplate << ")\n";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App cli{"Draws the goods' icons from their models in the game scene.", "make_icons"};
  cli.add_option("--scene", options.scene, "Scene file with the item registry and the models")
      ->check(CLI::ExistingFile);
  cli.add_option("--out", options.out, "Sprites folder the icons are written to");
  cli.add_option("--size", options.size, "Side of each icon in pixels")
      ->check(CLI::Range(16, 1024));
  cli.add_flag("--check", options.check, "Write nothing; fail when a committed icon is stale");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp derives from ParseError, so it has to be caught first; otherwise --help would
    // end with kExitBadInput.
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "make_icons: " << e.what() << "\n";
    return kExitBadInput;
  }

  std::string text;
  engine::Json scene;
  engine::SceneError sceneError;
  // Parse runs only if the read succeeded, so sceneError describes the first step that failed.
  if (!engine::SceneLoader::ReadFile(options.scene, text, sceneError) ||
      !engine::SceneLoader::Parse(text, options.scene, scene, sceneError)) {
    std::cerr << "make_icons: " << sceneError.ToString() << "\n";
    return kExitBadInput;
  }
  std::vector<frontend::GoodLook> goods;
  std::string error;
  if (!frontend::ListGoods(scene, goods, error)) {
    std::cerr << "make_icons: " << options.scene << ": " << error << "\n";
    return kExitBadInput;
  }
  // Declared before the renderer and so destroyed after it: the context still exists while the
  // renderer is torn down.
  auto context = OpenContext(error);
  if (!context) {
    std::cerr << "make_icons: no OpenGL context (" << error << "); try xvfb-run make_icons\n";
    return kExitRuntime;
  }
  frontend::ModelIconRenderer renderer(frontend::IconLayout{options.size});
  if (!renderer.Init()) {
    std::cerr << "make_icons: the renderer cannot start (see the log)\n";
    return kExitRuntime;
  }
  int failures = 0;
  // A failing good is reported and counted but does not stop the loop, so one run names all the
  // stale icons.
  for (const frontend::GoodLook& good : goods) {
    frontend::RgbaImage icon = renderer.Render(scene, good.modelTemplate, options.scene, error);
    std::string problem = icon.empty() ? error : Handle(good, icon, options);
    if (!problem.empty()) {
      std::cerr << "make_icons: " << good.itemType << ": " << problem << "\n";
      ++failures;
    }
  }
  // The count itself is not returned, because POSIX keeps only the low eight bits of an exit
  // status and 256 failures would read as 0.
  return failures == 0 ? 0 : kExitRuntime;
}
