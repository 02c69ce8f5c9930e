/*
 * Runs the game in a window: each pass of the loop pumps events, steps the world by the real time
 * elapsed, draws if the window has pixels, then checks the time limit and paces itself. Open must
 * succeed before Run, since the loop uses the window and renderer without testing them. While
 * attached, the world holds a capture callback with a raw pointer to the renderer, so the
 * destructor detaches before the members go.
 */
#include "frontend/WindowedSession.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Screen.h"
#include "frontend/audio/ClipCatalog.h"
#include "frontend/audio/MixerBackend.h"

namespace frontend {

namespace {
double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Multisampling costs a software rasteriser a third of its frame rate.
bool SoftwareRenderer() {
  // Needs a current OpenGL context, so Open calls this only after the window exists. A missing
  // name counts as hardware.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string renderer = name ? name : "";
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "swrast"}) {
    if (renderer.find(soft) != std::string::npos) return true;
  }
  return false;
}
}  // namespace

WindowedSession::WindowedSession(engine::World& world, const WindowOptions& options)
    : world_(world), options_(options), input_(world) {}

WindowedSession::~WindowedSession() {
  DetachFromWorld();
}

bool WindowedSession::Open(std::string& error) {
  WindowSettings settings;
  settings.size = options_.size;
  settings.hidden = options_.hidden;
  settings.vsync = options_.vsync;
  settings.videoDriver = options_.videoDriver;
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
  window_ = GlWindow::Open(settings, error);
  if (!window_) return false;
  RendererSettings render;
  // A setting of -1 gives 0 samples on llvmpipe and 4 on a GPU; 0 or more is taken as given.
  render.samples = options_.samples >= 0 ? options_.samples : (SoftwareRenderer() ? 0 : 4);
  if (!options_.assets.empty()) {
    render.fontFile = options_.assets / "fonts" / "DejaVuSans-Bold.ttf";
    render.spritesFolder = options_.assets / "sprites";
  }
  renderer_ = std::make_unique<Renderer>(render);
  if (!renderer_->Init()) {
    error = "the renderer cannot start (see the log)";
    return false;
  }
  console_ = DebugConsole::Create(*window_, options_.assets.empty()
                                                ? std::filesystem::path()
                                                : options_.assets / "fonts" / "DejaVuSans.ttf");
  // Comes after the steps that can make Open fail, so a failed Open leaves the world's sound and
  // capture alone.
  AttachToWorld();
  engine::Log::Info("Window: " + std::to_string(window_->drawableSize().x) + " x " +
                    std::to_string(window_->drawableSize().y) + " pixels, video driver " +
                    window_->driver() + (window_->gles() ? ", OpenGL ES" : ", OpenGL core"));
  return true;
}

void WindowedSession::AttachToWorld() {
  auto& library = world_.GetOrEmplace<engine::AudioLibrary>();
  RegisterPlaceholderClips(
      library, GameClipNamesWithScenes(options_.assets.empty() ? std::filesystem::path()
                                                               : options_.assets / "scenes"));
  world_.GetOrEmplace<engine::AudioOutput>().SetBackend(MixerBackend::Open());
  Renderer* renderer = renderer_.get();
  engine::ScreenCapture::Of(world_).SetProvider(
      [renderer]() -> std::optional<engine::RgbImage> { return renderer->ReadFrame(); });
  world_.GetOrEmplace<engine::Screen>().SetSize(glm::vec2(window_->drawableSize()));
  attached_ = true;
}

void WindowedSession::DetachFromWorld() {
  if (!attached_) return;
  attached_ = false;
  // The world may outlive the window: give it back its headless sound and capture.
  world_.GetOrEmplace<engine::AudioOutput>().SetBackend(
      std::make_unique<engine::HeadlessAudioBackend>());
  engine::ScreenCapture::Of(world_).SetProvider({});
}

bool WindowedSession::PumpEvents() {
  InputActions actions;
  glm::vec2 scale = window_->pixelScale();
  glm::vec2 screen(window_->drawableSize());
  double now = Seconds(std::chrono::steady_clock::now() - clockStart_);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The console sees the event first, so the focus passed to the input router already reflects
    // it.
    if (console_) console_->ProcessEvent(e);
    InputFocus focus = console_ ? console_->focus() : InputFocus{};
    input_.Handle(e, scale, screen, focus, now, actions);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) actions.quit = true;
    if (e.type == SDL_APP_TERMINATING) actions.quit = true;
  }
  input_.BeforeFrame(now, actions);
  if (actions.toggleConsole && console_) console_->Toggle();
  // Coming after the toggle, a request from the game leaves the console open even if the toggle
  // has just closed it.
  if (options_.consoleRequested && options_.consoleRequested() && console_) {
    console_->SetOpen(true);
  }
  return !actions.quit;
}

void WindowedSession::DrawFrame() {
  glm::ivec2 drawable = window_->drawableSize();
  const engine::Camera* camera = engine::Camera::Main(world_);
  // With a scale of 0.5 a 1080 x 1920 drawable is rendered at 540 x 960 and presented at full
  // size; a scale of 0.1 is raised to 0.25. The floor of 1 pixel below guards tiny windows: 3 x
  // 0.25 truncates to 0.
  const float scale = camera ? std::clamp(camera->renderScale, 0.25f, 1.0f) : 1.0f;
  renderer_->Render(world_, glm::max(glm::ivec2(glm::vec2(drawable) * scale), glm::ivec2(1)),
                    drawable);
  renderer_->Present(drawable);
  if (console_) console_->Draw(drawable, renderer_->stats(), framesPerSecond_);
  window_->Swap();
}

void WindowedSession::PaceFrame(std::chrono::steady_clock::time_point frameStart,
                                bool swapped) const {
  // Without vsync from the driver (or while minimised, with nothing to swap), a window the user
  // watches is held to 60 frames a second; runs that asked for no vsync (tests, captures) go as
  // fast as they can.
  if (!options_.vsync || (swapped && window_->vsync())) return;
  // A frame that took 5 ms leaves 11.667 ms, cut to a delay of 11 ms; 1 ms or less is not slept.
  auto next = frameStart + std::chrono::microseconds(16667);
  auto left = next - std::chrono::steady_clock::now();
  if (left > std::chrono::milliseconds(1)) {
    SDL_Delay(
        static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
  }
}

bool WindowedSession::TimeIsUp() const {
  if (!options_.seconds && options_.screenshot.empty()) return false;
  // A screenshot without seconds gets limit 0 and is taken after the first frame.
  double limit = options_.seconds.value_or(0.0);
  // The small margin absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0 and must
  // still count as one second.
  return world_.time().unscaledTime() - startTime_ + 1e-9 >= limit;
}

int WindowedSession::Finish() {
  if (options_.screenshot.empty()) return 0;
  if (!engine::WritePng(renderer_->ReadFrame(), options_.screenshot)) return 1;
  engine::Log::Info("Screenshot written to " + options_.screenshot);
  return 0;
}

int WindowedSession::Run() {
  clockStart_ = std::chrono::steady_clock::now();
  startTime_ = world_.time().unscaledTime();
  auto last = clockStart_;
  while (PumpEvents()) {
    // Stopping here skips the step and the drawing, so a screenshot shows the last frame drawn.
    if (options_.beforeFrame && !options_.beforeFrame(world_)) return Finish();
    auto now = std::chrono::steady_clock::now();
    double delta = Seconds(now - last);
    last = now;
    // Moves a tenth of the way to the latest rate, which smooths the figure: from 0 at a steady 60
    // it reads 6, then 11.4. The test avoids dividing by zero.
    if (delta > 0) framesPerSecond_ += (1.0 / delta - framesPerSecond_) * 0.1;
    glm::ivec2 drawable = window_->drawableSize();
    bool visible = drawable.x > 0 && drawable.y > 0;  // minimised windows have no pixels
    // Set before the step so that the world sees the size DrawFrame will use; a minimised window
    // keeps the last size while the world goes on.
    if (visible) world_.GetOrEmplace<engine::Screen>().SetSize(glm::vec2(drawable));
    world_.Step(delta);
    if (visible) DrawFrame();
    if (TimeIsUp()) return Finish();
    PaceFrame(now, visible);
  }
  // Closing the window ends the run without a screenshot.
  return 0;
}

}  // namespace frontend
