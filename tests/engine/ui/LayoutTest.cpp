/*
 * Checks how interface rectangles are computed, first as plain arithmetic and then through a tree
 * of objects. Two tables feed parameterized tests for placing a rectangle in its parent and for
 * the canvas scale at a given screen size. The remaining tests build objects under the fixture's
 * canvas and compare canvas or screen rectangles, which combine anchors, pivots, local scale and
 * the canvas scale. The last one maps a canvas point into world space.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace engine;

namespace {

void ExpectRect(const UIRect& r, glm::vec2 min, glm::vec2 size) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.size.x, size.x, 1e-3f);
  EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

struct PlaceCase {
  const char* name;
  UIRect parent;
  RectLayout layout;
  UIRect expected;
};

const UIRect kScreen{{0, 0}, {1000, 2000}};

// Layout values are listed as anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta. The size
// is the anchor span plus sizeDelta, and the pivot point sits at that same fraction of the span,
// moved by anchoredPosition. In partial_span_moved the x span is 250 to 750, so the width is 500,
// the pivot lands at 500 + 100 = 600 and the left edge at 600 - 250 = 350. A negative size on a
// point anchor is kept, not clamped to zero.
const PlaceCase kPlaceCases[] = {
    {"centred_point_anchor", kScreen, {}, {{450, 950}, {100, 100}}},
    {"bottom_left_corner",
     kScreen,
     {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}},
     {{10, 20}, {50, 60}}},
    {"top_right_inset",
     kScreen,
     {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}},
     {{890, 1940}, {100, 50}}},
    {"stretch_with_margins",
     kScreen,
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
     {{10, 20}, {980, 1960}}},
    {"bottom_bar", kScreen, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200}}, {{0, 0}, {1000, 200}}},
    {"partial_span_moved",
     kScreen,
     {{0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {100, -50}, {0, 0}},
     {{350, 450}, {500, 1000}}},
    {"offset_parent_top_left_pivot",
     {{100, 200}, {400, 400}},
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {80, 40}},
     {{300, 360}, {80, 40}}},
    {"negative_size_delta_on_point",
     kScreen,
     {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {-10, 5}},
     {{0, 0}, {-10, 5}}},
};

class PlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTest, PlacesRectInParent) {
  const PlaceCase& c = GetParam();
  ExpectRect(c.layout.Place(c.parent), c.expected.min, c.expected.size);
}

INSTANTIATE_TEST_SUITE_P(Layout, PlaceTest, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
  const char* name;
  glm::vec2 screen;
  CanvasScaling scaling;
  float expected;
};

// On a 1080 x 1080 screen the width ratio is 1 and the height ratio 1080 / 1920 = 0.5625. The last
// scaling weight picks between them: 0 takes the width, 1 the height. A weight of 0.5 gives the
// geometric mean, sqrt(1 * 0.5625) = 0.75, where a linear blend would give 0.78125. Constant pixel
// size ignores the screen and returns its own factor.
const ScaleCase kScaleCases[] = {
    {"reference_size", {1080, 1920}, {}, 1.0f},
    {"half_window", {540, 960}, {}, 0.5f},
    {"square_follow_width",
     {1080, 1080},
     {CanvasScaleMode::ScaleWithScreenSize, {1080, 1920}, 0},
     1.0f},
    {"square_follow_height",
     {1080, 1080},
     {CanvasScaleMode::ScaleWithScreenSize, {1080, 1920}, 1},
     0.5625f},
    {"square_blend_in_log_space",
     {1080, 1080},
     {CanvasScaleMode::ScaleWithScreenSize, {1080, 1920}, 0.5f},
     0.75f},
    {"constant_pixel_size",
     {540, 960},
     {CanvasScaleMode::ConstantPixelSize, {1080, 1920}, 0.5f, 2},
     2.0f},
};

class ScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTest, PixelsPerUnit) {
  const ScaleCase& c = GetParam();
  EXPECT_NEAR(c.scaling.PixelsPerUnit(c.screen), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Layout, ScaleTest, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ChainTest : public uitest::UiFixture {};

// A half-size window, a panel scaled 2x about its centre, and a child moved by its Transform.
TEST_F(ChainTest, ScalesAndOffsetsComposeDownTheTree) {
  world.GetOrEmplace<Screen>().SetSize({540, 960});
  auto& panel = world.CreateObject("Panel", &canvas.transform());
  panel.AddComponent<RectTransform>().Stretch();
  panel.transform().SetLocalScale({2, 2, 1});
  auto& child = Element("Child", {100, 100}, {200, 100}, &panel);

  auto* rt = child.GetComponent<RectTransform>();
  // The panel fills the 1080 x 1920 canvas and scales about its centre (540, 960), so the child's
  // corner goes to 540 + 2 * (100 - 540) = -340 and 960 + 2 * (100 - 960) = -760, and its size
  // doubles.
  ExpectRect(rt->CanvasRect(), {-340, -760}, {400, 200});
  // The half-size window gives 0.5 pixels per unit, which halves both corner and size.
  ExpectRect(rt->ScreenRect(), {-170, -380}, {200, 100});

  child.transform().SetLocalPosition({10, 0, 0});
  // The child's own offset of 10 is doubled by the panel's scale, so x moves from -340 to -320.
  ExpectRect(rt->CanvasRect(), {-320, -760}, {400, 200});
}

TEST_F(ChainTest, ObjectsWithoutRectTransformPassTheParentRectThrough) {
  auto& group = world.CreateObject("Group", &canvas.transform());
  group.transform().SetLocalScale({3, 3, 3});  // not a layout element: ignored
  auto& child = Element("Child", {10, 20}, {30, 40}, &group);
  ExpectRect(child.GetComponent<RectTransform>()->ScreenRect(), {10, 20}, {30, 40});
}

TEST_F(ChainTest, StretchKeepsExactInsetsForAnyPivot) {
  auto& o = world.CreateObject("Bar", &canvas.transform());
  auto& rt = o.AddComponent<RectTransform>();
  rt.pivot = {0.2f, 0.9f};
  // The insets are left and bottom, then right and top. The pivot is set first because the stretch
  // has to make up for it: an uneven pivot must not shift the edges.
  rt.Stretch({10, 20}, {30, 40});
  ExpectRect(rt.ScreenRect(), {10, 20}, {1080 - 40, 1920 - 60});
}

TEST_F(ChainTest, WorldSpaceCanvasSitsAroundItsPivotAndMapsThroughItsTransform) {
  auto& label = world.CreateObject("Label");
  auto& c = label.AddComponent<Canvas>();
  c.renderMode = CanvasRenderMode::WorldSpace;
  auto& rt = label.AddComponent<RectTransform>();
  rt.sizeDelta = {200, 100};
  label.transform().SetPosition({1, 2, 3});
  label.transform().SetLocalScale(glm::vec3(0.01f));

  // With the default centred pivot, a 200 x 100 canvas runs from -100 to 100 and from -50 to 50
  // around its own origin.
  ExpectRect(rt.ScreenRect(), {-100, -50}, {200, 100});
  // The top-right corner is scaled by 0.01 to (1, 0.5) and then moved by the object's position (1,
  // 2, 3), giving (2, 2.5, 3).
  glm::vec3 corner = c.WorldPoint({100, 50});
  EXPECT_NEAR(corner.x, 2.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 2.5f, 1e-5f);
  EXPECT_NEAR(corner.z, 3.0f, 1e-5f);
}

}  // namespace
