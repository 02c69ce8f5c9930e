// What a frame is made of, gathered on the CPU: the 3D list and the UI quads.
#include <gtest/gtest.h>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Shadow.h"
#include "frontend/render/SceneCollector.h"
#include "frontend/ui/UiCollector.h"

namespace frontend {
namespace {

using engine::Primitive;
// Runs two collectors over small hand-built worlds and inspects the lists they fill instead of
// drawn pixels. SceneCollector turns mesh renderers and particles into a RenderList: opaque shapes
// in buckets by mesh and detail level, see-through ones sorted by depth, plus shadow blobs and
// billboards. UiCollector turns canvases into vertices, kept apart for screen and world canvases.
// Each fixture holds its world, collector and output together, so a test adds objects, collects
// and reads the result. The screen is half the reference resolution, which makes one canvas unit
// half a pixel.
constexpr glm::vec2 kScreen{540, 960};

class SceneCollectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& cam = world_.CreateObject("Cam");
    // Places the camera about 14.1 units from the origin, looking down at 45 degrees. The
    // positions and distances in the tests below depend on this view.
    cam.transform().SetPosition({0, 10, -10});
    cam.transform().LookAt({0, 0, 0});
    cam.AddComponent<engine::Camera>();
  }
  engine::MeshRenderer& Add(Primitive p, glm::vec3 at, glm::vec4 color = {1, 0, 0, 1}) {
    auto& o = world_.CreateObject("Shape");
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.primitive = p;
    r.color = color;
    return r;
  }
  // Adds up the buckets of all detail levels, so a test can count shapes without knowing which
  // level each one was given.
  std::size_t Opaque(Primitive p) const {
    std::size_t n = 0;
    for (int lod = 0; lod < kLodCount; ++lod)
      n += list_.opaque[static_cast<std::size_t>(MeshIndex(p, lod))].size();
    return n;
  }
  void Collect() { collector_.Collect(world_, kScreen, list_); }

  engine::World world_;
  SceneCollector collector_;
  RenderList list_;
};

TEST_F(SceneCollectorTest, DrawsOnlyActiveEnabledVisibleRenderers) {
  Add(Primitive::Box, {0, 0, 0});
  Add(Primitive::Box, {1, 0, 0}).gameObject().SetActive(false);
  Add(Primitive::Box, {2, 0, 0}).SetEnabled(false);
  Add(Primitive::Box, {-1, 0, 0}, {1, 1, 1, 0});  // faded out
  Add(Primitive::Sphere, {0, 0, 1});
  Collect();
  EXPECT_EQ(Opaque(Primitive::Box), 1u);
  EXPECT_EQ(Opaque(Primitive::Sphere), 1u);
  EXPECT_TRUE(list_.transparent.empty());
}

// The shapes are added out of order on purpose: they lie about 12.8, 18.9 and 15.6 units from the
// camera. The sphere is the farthest, so it must come first, letting nearer shapes blend over it.
TEST_F(SceneCollectorTest, SeeThroughShapesAreSortedFarToNear) {
  Add(Primitive::Box, {0, 0, -2}, {1, 1, 1, 0.5f});
  Add(Primitive::Sphere, {0, 0, 6}, {1, 1, 1, 0.5f});
  Add(Primitive::Box, {0, 0, 2}, {1, 1, 1, 0.5f});
  Collect();
  ASSERT_EQ(list_.transparent.size(), 3u);
  EXPECT_GT(list_.transparent[0].depth, list_.transparent[1].depth);
  EXPECT_GT(list_.transparent[1].depth, list_.transparent[2].depth);
  EXPECT_EQ(PrimitiveOfMesh(list_.transparent[0].mesh), Primitive::Sphere);
}

TEST_F(SceneCollectorTest, ShapesOutsideTheViewAreCulledButKeepTheirShadow) {
  Add(Primitive::Box, {0, 0, 0});
  Add(Primitive::Box, {0, 0, -40});  // behind the camera
  Add(Primitive::Box, {200, 0, 0});  // far to the side
  Collect();
  EXPECT_EQ(Opaque(Primitive::Box), 1u);
  EXPECT_EQ(list_.culled, 2u);
  // The culled boxes keep their blobs because a shadow may fall inside the view even when its
  // caster is outside it.
  EXPECT_EQ(list_.blobs.size(), 3u);
}

TEST_F(SceneCollectorTest, NearShapesGetFinerDetailThanFarOnes) {
  // About 7.1 units from the camera and doubled in size, so it covers far more pixels than the
  // sphere added next.
  Add(Primitive::Sphere, {0, 5, -5}).transform().SetLocalScale(glm::vec3(2));
  // Straight ahead of the camera, 80 units away.
  Add(Primitive::Sphere, glm::vec3(0, 10, -10) + glm::normalize(glm::vec3(0, -1, 1)) * 80.0f);
  Collect();
  EXPECT_EQ(list_.opaque[static_cast<std::size_t>(MeshIndex(Primitive::Sphere, 0))].size(), 1u);
  EXPECT_EQ(list_.opaque[static_cast<std::size_t>(MeshIndex(Primitive::Sphere, 2))].size(), 1u);
  // The argument is a size in pixels. Level 0 is the finest, and higher levels are coarser.
  EXPECT_EQ(LodForPixels(100), 0);
  EXPECT_EQ(LodForPixels(5), kLodCount - 1);
}

TEST_F(SceneCollectorTest, BlobsFadeWithHeightAndFlatShapesReceiveThem) {
  Add(Primitive::Box, {0, 0.5f, 0});                   // standing on the ground
  Add(Primitive::Box, {2, 3.5f, 0});                   // floating 3 units up
  Add(Primitive::Box, {4, 20, 0}).castShadows = true;  // far too high
  auto& ground = Add(Primitive::Plane, {0, 0, 0});
  Add(Primitive::Box, {6, 0.5f, 0}).castShadows = false;
  Collect();
  // The box at height 20 still has an entry, only with no strength left. The plane and the box
  // with castShadows off have none.
  ASSERT_EQ(list_.blobs.size(), 3u) << "flat shapes and non-casters cast nothing";
  // Strength depends on the underside, not the centre. A unit box at y = 0.5 touches the ground
  // and gets full strength, and one at y = 3.5 has its underside at 3 and gets half.
  EXPECT_FLOAT_EQ(list_.blobs[0].strength, 1.0f);
  EXPECT_NEAR(list_.blobs[1].strength, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(list_.blobs[2].strength, 0.0f);
  // The axes are half extents, so a box one unit wide gives 0.5.
  EXPECT_NEAR(glm::length(list_.blobs[0].axisX), 0.5f, 1e-4f);
  EXPECT_NEAR(glm::length(list_.blobs[0].axisZ), 0.5f, 1e-4f);
  const auto& planes = list_.opaque[static_cast<std::size_t>(MeshIndex(Primitive::Plane, 0))];
  ASSERT_EQ(planes.size(), 1u);
  // The w component of emissive carries the flag for receiving blobs: 1 when the shape takes them,
  // 0 when it does not.
  EXPECT_EQ(planes[0].emissive.w, 1.0f);
  ground.receiveShadows = false;
  // Collects into the same list again. Index 0 shows the new value only if the earlier entries
  // were replaced and not added to.
  Collect();
  EXPECT_EQ(list_.opaque[static_cast<std::size_t>(MeshIndex(Primitive::Plane, 0))][0].emissive.w,
            0.0f);
}

// Blobs follow the footprint seen from above: long walls cast long blobs, turned with them.
TEST(BlobFootprintTest, FollowsTheShapeSeenFromAbove) {
  struct Case {
    Primitive primitive;
    glm::vec3 euler, scale;
    glm::vec2 along;  // expected long half axis (sign free)
    float across;
  };
  const Case cases[] = {
      {Primitive::Box, {0, 0, 0}, {4, 1, 1}, {2, 0}, 0.5f},
      {Primitive::Box, {0, 90, 0}, {4, 1, 1}, {0, 2}, 0.5f},
      {Primitive::Cylinder, {0, 0, 90}, {1, 4, 1}, {2, 0}, 0.5f},  // lying on its side
      {Primitive::Sphere, {0, 0, 0}, {1, 1, 1}, {0.5f, 0}, 0.5f},
  };
  for (const Case& c : cases) {
    engine::World world;
    auto& o = world.CreateObject("Caster");
    o.transform().SetEulerAngles(c.euler);
    o.transform().SetLocalScale(c.scale);
    BlobInstance blob = BlobFor(o.transform().localToWorldMatrix(), c.primitive);
    // Projects the blob's axis onto the expected direction, with abs because the axis may point
    // either way. For the first box, scale 4 gives a half axis of (2, 0), and its dot product with
    // (1, 0) is 2, the length of `along`. After a 90 degree turn the same length must lie along z,
    // the second component.
    EXPECT_NEAR(std::abs(glm::dot(blob.axisX, glm::normalize(c.along))), glm::length(c.along),
                1e-3f)
        << static_cast<int>(c.primitive) << " " << c.euler.y << " " << c.euler.z;
    EXPECT_NEAR(glm::length(blob.axisZ), c.across, 1e-3f);
    EXPECT_EQ(blob.squareness, c.primitive == Primitive::Box ? 4.0f : 2.0f);
  }
}

TEST_F(SceneCollectorTest, TheBlobAreaCoversTheGroundInView) {
  Collect();
  glm::vec2 seen(0, 0);  // the camera looks at the origin
  // The area is a square, so one size serves both axes. The second component of these points is
  // the world's z, not its height.
  EXPECT_TRUE(seen.x > list_.blobArea.min.x && seen.x < list_.blobArea.min.x + list_.blobArea.size);
  EXPECT_TRUE(seen.y > list_.blobArea.min.y && seen.y < list_.blobArea.min.y + list_.blobArea.size);
}

TEST_F(SceneCollectorTest, WithoutCameraADefaultViewAndOneWarning) {
  // Switched off, not removed, so the collector must look at whether the camera is active and not
  // just whether one exists.
  world_.Find("Cam")->SetActive(false);
  engine::LogCapture log;
  Collect();
  Collect();
  EXPECT_FALSE(list_.hasCamera);
  // Two collects but one warning, so a scene without a camera does not fill the log frame after
  // frame.
  EXPECT_EQ(log.Count("no active camera"), 1u);
}

TEST_F(SceneCollectorTest, LiveParticlesBecomeBillboards) {
  auto& fx = world_.CreateObject("Fx").AddComponent<engine::ParticleEffect>();
  fx.Stop(true);
  fx.burstCount = 5;
  // With no steady emission, the particles come from the burst set up just above, before Play.
  fx.rate = 0;
  fx.Play();
  world_.Step();
  Collect();
  EXPECT_EQ(list_.particles.size(), static_cast<std::size_t>(fx.particleCount()));
  // Keeps the comparison above from passing with zero on both sides.
  EXPECT_GT(list_.particles.size(), 0u);
}

class UiCollectorTest : public ::testing::Test {
 protected:
  // The canvases are laid out for this screen size, so it is set before a test creates any.
  void SetUp() override { world_.GetOrEmplace<engine::Screen>().SetSize(kScreen); }
  engine::SceneObject& Element(engine::SceneObject& parent, glm::vec2 size) {
    auto& o = world_.CreateObject("E", &parent.transform());
    o.AddComponent<engine::RectTransform>().sizeDelta = size;
    return o;
  }
  engine::World world_;
  SpriteCatalog sprites_;
  // Built from sprites_, which must therefore be declared before it.
  UiCollector collector_{nullptr, sprites_};
  UiFrame frame_;
};

TEST_F(UiCollectorTest, ButtonsAreTintedByState) {
  auto& hud = world_.CreateObject("Hud");
  hud.AddComponent<engine::Canvas>();
  auto& b = Element(hud, {100, 100});
  b.AddComponent<engine::Image>().color = {1, 1, 1, 1};
  auto& button = b.AddComponent<engine::Button>();
  EXPECT_EQ(TintForButton(b, {1, 1, 1, 1}), glm::vec4(1, 1, 1, 1));
  button.interactable = false;
  EXPECT_EQ(TintForButton(b, {1, 1, 1, 1}).a, 0.5f);
  // Restored before the press, so that the next check measures the pressed tint and not the
  // disabled one.
  button.interactable = true;
  button.OnPointerDown({});
  EXPECT_LT(TintForButton(b, {1, 1, 1, 1}).r, 0.9f);
}

TEST_F(UiCollectorTest, ShadowComesFirstAndGroupsFadeBoth) {
  auto& hud = world_.CreateObject("Hud");
  hud.AddComponent<engine::Canvas>();
  hud.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  auto& e = Element(hud, {100, 100});
  e.AddComponent<engine::Image>().color = {1, 0, 0, 1};
  auto& shadow = e.AddComponent<engine::Shadow>();
  shadow.effectDistance = {10, -10};
  shadow.effectColor = {0, 0, 0, 0.8f};
  collector_.Collect(world_, DefaultView(kScreen), frame_);
  // One quad for the shadow and one for the image. Quads are drawn in list order, so the shadow
  // has to come first to lie underneath.
  ASSERT_EQ(frame_.screen.quadCount(), 2u);
  const UiVertex& shade = frame_.screen.vertices[0];
  // A quad is two triangles, or six vertices, so the second quad starts at index 6.
  const UiVertex& body = frame_.screen.vertices[6];
  // The group's alpha multiplies the element's own: 0.8 * 0.5 = 0.4 for the shadow and 1 * 0.5 =
  // 0.5 for the image.
  EXPECT_NEAR(shade.color.a, 0.4f, 1e-5f);
  EXPECT_NEAR(body.color.a, 0.5f, 1e-5f);
  // Half the reference resolution: 10 units are 5 pixels.
  EXPECT_NEAR(shade.position.x - body.position.x, 5.0f, 1e-3f);
  EXPECT_NEAR(shade.position.y - body.position.y, -5.0f, 1e-3f);
}

TEST_F(UiCollectorTest, WorldCanvasSeenFromBehindIsMirroredToStayReadable) {
  ViewSetup view = DefaultView(kScreen);  // at (0, 14, -14), looking towards +Z
  auto& facing = world_.CreateObject("Label");
  facing.transform().SetPosition({0, 2, 0});
  facing.AddComponent<engine::Canvas>().renderMode = engine::CanvasRenderMode::WorldSpace;
  // Unrotated, the canvas points along +Z like the view, so the camera sees its readable side and
  // no mirroring is needed.
  EXPECT_FALSE(MappingFor(*facing.GetComponent<engine::Canvas>(), view).mirrored);
  // Turned to point its forward axis at the camera, as a look-at-camera label does.
  facing.transform().LookAt(view.position);
  CanvasMapping map = MappingFor(*facing.GetComponent<engine::Canvas>(), view);
  EXPECT_TRUE(map.mirrored);
  // Mirrored, canvas +X still ends up on the right of the screen.
  glm::vec4 a = view.viewProjection * glm::vec4(map.Map({-50, 0}), 1);
  glm::vec4 b = view.viewProjection * glm::vec4(map.Map({50, 0}), 1);
  // Dividing by w gives the position on screen, where x grows to the right. Without mirroring, the
  // canvas's left end at -50 would land to the right of its end at 50.
  EXPECT_LT(a.x / a.w, b.x / b.w);
}

TEST_F(UiCollectorTest, WorldCanvasesBehindTheCameraAreSkipped) {
  auto& label = world_.CreateObject("Label");
  // The default view sits at z = -14 and looks towards +Z, so this label is 16 units behind it.
  label.transform().SetPosition({0, 14, -30});
  label.AddComponent<engine::Canvas>().renderMode = engine::CanvasRenderMode::WorldSpace;
  label.AddComponent<engine::RectTransform>().sizeDelta = {100, 100};
  // Gives the canvas something to draw, so a count of zero means it was skipped and not merely
  // empty.
  label.AddComponent<engine::Image>();
  collector_.Collect(world_, DefaultView(kScreen), frame_);
  EXPECT_EQ(frame_.world.quadCount(), 0u);
}

}  // namespace
}  // namespace frontend
