#pragma once
// The part of the attribution SDK that takes ad impressions, from whichever thread an ad
// network reports them on. Impressions that arrive before initialisation has completed are
// held and sent, in order, when it completes; each is recorded in the "attribution" journal as
// it arrives, with "held" saying whether it had to wait.
#include <memory>
#include <mutex>
#include <vector>

#include "sdk/core/Journal.h"
#include "sdk/solarengine/Impression.h"

namespace sdk::solarengine {

class ImpressionReporter {
 public:
  explicit ImpressionReporter(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

  void ReportAppImpression(const ImpressionRecord& record);
  // Initialisation completed: the held impressions go out. Any thread.
  void MarkInitialised();
  bool initialised() const;
  std::size_t held() const;

 private:
  std::shared_ptr<Journal> journal_;
  mutable std::mutex mutex_;
  bool initialised_ = false;
  std::vector<ImpressionRecord> held_;
};

}  // namespace sdk::solarengine
