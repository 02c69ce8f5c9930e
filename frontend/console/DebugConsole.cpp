/*
 * Shows recent log lines and frame figures in a Dear ImGui window. Create sets up the ImGui
 * context and then its SDL2 and OpenGL back ends; the destructor takes them down in reverse. While
 * open_ is set, ProcessEvent feeds input to ImGui and Draw builds and renders one ImGui frame over
 * the default framebuffer. While it is clear, events, focus and drawing are all skipped.
 */
#include "frontend/console/DebugConsole.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace frontend {

namespace {

ImVec4 ColourOf(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Warning:
      return {1.0f, 0.82f, 0.35f, 1.0f};
    case engine::LogLevel::Error:
      return {1.0f, 0.45f, 0.42f, 1.0f};
    default:
      return {0.86f, 0.88f, 0.9f, 1.0f};
  }
}

}  // namespace

std::unique_ptr<DebugConsole> DebugConsole::Create(GlWindow& window,
                                                   const std::filesystem::path& font) {
  std::unique_ptr<DebugConsole> console(new DebugConsole());
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 6.0f;
  // The SDL back end keeps the window handle, so the window must outlive the console.
  console->sdlStarted_ = ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.context());
  console->glStarted_ =
      console->sdlStarted_ &&
      ImGui_ImplOpenGL3_Init(window.gles() ? "#version 300 es" : "#version 330 core");
  if (!console->glStarted_) {
    engine::Log::Warning("Console: Dear ImGui cannot start on this OpenGL context; no console");
    // Returning here destroys the console, whose destructor shuts down only the back ends that did
    // start and then the context.
    return nullptr;
  }
  std::error_code ec;
  if (!font.empty() && std::filesystem::is_regular_file(font, ec)) {
    // Glyphs are rasterised at the display's pixel density and scaled back for layout: at a scale
    // of 2 the font is loaded at 30 pixels and drawn at 15 units. Without a usable font file,
    // ImGui's built-in font stays at scale 1.
    float size = 15.0f * window.pixelScale().y;
    if (io.Fonts->AddFontFromFileTTF(font.string().c_str(), size)) {
      io.FontGlobalScale = 1.0f / window.pixelScale().y;
    }
  }
  return console;
}

DebugConsole::~DebugConsole() {
  if (glStarted_) ImGui_ImplOpenGL3_Shutdown();
  if (sdlStarted_) ImGui_ImplSDL2_Shutdown();
  // The back ends keep their data in the context, so it goes last.
  ImGui::DestroyContext();
}

void DebugConsole::ProcessEvent(const SDL_Event& e) {
  if (open_) ImGui_ImplSDL2_ProcessEvent(&e);
}

InputFocus DebugConsole::focus() const {
  if (!open_) return {};
  const ImGuiIO& io = ImGui::GetIO();
  // ImGui updates these flags in NewFrame, so they describe the most recently drawn frame.
  return {io.WantCaptureMouse, io.WantTextInput};
}

void DebugConsole::Draw(glm::ivec2 drawableSize, const FrameStats& stats, double framesPerSecond) {
  if (!open_) return;
  // Both back ends must begin their frame before ImGui::NewFrame, which uses the display size and
  // input they supply.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  DrawWindow(stats, framesPerSecond);
  ImGui::Render();
  // Earlier passes may have left another framebuffer or viewport bound.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableSize.x, drawableSize.y);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugConsole::DrawWindow(const FrameStats& stats, double framesPerSecond) {
  const ImGuiIO& io = ImGui::GetIO();
  // Applied each time the window appears, so one that was moved or resized returns to this place
  // when reopened.
  ImGui::SetNextWindowPos({8, 8}, ImGuiCond_Appearing);
  ImGui::SetNextWindowSize({io.DisplaySize.x - 16, io.DisplaySize.y * 0.45f}, ImGuiCond_Appearing);
  ImGui::SetNextWindowBgAlpha(0.88f);
  // The window's close button clears open_ directly. End is required even when Begin returns
  // false.
  if (!ImGui::Begin("Console", &open_, ImGuiWindowFlags_NoCollapse)) {
    ImGui::End();
    return;
  }
  ImGui::Text("%.0f fps  |  %zu meshes  %zu shadows  %zu particles  %zu UI quads", framesPerSecond,
              stats.meshInstances, stats.blobs, stats.particles, stats.uiQuads);
  if (ImGui::Button("Clear")) engine::Log::ClearRecent();
  ImGui::SameLine();
  ImGui::Checkbox("Follow", &autoScroll_);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(-1);
  ImGui::InputTextWithHint("##filter", "filter", filter_, sizeof filter_);
  ImGui::Separator();
  ImGui::BeginChild("lines", {0, 0}, false, ImGuiWindowFlags_HorizontalScrollbar);
  if (!engine::Log::Enabled()) {
    ImGui::TextDisabled("Log output is switched off in this build.");
  }
  for (const engine::LogLine& line : engine::Log::Recent(500)) {
    // A plain, case-sensitive substring test; an empty filter lets every line through.
    if (filter_[0] && line.text.find(filter_) == std::string::npos) continue;
    ImGui::PushStyleColor(ImGuiCol_Text, ColourOf(line.level));
    ImGui::TextUnformatted(line.text.c_str());
    ImGui::PopStyleColor();
  }
  // Follows new lines only while the view is within 4 units of the bottom, so scrolling up to read
  // is not interrupted.
  if (autoScroll_ && ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 4) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
  ImGui::End();
}

}  // namespace frontend
