// The game scene in the real window (hidden, software OpenGL), started as the program starts
// it and captured as --screenshot does: a customer asking for a good shows that good's icon,
// read from assets/sprites, inside a white bubble over its head.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/runner/Game.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frontend/Frontend.h"
#include "frontend/render/RgbaImage.h"
#include "game/estates/RealEstate.h"
#include "game/population/ActorManager.h"
#include "game/population/Customer.h"
#include "tests/frontend/ColourMatch.h"
#include "tests/frontend/GlTestWindow.h"
#include "tests/support/TempFolder.h"

namespace frontend::tests {
namespace {

constexpr glm::ivec2 kWindow{540, 960};
constexpr glm::vec3 kCustomerSpot{1.6f, 0.0f, -2.2f};  // beside the player, mid-screen

struct DemandCase {
  const char* name;
  const char* stall;  // a stall of the good, bought before the game starts when not owned
  float hue;          // of the good's main colour
};

void PrintTo(const DemandCase& c, std::ostream* out) {
  *out << c.name;
}

class DemandBubbleTest : public ::testing::TestWithParam<DemandCase> {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    app::Options options;
    options.scene = SourcePath("assets/scenes/game.json");
    options.dataDir = (temp_ / "data").string();
    // Juice stalls wait for a juice factory; this one is bought already.
    engine::Prefs(engine::PrefsSettings{.dataDir = options.dataDir})
        .SetInt(std::string("town1") + GetParam().stall, 1);
    game_ = std::make_unique<app::Game>(options, SourcePath("assets"), out_);
  }
  void TearDown() override {
    game_.reset();
    engine::Log::SetEcho(true);
  }

  // A customer from the scene's own template at the spot, asking the stall for its good.
  Customer* DemandAt(engine::World& world, const char* stall) {
    auto* manager = world.FindObjectOfType<ActorManager>(true);
    engine::SceneObject* stallObject = world.Find(std::string("#") + stall);
    if (!manager || !manager->customerTemplate || !stallObject) {
      ADD_FAILURE() << "the scene lacks its customer template or " << stall;
      return nullptr;
    }
    engine::SceneObject* copy =
        world.Instantiate(*manager->customerTemplate, kCustomerSpot, glm::quat(1, 0, 0, 0));
    auto* customer = copy ? copy->GetComponent<Customer>() : nullptr;
    if (!customer) {
      ADD_FAILURE() << "the customer template has no Customer";
      return nullptr;
    }
    customer->targetRealEstate = stallObject->GetComponent<RealEstate>();
    customer->DemandProduct();
    return customer;
  }

  // Runs the window for a few frames, the customer asking once the scene has started (stalls
  // know their goods from then); false on failure.
  bool Capture(const GlWindow& shared) {
    window_.size = kWindow;
    window_.hidden = true;
    window_.vsync = false;
    window_.samples = 0;
    window_.videoDriver = shared.driver();
    window_.assets = SourcePath("assets");
    window_.screenshot = (temp_ / "bubble.png").string();
    window_.seconds = 60.0;  // the frame script ends the run long before
    int frame = 0;
    window_.beforeFrame = [&](engine::World& world) {
      if (++frame == 3) customer_ = DemandAt(world, GetParam().stall);
      return frame < 6;
    };
    std::string error;
    auto session = OpenWindow(game_->world(), window_, error);
    if (!session) {
      ADD_FAILURE() << error;
      return false;
    }
    if (auto code = game_->Boot()) {
      ADD_FAILURE() << "boot failed with " << *code;
      return false;
    }
    if (int code = frontend::Run(*session); code != 0) {
      ADD_FAILURE() << "the run ended with " << code;
      return false;
    }
    session.reset();
    std::string readError;
    shot_ = ReadRgbaPng(window_.screenshot, readError);
    // Kept for eyes: build/<dir>/frontend-shots/DemandBubble<good>.png
    auto kept = std::filesystem::path(ORCHARD_TEST_BINARY_DIR) / "frontend-shots";
    std::error_code ec;
    std::filesystem::create_directories(kept, ec);
    std::filesystem::copy_file(window_.screenshot,
                               kept / (std::string("DemandBubble") + GetParam().name + ".png"),
                               std::filesystem::copy_options::overwrite_existing, ec);
    EXPECT_TRUE(readError.empty()) << readError;
    EXPECT_NE(customer_, nullptr) << "no customer was placed";
    return customer_ != nullptr && !shot_.empty();
  }

  // Where a point of a world-space element's rectangle lands in the shot (pixels from the top).
  glm::ivec2 OnScreen(const engine::SceneObject& element, glm::vec2 unitsFromCentre) const {
    const engine::SceneObject& canvas = *customer_->demandObj;
    engine::UIRect r = engine::ResolveRect(element).canvasRect();
    glm::vec2 canvasPoint = r.min + r.size * 0.5f + unitsFromCentre;
    glm::vec3 world(canvas.transform().localToWorldMatrix() * glm::vec4(canvasPoint, 0.0f, 1.0f));
    glm::vec3 screen = engine::Camera::Main(game_->world())->WorldToScreenPoint(world, kWindow);
    return {static_cast<int>(screen.x), kWindow.y - 1 - static_cast<int>(screen.y)};
  }

  engine::testing::TempFolder temp_;
  std::ostringstream out_;
  std::unique_ptr<app::Game> game_;
  WindowOptions window_;
  Customer* customer_ = nullptr;
  RgbaImage shot_;
};

TEST_P(DemandBubbleTest, TheIconIsAPictureOnTheBubbleNotTheBubbleItself) {
  ASSERT_FALSE(game_->Boot().has_value());
  game_->world().StepFrames(2);  // a stall the registry shows starts the frame after
  customer_ = DemandAt(game_->world(), GetParam().stall);
  ASSERT_NE(customer_, nullptr);
  const engine::SceneObject& bubble = *customer_->demandObj;
  const engine::Image* icon = customer_->demandRend.get();
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(bubble.activeInHierarchy());
  EXPECT_EQ(icon->transform().parent(), &bubble.transform()) << "the icon is the bubble's child";
  EXPECT_EQ(icon->sprite, GetParam().name);
  EXPECT_TRUE(
      std::filesystem::is_regular_file(SourcePath("assets/sprites/" + icon->sprite + ".png")))
      << "make icons draws " << icon->sprite;
  const auto* disc = bubble.GetComponent<engine::Image>();
  ASSERT_NE(disc, nullptr) << "the bubble has a picture of its own";
  EXPECT_GT(disc->color.a, 0.5f);
  engine::UIRect inner = engine::ResolveRect(icon->gameObject()).canvasRect();
  engine::UIRect outer = engine::ResolveRect(bubble).canvasRect();
  EXPECT_TRUE(outer.Contains(inner.min) && outer.Contains(inner.max()))
      << "the icon sits inside the bubble";
  EXPECT_LT(inner.size.x, outer.size.x) << "with a rim of bubble around it";
}

TEST_P(DemandBubbleTest, TheBubbleShowsTheIconOfTheGoodAskedFor) {
  GlWindow* shared = GlTestWindow::Get();
  if (!shared) GTEST_SKIP() << GlTestWindow::Reason();
  ASSERT_TRUE(Capture(*shared));
  ASSERT_TRUE(customer_->demandObj->activeInHierarchy()) << "the bubble is shown";
  const engine::SceneObject& icon = customer_->demandRend->gameObject();
  ASSERT_NE(&icon, customer_->demandObj.get()) << "the icon sits inside the bubble";
  ASSERT_EQ(customer_->demandRend->sprite, GetParam().name);

  // The icon (72 units across) shows the good's colour; a blank one has none of it.
  int samples = 0, ofHue = 0;
  for (float y = -32; y <= 32; y += 4) {
    for (float x = -32; x <= 32; x += 4) {
      glm::ivec2 p = OnScreen(icon, {x, y});
      ++samples;
      ofHue += OfHue(glm::u8vec3(shot_.At(p.x, p.y)), GetParam().hue);
    }
  }
  EXPECT_GT(ofHue * 5, samples) << ofHue << " of " << samples << " icon pixels have hue "
                                << GetParam().hue;

  // Between the icon and the disc's rim (50 units out) the bubble itself is white.
  const engine::SceneObject& bubble = *customer_->demandObj;
  for (glm::vec2 rim : {glm::vec2(0, 44), glm::vec2(-44, 0), glm::vec2(44, 0)}) {
    glm::ivec2 p = OnScreen(bubble, rim);
    glm::u8vec4 c = shot_.At(p.x, p.y);
    EXPECT_GT(std::min({c.r, c.g, c.b}), 200) << "bubble at " << rim.x << "," << rim.y << " is "
                                              << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

INSTANTIATE_TEST_SUITE_P(Goods, DemandBubbleTest,
                         ::testing::Values(DemandCase{"Apple", "appleStall0", 4.0f},
                                           DemandCase{"Juice", "juiceStall0", 47.0f}),
                         [](const ::testing::TestParamInfo<DemandCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace frontend::tests
