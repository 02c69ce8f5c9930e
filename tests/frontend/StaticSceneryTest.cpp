// Static scenery: renderers under the static hint are batched apart from what moves, their
// batch keeps its version (and so its GPU copy) while nothing in it changes, and every change
// that shows (colour, leaving, losing the hint, the view) makes a new one. Drawn for real, the
// retained batch shows and follows those changes too.
#include <gtest/gtest.h>

#include <functional>

#include "GlTestWindow.h"
#include "TestTown.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Screen.h"
#include "frontend/render/LiveComponents.h"
#include "frontend/render/Renderer.h"
#include "frontend/render/SceneCollector.h"

namespace frontend {
namespace {

using engine::Primitive;
constexpr glm::vec2 kScreen{540, 960};

// Adds up the instances over all mesh slots, so a test need not know which shape or detail level
// they landed in.
std::size_t Count(const std::array<std::vector<MeshInstance>, kMeshCount>& lists) {
  std::size_t n = 0;
  for (const auto& l : lists)
    n += l.size();
  return n;
}

// A fence of three static boxes under a static "Fence" group, and one walking box.
class StaticBatchTest : public ::testing::Test {
 public:  // the change cases below reach into it
  void SetUp() override {
    auto& cam = world_.CreateObject("Cam");
    cam.transform().SetPosition({0, 10, -10});
    cam.transform().LookAt({0, 0, 0});
    cam.AddComponent<engine::Camera>();
    fence_ = &world_.CreateObject("Fence");
    // The hint is set on the group alone; the posts added below it count as static through their
    // parent.
    fence_->SetStatic(true);
    for (int i = 0; i < 3; ++i) {
      auto& post = world_.CreateObject("Post", &fence_->transform());
      // The posts stand at x = -1, 0 and 1, all at z = 2, a depth the test on losing the hint
      // relies on.
      post.transform().SetLocalPosition({static_cast<float>(i) - 1.0f, 0.5f, 2});
      posts_.push_back(&post.AddComponent<engine::MeshRenderer>());
    }
    walker_ = &world_.CreateObject("Walker").AddComponent<engine::MeshRenderer>();
    Collect();
  }
  // Refills the same list with the same collector, which is what lets a version carry over between
  // frames, then notes the version of the slot the boxes are in.
  void Collect() {
    collector_.Collect(world_, kScreen, list_);
    version_ = list_.staticVersion[static_cast<std::size_t>(BoxMesh())];
  }
  // The detail level depends on the view, so the slot is searched for: the first level with static
  // boxes wins. When the batch is empty, level 0 stands in, so version_ still has a slot to read.
  int BoxMesh() const {
    for (int lod = 0; lod < kLodCount; ++lod) {
      if (!list_.staticOpaque[static_cast<std::size_t>(MeshIndex(Primitive::Box, lod))].empty()) {
        return MeshIndex(Primitive::Box, lod);
      }
    }
    return MeshIndex(Primitive::Box, 0);
  }

  engine::World world_;
  SceneCollector collector_;
  RenderList list_;
  engine::SceneObject* fence_ = nullptr;
  std::vector<engine::MeshRenderer*> posts_;
  engine::MeshRenderer* walker_ = nullptr;
  std::uint64_t version_ = 0;
};

TEST_F(StaticBatchTest, StaticSceneryIsBatchedApartFromWhatMoves) {
  EXPECT_EQ(Count(list_.staticOpaque), 3u);
  EXPECT_EQ(Count(list_.opaque), 1u);
  // Three posts and the walker: the total covers both groups, while the next count covers the
  // static one alone.
  EXPECT_EQ(list_.InstanceCount(), 4u);
  EXPECT_EQ(list_.StaticInstanceCount(), 3u);
  EXPECT_EQ(list_.blobs.size(), 4u) << "static scenery keeps its shadows";
  EXPECT_NE(version_, 0u);
}

TEST_F(StaticBatchTest, AnUnchangedBatchKeepsItsVersionWhileOthersMove) {
  std::uint64_t first = version_;
  for (int frame = 0; frame < 3; ++frame) {
    // The walker goes to x = 0, 0.5 and 1, so the moving part of the list differs between frames
    // while the fence does not.
    walker_->transform().SetPosition({0.5f * static_cast<float>(frame), 0, 0});
    Collect();
    EXPECT_EQ(version_, first) << "frame " << frame;
  }
  EXPECT_EQ(Count(list_.opaque), 1u);
}

// One change to the scene and the number of static instances that should be left after it.
struct ChangeCase {
  const char* name;
  std::function<void(StaticBatchTest&)> change;
  std::size_t staticAfter;
};

// GoogleTest finds this by name and uses it in its messages, where a std::function has no readable
// form.
void PrintTo(const ChangeCase& c, std::ostream* out) {
  *out << c.name;
}

class StaticBatchChangeTest : public StaticBatchTest,
                              public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(StaticBatchChangeTest, EveryVisibleChangeMakesANewVersion) {
  std::uint64_t before = version_;
  // The change runs between two collections on the fixture itself, which is why its members are
  // public.
  GetParam().change(*this);
  Collect();
  EXPECT_NE(version_, before);
  EXPECT_EQ(Count(list_.staticOpaque), GetParam().staticAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StaticBatchChangeTest,
    ::testing::Values(
        ChangeCase{"Recoloured",
                   [](StaticBatchTest& t) {
                     // The count stays at three here, so only the version can reveal the change.
                     t.posts_[1]->color = {0, 0, 1, 1};
                   },
                   3},
        ChangeCase{"Disabled", [](StaticBatchTest& t) { t.posts_[0]->SetEnabled(false); }, 2},
        ChangeCase{"GroupHidden", [](StaticBatchTest& t) { t.fence_->SetActive(false); }, 0},
        ChangeCase{"LostTheHint", [](StaticBatchTest& t) { t.fence_->SetStatic(false); }, 0},
        ChangeCase{"Joined",
                   [](StaticBatchTest& t) {
                     // Created under the static group, so the new post joins the batch and makes
                     // it four.
                     auto& post = t.world_.CreateObject("Post", &t.fence_->transform());
                     post.AddComponent<engine::MeshRenderer>();
                   },
                   4},
        ChangeCase{"ViewMovedAway",
                   [](StaticBatchTest& t) {
                     // Position and target both shift by 200 along x, so the camera looks the same
                     // way but the fence is far outside its view.
                     t.world_.Find("Cam")->transform().SetPosition({200, 10, -10});
                     t.world_.Find("Cam")->transform().LookAt({200, 0, 0});
                   },
                   0}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST_F(StaticBatchTest, SceneryThatLosesTheHintMovesWithItsObjectAgain) {
  // The posts' collected matrices must keep z = 2; following the group would put them at 52,
  // beyond the limit of 10 below.
  fence_->transform().SetPosition({0, 0, 50});  // static: not followed
  Collect();
  for (const auto& list : list_.staticOpaque) {
    for (const MeshInstance& m : list)
      EXPECT_LT(m.model[3].z, 10.0f);
  }
  fence_->SetStatic(false);
  // Without the hint the posts take their place from the group again: local z = 2 plus 1 gives 3.
  // The walker stays at z = 0 and is not counted.
  fence_->transform().SetPosition({0, 0, 1});
  Collect();
  EXPECT_EQ(Count(list_.staticOpaque), 0u);
  // The three posts have joined the walker among the moving instances.
  ASSERT_EQ(Count(list_.opaque), 4u);
  std::size_t moved = 0;
  for (const auto& list : list_.opaque) {
    // Column 3 of the matrix holds the position. Comparing floats exactly is fine, because 1, 2
    // and 3 have exact values.
    for (const MeshInstance& m : list)
      moved += m.model[3].z == 3.0f;
  }
  EXPECT_EQ(moved, 3u) << "the posts are at the group's new place";
}

TEST_F(StaticBatchTest, FlatSceneryRunsNearToFar) {
  // Added out of order on purpose: with the camera at z = -10 looking forward and down, near to
  // far is -3, 1, 4, 6.
  for (float z : {6.0f, -3.0f, 4.0f, 1.0f}) {
    auto& tile = world_.CreateObject("Tile", &fence_->transform());
    tile.transform().SetLocalPosition({0, 0, z});
    tile.transform().SetLocalScale(glm::vec3(0.1f));
    tile.AddComponent<engine::MeshRenderer>().primitive = Primitive::Plane;
  }
  Collect();
  const auto& tiles = list_.staticOpaque[static_cast<std::size_t>(MeshIndex(Primitive::Plane, 0))];
  ASSERT_EQ(tiles.size(), 4u);
  glm::vec3 eye = list_.view.position, forward = list_.view.forward;
  for (std::size_t i = 1; i < tiles.size(); ++i) {
    // Depth is measured along the view direction from the eye, not as straight distance. At height
    // 0 it is (z + 20) * 0.707, so z = -3 gives about 12.0 and z = 1 about 14.8.
    EXPECT_LT(glm::dot(glm::vec3(tiles[i - 1].model[3]) - eye, forward),
              glm::dot(glm::vec3(tiles[i].model[3]) - eye, forward))
        << "tile " << i;
  }
}

TEST(LiveComponentsTest, FindsLiveEffectsAndJoysticksOnlyUnderActiveObjects) {
  engine::World world;
  auto& shown = world.CreateObject("Shown");
  shown.AddComponent<engine::ParticleEffect>();
  auto& hidden = world.CreateObject("Hidden");
  // The child is active itself; only its hidden parent keeps it out.
  world.CreateObject("Child", &hidden.transform()).AddComponent<engine::ParticleEffect>();
  hidden.SetActive(false);
  // Here the object is active and the component is switched off, the other way to be left out.
  world.CreateObject("Off").AddComponent<engine::ParticleEffect>().SetEnabled(false);
  // Nested one level down, so a search over root objects alone would miss it.
  auto& nested = world.CreateObject("Deep", &world.CreateObject("Holder").transform());
  nested.AddComponent<engine::Joystick>();
  LiveComponents live;
  live.Gather(world);
  ASSERT_EQ(live.particleEffects().size(), 1u);
  EXPECT_EQ(live.particleEffects()[0]->name(), "Shown");
  ASSERT_EQ(live.joysticks().size(), 1u);
  EXPECT_EQ(live.joysticks()[0]->name(), "Deep");
}

// Drawn: a static red post in front of the camera shows, and shows the change when it is
// recoloured or disabled, although its batch is only sent when it changes.
class StaticSceneryRenderTest : public ::testing::Test {
 protected:
  static constexpr glm::ivec2 kSize{540, 960};
  void SetUp() override {
    if (!tests::GlTestWindow::Get()) GTEST_SKIP() << tests::GlTestWindow::Reason();
    world_.GetOrEmplace<engine::Screen>().SetSize(glm::vec2(kSize));
    renderer_ = std::make_unique<Renderer>(RendererSettings{});
    ASSERT_TRUE(renderer_->Init());
    auto& scenery = world_.CreateObject("Scenery");
    scenery.SetStatic(true);
    auto& post = world_.CreateObject("Post", &scenery.transform());
    // Sets the world position; half of the scale 1.6 is the height 0.8 in kAt, which puts the post
    // on the ground.
    post.transform().SetPosition(kAt);
    post.transform().SetLocalScale({1.6f, 1.6f, 1.6f});
    post_ = &post.AddComponent<engine::MeshRenderer>();
    post_->color = {0.9f, 0.1f, 0.1f, 1};
  }
  // Draws one frame of the current scene and returns the pixel where the post's centre projects.
  // Each call is a full step, render and read back, so a change made before it has to show in its
  // result.
  glm::u8vec3 Centre() {
    world_.Step();
    renderer_->Render(world_, kSize);
    engine::RgbImage frame = renderer_->ReadFrame();
    glm::vec3 p =
        town_.camera->GetComponent<engine::Camera>()->WorldToScreenPoint(kAt, glm::vec2(kSize));
    // Flips y, since the screen point counts from the bottom and the image from the top.
    return frame.At(static_cast<int>(p.x), kSize.y - 1 - static_cast<int>(p.y));
  }

  static constexpr glm::vec3 kAt{3.5f, 0.8f, -1.5f};  // the test town's open ground
  engine::World world_;
  tests::TestTown town_{world_};
  std::unique_ptr<Renderer> renderer_;
  engine::MeshRenderer* post_ = nullptr;
};

TEST_F(StaticSceneryRenderTest, TheRetainedBatchShowsAndFollowsChanges) {
  glm::u8vec3 red = Centre();
  // Compares channels instead of exact values, because lighting scales them; the post's own red is
  // nine times its green.
  EXPECT_GT(red.r, 2 * red.g) << int(red.r) << "," << int(red.g) << "," << int(red.b);
  EXPECT_GE(renderer_->stats().staticInstances, 1u);
  // Nothing has changed since the last frame, so the batch kept from it must give exactly the same
  // pixel.
  glm::u8vec3 again = Centre();
  EXPECT_EQ(again, red) << "an unchanged batch draws the same";

  post_->color = {0.1f, 0.2f, 0.9f, 1};
  glm::u8vec3 blue = Centre();
  EXPECT_GT(blue.b, 2 * blue.r) << int(blue.r) << "," << int(blue.g) << "," << int(blue.b);

  // Leaves the static batch without the post; if the old copy were still drawn, this pixel would
  // stay blue.
  post_->SetEnabled(false);
  glm::u8vec3 ground = Centre();
  EXPECT_GT(ground.g, ground.r) << "the ground shows where the post was";
  EXPECT_GT(ground.g, ground.b);
}

}  // namespace
}  // namespace frontend
