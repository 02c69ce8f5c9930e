/*
 * Answers share requests with a preset result. Share journals the request, keeps it in shares_ and
 * queues the answer through Services, whose callback journals the outcome before telling the game.
 */
#include "sdk/share/ShareSheet.h"

#include <system_error>
#include <utility>

namespace sdk::share {

const char* ToString(ShareResult result) {
  switch (result) {
    case ShareResult::Shared:
      return "Shared";
    case ShareResult::NotShared:
      return "NotShared";
    case ShareResult::Unknown:
      break;
  }
  return "Unknown";
}

ShareSheet::ShareSheet(engine::World& world)
    : services_(Services::Of(world)), journal_(services_.SharedJournal("share")) {}

void ShareSheet::SetAnswer(ShareResult result, std::string app) {
  result_ = result;
  app_ = std::move(app);
}

void ShareSheet::Share(ShareRequest request, Callback done) {
  Record entry{{"op", "share"},
               {"subject", request.subject},
               {"text", request.text},
               {"link", request.link}};
  if (!request.file.empty()) {
    std::error_code ec;
    // The error_code overload does not throw: a missing file is journaled as -1 bytes and the
    // share goes on.
    auto size = std::filesystem::file_size(request.file, ec);
    entry["file"] = request.file.filename().string();
    entry["fileBytes"] = ec ? -1 : static_cast<std::int64_t>(size);
  }
  journal_->Record(std::move(entry));
  shares_.push_back(std::move(request));
  // The answer is copied now, so a later SetAnswer leaves a pending share as it was; without
  // `this` in the capture, the callback does not depend on the sheet still existing.
  services_.After(0, [journal = journal_, result = result_, app = app_, done = std::move(done)] {
    journal->Record({{"op", "result"}, {"result", ToString(result)}, {"app", app}});
    if (done) done(result, app);
  });
}

}  // namespace sdk::share
