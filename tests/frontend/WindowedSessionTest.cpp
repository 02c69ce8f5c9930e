// The windowed frame loop for real (hidden window, software OpenGL): screenshots, focus,
// keys, mouse and the console, driven by SDL events pushed between frames.
#include <gtest/gtest.h>

#include <stb_image.h>
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <functional>
#include <vector>

#include "GlTestWindow.h"
#include "TestTown.h"
#include "engine/render/BackAction.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "frontend/Frontend.h"
#include "frontend/WindowedSession.h"

namespace frontend::tests {
namespace {

// A quarter of the 1080 x 1920 reference resolution, so one canvas unit is 0.25 pixels.
constexpr glm::ivec2 kWindow{270, 480};

// Keeps every call in order, so a repeated pause or resume shows up as an extra entry.
class PauseProbe : public engine::Component {
 public:
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// Puts the event in SDL's queue, where the session finds it once the frame goes on. A script
// therefore pushes in one frame and checks the effect in the next. Only the scancode identifies
// the key; the keycode stays zero.
void PushKey(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  SDL_PushEvent(&e);
}

void PushWindow(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  SDL_PushEvent(&e);
}

// SDL_Event is a union, so only the member that belongs to the type may be filled: motion carries
// a mask of held buttons, a press or release a single button. Coordinates are window points from
// the top left.
void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  SDL_PushEvent(&e);
}

// Each test opens its own hidden window on a fresh world, either through RunFrames() with a script
// or through RunWindowed() for a timed run with a screenshot.
class WindowedSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlWindow* shared = GlTestWindow::Get();
    if (!shared) GTEST_SKIP() << GlTestWindow::Reason();
    options_.size = kWindow;
    options_.hidden = true;
    options_.vsync = false;
    options_.samples = 0;
    // Uses the video driver that already worked for the shared test window.
    options_.videoDriver = shared->driver();
    options_.assets = SourcePath("assets");
  }

  // Runs frames, calling `script(frame)` before each; it returns false to stop.
  int RunFrames(std::function<bool(int)> script) {
    // Incremented before the script sees it, so scripts count frames from 1.
    int frame = 0;
    options_.beforeFrame = [&](engine::World&) { return script(++frame); };
    std::string error;
    auto session = OpenWindow(world_, options_, error);
    if (!session) {
      ADD_FAILURE() << error;
      return -1;
    }
    // Lends the session to scripts that need it while the loop runs, and is cleared before the
    // local owner destroys the session on return.
    session_ = session.get();
    int code = frontend::Run(*session);
    session_ = nullptr;
    return code;
  }

  // The stick's own area is only 10 units, or 2.5 pixels, wide and centred at window point (135,
  // 384). The presses in these tests land outside it, so they rely on the stick taking presses
  // from the free screen.
  engine::Joystick& AddJoystick() {
    auto& hud = world_.CreateObject("Hud");
    hud.AddComponent<engine::Canvas>();
    auto& area = world_.CreateObject("StickArea", &hud.transform());
    auto& rect = area.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.2f};
    rect.sizeDelta = {10, 10};
    return area.AddComponent<engine::Joystick>();
  }

  engine::World world_;
  WindowOptions options_;
  WindowedSession* session_ = nullptr;
};

TEST_F(WindowedSessionTest, ScreenshotAfterSecondsIsAPngOfTheWindow) {
  TestTown town(world_);
  engine::testing::TempFolder temp;
  std::filesystem::path file = temp / "shot-test.png";
  options_.seconds = 0.25;
  options_.screenshot = file.string();
  ASSERT_EQ(RunWindowed(world_, options_), 0);
  EXPECT_GE(world_.time().unscaledTime(), 0.25);

  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(pixels, nullptr) << "not a readable PNG";
  EXPECT_EQ(w, kWindow.x);
  EXPECT_EQ(h, kWindow.y);
  bool varied = false;
  // Compares the red byte of each later pixel with that of the first, three bytes at a time as
  // requested from the loader. One difference proves that the frame is not a single flat colour.
  for (int i = 3; i < w * h * 3 && !varied; i += 3)
    varied = pixels[i] != pixels[0];
  stbi_image_free(pixels);
  EXPECT_TRUE(varied);
  std::filesystem::remove(file);
}

TEST_F(WindowedSessionTest, ALowerRenderScaleDrawsASmallerFrameWithTheWholeUi) {
  TestTown town(world_);
  // The town must be built first, since it supplies the main camera.
  engine::Camera::Main(world_)->renderScale = 0.5f;
  auto& hud = world_.CreateObject("Hud");
  hud.AddComponent<engine::Canvas>();
  auto& corner = world_.CreateObject("Corner", &hud.transform());
  auto& rect = corner.AddComponent<engine::RectTransform>();
  // Anchors and pivot share the top-right corner, so the square grows inwards from it.
  rect.anchorMin = rect.anchorMax = rect.pivot = {1.0f, 1.0f};
  rect.sizeDelta = {160, 160};  // canvas units: 40 window pixels at this size
  corner.AddComponent<engine::Image>().color = {1, 0, 0, 1};
  engine::testing::TempFolder temp;
  std::filesystem::path file = temp / "scaled.png";
  options_.seconds = 0.1;
  options_.screenshot = file.string();
  ASSERT_EQ(RunWindowed(world_, options_), 0);

  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, kWindow.x / 2);
  EXPECT_EQ(h, kWindow.y / 2);
  // The corner square still sits in the frame's top right corner, at half its window size.
  auto red = [&](int x, int y) {
    const stbi_uc* p = pixels + (y * w + x) * 3;
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
  };
  // The square's 40 window pixels become 20 in the 135 x 240 frame. Probes 5 and 18 pixels in from
  // the corner hit it, the one at 25 misses. Row 0 is the top of the image.
  EXPECT_TRUE(red(w - 5, 5));
  EXPECT_TRUE(red(w - 18, 18));
  EXPECT_FALSE(red(w - 25, 25));
  stbi_image_free(pixels);
}

TEST_F(WindowedSessionTest, ScreenshotIntoMissingFolderIsBadInput) {
  options_.screenshot = "/nonexistent-folder-for-orchard/shot.png";
  ::testing::internal::CaptureStderr();
  // Exit code 2 stands for bad input, as opposed to 0 for a completed run.
  EXPECT_EQ(RunWindowed(world_, options_), 2);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("does not exist"), std::string::npos);
}

TEST_F(WindowedSessionTest, FocusLossPausesAndLetsGoOfTheStickAndFocusGainResumes) {
  auto& probe = world_.CreateObject("Probe").AddComponent<PauseProbe>();
  engine::Joystick& stick = AddJoystick();
  std::vector<bool> paused;
  // Each flag starts as the opposite of what is expected, so a script that stops early fails the
  // test.
  bool heldBefore = false, heldAfter = true, retaken = false;
  RunFrames([&](int frame) {
    if (frame == 1) PushMouse(SDL_MOUSEBUTTONDOWN, 100, 300), PushKey(SDL_SCANCODE_A, true);
    if (frame == 2) heldBefore = stick.held(), PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    if (frame == 3) {
      paused.push_back(world_.applicationPaused());
      // Covers both inputs: held() for the mouse press, Direction() for the A key, whose release
      // is never sent.
      heldAfter = stick.held() || stick.Direction() != glm::vec2(0.0f);
      PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
      PushMouse(SDL_MOUSEBUTTONDOWN, 150, 300);  // the button-up was lost while away
    }
    if (frame == 4) paused.push_back(world_.applicationPaused()), retaken = stick.held();
    return frame < 4;
  });
  // The world's state, sampled by the script, and the calls the component received must tell the
  // same story: one pause, one resume.
  EXPECT_EQ(paused, (std::vector<bool>{true, false}));
  EXPECT_EQ(probe.calls, (std::vector<bool>{true, false}));
  EXPECT_TRUE(heldBefore);
  EXPECT_FALSE(heldAfter) << "nothing stays pressed, no key keeps steering";
  EXPECT_TRUE(retaken);
}

TEST_F(WindowedSessionTest, KeysDriveTheJoystickAndEscapeRaisesBack) {
  engine::Joystick& stick = AddJoystick();
  int backs = 0;
  engine::BackAction::Of(world_).onBack.AddListener([&] { ++backs; });
  // Starting values that differ from the expected ones, so an unrun script cannot pass.
  glm::vec2 diagonal{0}, released{1};
  RunFrames([&](int frame) {
    if (frame == 1) PushKey(SDL_SCANCODE_W, true), PushKey(SDL_SCANCODE_RIGHT, true);
    if (frame == 2) {
      diagonal = stick.Direction();
      PushKey(SDL_SCANCODE_W, false), PushKey(SDL_SCANCODE_RIGHT, false);
    }
    if (frame == 3) released = stick.Direction(), PushKey(SDL_SCANCODE_ESCAPE, true);
    // Escape is pushed in frame 3; the run goes on past it so that the key is handled before the
    // loop ends.
    return frame < 5;
  });
  // Up and right together would be (1, 1); scaled to length 1, each part is 0.7071.
  EXPECT_NEAR(diagonal.x, 0.7071f, 1e-3f);
  EXPECT_NEAR(diagonal.y, 0.7071f, 1e-3f);
  EXPECT_EQ(released, glm::vec2(0.0f));
  EXPECT_EQ(backs, 1);
}

TEST_F(WindowedSessionTest, DragOnFreeScreenSteersAndClickReachesButton) {
  engine::Joystick& stick = AddJoystick();
  // The button goes on the stick's own canvas, so both compete for the same presses.
  auto& hud = *stick.gameObject().transform().parent();
  auto& buttonObject = world_.CreateObject("Button", &hud);
  auto& rect = buttonObject.AddComponent<engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = {0.5f, 0.9f};
  rect.sizeDelta = {300, 150};
  buttonObject.AddComponent<engine::Image>();
  auto& button = buttonObject.AddComponent<engine::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });

  glm::vec2 dragged{0};
  bool heldWhileDragging = false, heldAfter = true;
  RunFrames([&](int frame) {
    // Press and 50-point move arrive together. The move is purely horizontal, so the direction
    // must have no vertical part.
    if (frame == 1) PushMouse(SDL_MOUSEBUTTONDOWN, 135, 350), PushMouse(SDL_MOUSEMOTION, 185, 350);
    if (frame == 2) {
      dragged = stick.Direction(), heldWhileDragging = stick.held();
      PushMouse(SDL_MOUSEBUTTONUP, 185, 350);
    }
    if (frame == 3) {
      heldAfter = stick.held();
      // The button's centre: 90% up a 480-point window is 48 points from the top.
      PushMouse(SDL_MOUSEBUTTONDOWN, 135, 48), PushMouse(SDL_MOUSEBUTTONUP, 135, 48);
    }
    return frame < 5;
  });
  EXPECT_TRUE(heldWhileDragging);
  EXPECT_GT(dragged.x, 0.2f);
  EXPECT_NEAR(dragged.y, 0.0f, 1e-4f);
  EXPECT_FALSE(heldAfter);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(stick.Direction(), glm::vec2(0.0f)) << "a press on a button must not steer";
}

TEST_F(WindowedSessionTest, ConsoleKeyTogglesTheConsole) {
  std::vector<bool> open;
  RunFrames([&](int frame) {
    DebugConsole* console = session_->console();
    // Without a console the run stops before anything is recorded, and the empty list is reported
    // below.
    if (!console) return false;
    // Recorded before the key is pushed, so a toggle shows one frame later: the grave key in frame
    // 1 opens it from frame 2, F1 in frame 3 closes it from frame 4.
    open.push_back(console->open());
    if (frame == 1 || frame == 3) PushKey(frame == 1 ? SDL_SCANCODE_GRAVE : SDL_SCANCODE_F1, true);
    return frame < 5;
  });
  ASSERT_FALSE(open.empty()) << "no console on this context";
  EXPECT_EQ(open, (std::vector<bool>{false, true, true, false, false}));
}

}  // namespace
}  // namespace frontend::tests
