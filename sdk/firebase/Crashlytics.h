#pragma once
// The crash-report part of the stand-in: the collection switch and whether uncaught exceptions
// are reported as fatal, both off until the game switches them on, each change recorded in the
// "crashlytics" journal. Any thread.
#include <atomic>
#include <memory>

#include "sdk/core/Journal.h"

namespace sdk::firebase {

class Crashlytics {
 public:
  explicit Crashlytics(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

  void SetCrashlyticsCollectionEnabled(bool enabled) {
    collection_ = enabled;
    journal_->Record({{"op", "setCrashlyticsCollectionEnabled"}, {"enabled", enabled}});
  }
  void SetReportUncaughtExceptionsAsFatal(bool fatal) {
    fatal_ = fatal;
    journal_->Record({{"op", "setReportUncaughtExceptionsAsFatal"}, {"fatal", fatal}});
  }
  bool collectionEnabled() const { return collection_; }
  bool reportsUncaughtExceptionsAsFatal() const { return fatal_; }

 private:
  std::shared_ptr<Journal> journal_;
  std::atomic<bool> collection_{false};
  std::atomic<bool> fatal_{false};
};

}  // namespace sdk::firebase
