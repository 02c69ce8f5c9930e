#pragma once
// The system share sheet: the game hands it a subject, a text, a link and optionally a file, and
// hears back on the main thread, a frame later, how the share ended and which app took it.
// Stand-in: nothing leaves the machine; every share and its answer go to the "share" journal
// (with the attached file's size, so a test sees that the picture was really written), and the
// answer is whatever the run set (by default "Shared" to the "stand-in" app).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/core/Services.h"

namespace sdk::share {

enum class ShareResult { Unknown, Shared, NotShared };
const char* ToString(ShareResult result);

struct ShareRequest {
  std::string subject;
  std::string text;
  std::string link;
  std::filesystem::path file;  // empty: nothing attached
};

class ShareSheet : public engine::WorldSystem {
 public:
  using Callback = std::function<void(ShareResult result, const std::string& app)>;

  explicit ShareSheet(engine::World& world);
  static ShareSheet& Of(engine::World& world) { return world.GetOrEmplace<ShareSheet>(); }

  // What the sheet answers to the shares that follow.
  void SetAnswer(ShareResult result, std::string app);

  // `done` is called on the main thread at the start of the next frame (may be empty).
  void Share(ShareRequest request, Callback done);

  const std::vector<ShareRequest>& shares() const { return shares_; }

 private:
  Services& services_;
  std::shared_ptr<Journal> journal_;
  ShareResult result_ = ShareResult::Shared;
  std::string app_ = "stand-in";
  std::vector<ShareRequest> shares_;
};

}  // namespace sdk::share
