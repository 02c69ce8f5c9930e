#pragma once
// A game booted headless from assets/ the way orchard boots it, with a data folder of its own
// (nothing bought in an earlier run or a parallel case changes the town), driven through the
// automation protocol.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/runner/Game.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace scenario {

inline std::string Assets() {
  const char* src = std::getenv("ORCHARD_SOURCE_DIR");
  return std::string(src ? src : ".") + "/assets";
}

inline std::string GameScene() {
  return Assets() + "/scenes/game.json";
}

class GameRun : public ::testing::Test {
 protected:
  GameRun() { engine::Log::SetEcho(false); }
  ~GameRun() override {
    game_.reset();
    engine::Log::SetEcho(true);
  }

  // Boots `scene` ("": the build list, from the loading scene).
  void Boot(const std::string& scene) {
    options_.headless = true;
    options_.scene = scene;
    options_.dataDir = (data_ / "data").string();
    Restart();
  }
  // Quits (saving as at exit) and starts again on the same data folder.
  void Restart() {
    game_.reset();
    game_ = std::make_unique<app::Game>(options_, Assets(), out_);
    ASSERT_FALSE(game_->Boot().has_value());
  }
  // Runs one automation line, which must succeed, and returns the JSON it printed last.
  engine::Json Run(const std::string& line) {
    out_.str("");
    EXPECT_TRUE(game_->automation().Execute(line, 1)) << line << ": " << out_.str();
    std::string text = out_.str();
    while (!text.empty() && text.back() == '\n')
      text.pop_back();
    return engine::Json::parse(text.substr(text.rfind('\n') + 1), nullptr, false);
  }
  engine::World& world() { return game_->world(); }

  engine::testing::TempFolder data_;
  app::Options options_;
  std::ostringstream out_;
  std::unique_ptr<app::Game> game_;
};

}  // namespace scenario
