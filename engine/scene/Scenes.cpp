/*
 * Turns a list of scene file names into live scenes, either at once, at the end of a frame, or
 * spread over several frames. The routes share the steps read, parse, build and Replace, and only
 * Replace unloads the old scene, so a failure in an earlier step leaves it standing. FrameEnd runs
 * the pending deferred load first, then moves each unfinished asynchronous load on by one stage.
 * Such a load carries its text, document and build between frames in its SceneLoadOperation, which
 * the caller and async_ share.
 */
#include "engine/scene/Scenes.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Whether `inner` (normalised) lies inside `folder` (normalised), component by component.
bool Contains(const std::filesystem::path& folder, const std::filesystem::path& inner) {
  auto f = folder.begin();
  auto i = inner.begin();
  // With folder /a/b, the path /a/bc fails where "b" meets "bc", although its text starts with the
  // folder's; /a/b/c uses up the folder's parts and passes.
  for (; f != folder.end(); ++f, ++i) {
    if (f->empty()) continue;  // a trailing separator
    if (i == inner.end() || *f != *i) return false;
  }
  return true;
}

// Why a build-list entry may not be used, or empty: an entry names a file inside the list's own
// folder, so neither an absolute path, nor "..", nor a link may lead out of it.
std::string RefusalOf(const std::filesystem::path& folder, const std::string& entry) {
  namespace fs = std::filesystem;
  if (entry.empty()) return "expected a file name";
  // A JSON string may hold a NUL, but system calls end a path there, so the name checked and the
  // name opened would differ.
  if (entry.find('\0') != std::string::npos) return "a file name with a NUL character";
  const fs::path relative(entry);
  // Joining a rooted path to a folder drops the folder. has_root_path also catches Windows forms
  // such as "C:x", which are not absolute.
  if (relative.is_absolute() || relative.has_root_path()) {
    return "'" + entry + "' is an absolute path; entries name files in the build list's folder";
  }
  // Refused even where it would stay inside, as in "a/../b.json".
  for (const auto& part : relative) {
    if (part == "..") return "'" + entry + "' uses '..' to leave the build list's folder";
  }
  std::error_code ec;
  // weakly_canonical resolves links in the part of the path that exists, so an entry whose file is
  // missing can still be checked. Both sides go through it, or the comparison by component would
  // not hold.
  const fs::path base = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
  const fs::path target = ec ? fs::path() : fs::weakly_canonical(base / relative, ec);
  if (ec || !Contains(base, target)) {
    return "'" + entry + "' leads outside the build list's folder (through a link)";
  }
  return {};
}

}  // namespace

bool Scenes::LoadBuildList(const std::string& path, SceneError& error) {
  std::string text;
  Json doc;
  if (!SceneLoader::ReadFile(path, text, error) || !SceneLoader::Parse(text, path, doc, error)) {
    return false;
  }
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    error = SceneError{path, "scenes", 0, 0, "expected an array of scene file names"};
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "scenes") {
      error = SceneError{path, it.key(), 0, 0, "unknown key '" + it.key() + "'"};
      return false;
    }
  }
  const std::filesystem::path dir = std::filesystem::path(path).parent_path();
  std::vector<std::string> files;
  for (std::size_t i = 0; i < doc["scenes"].size(); ++i) {
    const Json& e = doc["scenes"][i];
    const std::string where = "scenes[" + std::to_string(i) + "]";
    if (!e.is_string()) {
      error = SceneError{path, where, 0, 0, "expected a file name"};
      return false;
    }
    if (std::string why = RefusalOf(dir, e.get<std::string>()); !why.empty()) {
      error = SceneError{path, where, 0, 0, why};
      return false;
    }
    files.push_back((dir / e.get<std::string>()).string());
  }
  // Swapped in only after each entry has passed; a bad list leaves the previous one in force. An
  // entry's position becomes its build index.
  files_ = std::move(files);
  return true;
}

// The new build is marked kept while the old scene unloads, then becomes an ordinary scene.
void Scenes::Replace(SceneBuild& build, int index, const std::string& path) {
  // Must come before the unload, which would otherwise take the new objects along with the old.
  for (auto& r : build.roots)
    world_.DontDestroyOnLoad(*r);
  if (build.templates) world_.DontDestroyOnLoad(*build.templates);
  world_.UnloadSceneObjects();
  // This also lifts the mark Advance put on a held build; left on, these objects would outlive the
  // next scene change.
  for (auto& r : build.roots)
    world_.KeepOnLoad(*r, false);
  if (build.templates) world_.KeepOnLoad(*build.templates, false);
  active_ = index;
  activePath_ = path;
  failure_.reset();
  SceneLoader::Activate(world_, build);
}

bool Scenes::LoadFileNow(const std::string& path, SceneError& error) {
  std::string text;
  Json doc;
  SceneBuild build;
  if (!SceneLoader::ReadFile(path, text, error) || !SceneLoader::Parse(text, path, doc, error) ||
      !SceneLoader::Build(world_, doc, path, build, error)) {
    return false;
  }
  // A scene loaded by path has no build index, hence -1; LoadNow sets the real one once this
  // returns.
  Replace(build, -1, path);
  return true;
}

bool Scenes::LoadNow(int index, SceneError& error) {
  if (index < 0 || index >= sceneCount()) {
    error =
        SceneError{"build list", "", 0, 0, "no scene with build index " + std::to_string(index)};
    return false;
  }
  if (!LoadFileNow(files_[static_cast<std::size_t>(index)], error)) return false;
  active_ = index;
  return true;
}

void Scenes::Load(int index) {
  // A later call in the same frame overwrites this one. The index is not checked here: one past
  // the end fails in LoadNow at the end of the frame.
  pendingLoad_ = index;
}

std::shared_ptr<SceneLoadOperation> Scenes::LoadAsync(int index) {
  // No file is touched yet; the first stage runs in the next FrameEnd that starts. async_ holds
  // the operation too, so the load goes on if the caller drops its pointer.
  auto op = std::make_shared<SceneLoadOperation>();
  op->index_ = index;
  async_.push_back(op);
  return op;
}

// One stage per frame: read, parse, build (held at 0.9), activate.
void Scenes::Advance(SceneLoadOperation& op) {
  // An index outside the list gives an empty name, which stage 0 turns into a failure.
  const std::string file = op.index_ >= 0 && op.index_ < sceneCount()
                               ? files_[static_cast<std::size_t>(op.index_)]
                               : std::string();
  auto fail = [&](const SceneError& e) {
    op.failed_ = op.done_ = true;
    op.error_ = e;
    failure_ = e;
    Log::Error("scene load failed: " + e.ToString());
  };
  switch (op.stage_) {
    case 0:
      if (file.empty()) {
        return fail(SceneError{"build list", "", 0, 0,
                               "no scene with build index " + std::to_string(op.index_)});
      }
      if (!SceneLoader::ReadFile(file, op.text_, op.error_)) return fail(op.error_);
      op.progress_ = 0.3f;
      break;
    case 1:
      if (!SceneLoader::Parse(op.text_, file, op.doc_, op.error_)) return fail(op.error_);
      op.text_.clear();
      op.progress_ = 0.6f;
      break;
    case 2:
      if (!SceneLoader::Build(world_, op.doc_, file, op.build_, op.error_)) return fail(op.error_);
      // Held builds must survive other loads until they are activated.
      for (auto& r : op.build_.roots)
        world_.DontDestroyOnLoad(*r);
      if (op.build_.templates) world_.DontDestroyOnLoad(*op.build_.templates);
      op.progress_ = 0.9f;
      break;
    default:
      // Returns without moving the stage on, so each later frame asks again. With activation
      // allowed throughout, progress after successive FrameEnd calls reads 0.3, 0.6, 0.9 and 1.0.
      if (!op.allowSceneActivation) return;
      Replace(op.build_, op.index_, file);
      op.progress_ = 1.0f;
      op.done_ = true;
      return;
  }
  ++op.stage_;
}

void Scenes::FrameEnd() {
  if (pendingLoad_ >= 0) {
    int index = pendingLoad_;
    // Cleared before the load, so that a Load called while the scene activates is kept for the
    // next frame.
    pendingLoad_ = -1;
    SceneError error;
    if (!LoadNow(index, error)) {
      failure_ = error;
      Log::Error("scene load failed: " + error.ToString());
    }
  }
  // Walks a copy, because a LoadAsync called during activation would grow async_ and invalidate
  // its iterators; such a load starts next frame.
  auto ops = async_;
  for (auto& op : ops) {
    if (!op->done_) Advance(*op);
  }
  std::erase_if(async_, [](const auto& op) { return op->done_; });
}

}  // namespace engine
