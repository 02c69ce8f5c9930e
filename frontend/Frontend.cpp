/*
 * Opens a windowed session, runs it and closes it, turning a bad screenshot folder or a failed
 * opening into a message on stderr and an exit code.
 */
#include "frontend/Frontend.h"

#include <iostream>

#include "frontend/WindowedSession.h"

namespace frontend {

namespace {
// A screenshot into a folder that does not exist is a bad argument, found before the run.
bool ScreenshotFolderExists(const std::string& path) {
  // A bare name such as shot.png has an empty parent and means the current folder. With the error
  // code, a failing lookup gives false instead of throwing.
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  return folder.empty() || std::filesystem::is_directory(folder, ec);
}
}  // namespace

void SessionDeleter::operator()(WindowedSession* session) const {
  delete session;
}

Session OpenWindow(engine::World& world, const WindowOptions& options, std::string& error) {
  Session session(new WindowedSession(world, options));
  // Returning null destroys the half-open session, whose destructor detaches only if it was
  // attached.
  if (!session->Open(error)) return nullptr;
  return session;
}

int Run(WindowedSession& session) {
  return session.Run();
}

int RunWindowed(engine::World& world, const WindowOptions& options) {
  if (!options.screenshot.empty() && !ScreenshotFolderExists(options.screenshot)) {
    std::cerr << "orchard: --screenshot: the folder of '" << options.screenshot
              << "' does not exist\n";
    return 2;
  }
  std::string error;
  Session session = OpenWindow(world, options, error);
  if (!session) {
    std::cerr << "orchard: " << error << '\n';
    return 1;
  }
  return Run(*session);
}

}  // namespace frontend
