// In the game scene, where customers are copies of one template and lots share their name,
// every path `find` and `inspect` print names one object and resolves back to it.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "app/runner/Game.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace {

// Boots the whole game headless and checks that the paths its commands print lead back to the
// right objects. SetUp lets the town fill with customers first; the tests then send lines through
// Run and resolve the printed paths with the same automation. One test goes tag by tag and
// compares with the world's own search, the other inspects each object of the tree.
class GameScenePaths : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    app::Options options;
    options.headless = true;
    options.scene = std::string(ORCHARD_TEST_SOURCE_DIR) + "/assets/scenes/game.json";
    options.dataDir = folder_.path().string();
    game_ = std::make_unique<app::Game>(options, "", out_);
    ASSERT_FALSE(game_->Boot().has_value());
    // Long enough for every pooled customer to walk into town.
    ASSERT_TRUE(Run("wait 20").contains("ok"));
  }
  void TearDown() override { engine::Log::SetEcho(true); }
  // Clears the stream first, because the parse accepts exactly one JSON document: the output of
  // this line.
  engine::Json Run(const std::string& line) {
    out_.str("");
    game_->automation().Execute(line, 1);
    return engine::Json::parse(out_.str());
  }
  engine::SceneObject* Resolve(const std::string& ref) {
    std::string error;
    engine::SceneObject* o = game_->automation().Resolve(ref, error);
    EXPECT_NE(o, nullptr) << ref << ": " << error;
    return o;
  }

  // The folder and the stream are declared before the game, so the game is destroyed while both
  // still exist.
  engine::testing::TempFolder folder_;
  std::ostringstream out_;
  std::unique_ptr<app::Game> game_;
};

TEST_F(GameScenePaths, EveryFoundPathResolvesToTheObjectFound) {
  engine::World& world = game_->world();
  std::set<std::string> tags;
  std::function<void(engine::SceneObject&)> collect = [&](engine::SceneObject& o) {
    if (o.activeInHierarchy()) tags.insert(o.tag());
    for (engine::Transform* child : o.transform().children())
      collect(child->gameObject());
  };
  for (engine::SceneObject* root : world.Roots())
    collect(*root);
  // Without customers the loop below could pass and say nothing about copies of one template.
  ASSERT_TRUE(tags.count("Customer"));
  for (const std::string& tag : tags) {
    const engine::Json found = Run("find " + tag);
    const auto expected = world.FindObjectsWithTag(tag);
    ASSERT_EQ(found["objects"].size(), expected.size()) << tag;
    std::set<std::string> distinct;
    // Matches by position, so `find` must list objects in the same order as FindObjectsWithTag.
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const std::string path = found["objects"][i];
      distinct.insert(path);
      EXPECT_EQ(Resolve(path), expected[i]) << tag << ": " << path;
    }
    // The set drops repeats, so two objects printed with one path make it smaller than the list.
    EXPECT_EQ(distinct.size(), expected.size()) << "paths of " << tag << " must differ";
  }
  EXPECT_GE(Run("find Customer")["objects"].size(), 2u) << "several copies to tell apart";
}

TEST_F(GameScenePaths, EveryInspectedPathResolvesToTheObjectInspected) {
  int shared = 0;
  std::function<void(engine::SceneObject&)> check = [&](engine::SceneObject& o) {
    const std::string path = Run("inspect " + game_->automation().PathOf(o))["path"];
    EXPECT_EQ(Resolve(path), &o) << path;
    // Adds 1 when the last segment carries an index. A bracket that belongs to a name is printed
    // as %5D, so a closing bracket at the end can only come from an index.
    shared += path.back() == ']';
    for (engine::Transform* child : o.transform().children())
      check(child->gameObject());
  };
  for (engine::SceneObject* root : game_->world().Roots())
    check(*root);
  EXPECT_GT(shared, 25) << "the scene's lots and customers share their names";
}

}  // namespace
