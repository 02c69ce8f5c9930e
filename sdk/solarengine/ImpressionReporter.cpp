/*
 * Journals ad impressions and keeps copies of those that come before initialisation. One mutex
 * covers the flag, the held list and the journal writes, so an impression falls wholly before or
 * after the switch to initialised.
 */
#include "sdk/solarengine/ImpressionReporter.h"

namespace sdk::solarengine {

void ImpressionReporter::ReportAppImpression(const ImpressionRecord& r) {
  std::lock_guard lock(mutex_);
  journal_->Record({{"op", "impression"},
                    {"ad_platform", r.ad_platform},
                    {"mediation_platform", r.mediation_platform},
                    {"ad_appid", r.ad_appid},
                    {"ad_id", r.ad_id},
                    {"ad_type", r.ad_type},
                    {"ad_ecpm", r.ad_ecpm},
                    {"currency_type", r.currency_type},
                    {"is_rendered", r.is_rendered},
                    {"customProperties", r.customProperties},
                    {"checkId", r.checkId},
                    {"held", !initialised_}});
  if (!initialised_) held_.push_back(r);
}

void ImpressionReporter::MarkInitialised() {
  std::lock_guard lock(mutex_);
  // A second call adds no further "send" entry.
  if (initialised_) return;
  initialised_ = true;
  // The count has to be read before clear(); with two held impressions the entry says 2.
  journal_->Record({{"op", "send"}, {"heldImpressions", held_.size()}});
  held_.clear();
}

bool ImpressionReporter::initialised() const {
  std::lock_guard lock(mutex_);
  return initialised_;
}

std::size_t ImpressionReporter::held() const {
  std::lock_guard lock(mutex_);
  return held_.size();
}

}  // namespace sdk::solarengine
