// The actor manager's podium: the super worker, free once across all towns and afterwards for a
// rewarded ad, sent out from the podium and taken back there when its time is up.
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/ads/mediation/manager/AdsManager.h"
#include "game/keys/Keys.h"
#include "game/population/ActorManager.h"
#include "game/population/Worker.h"

// One of the two buttons is active at a time, chosen by the stored flag. That flag has no town in
// its key, so it can change while this manager is running, and the buttons are right only as of
// the last call.
void ActorManager::ShowPodiumButtons() {
  const bool introduced = SuperWorkerIntroduced();
  if (buttonPaid) buttonPaid->SetActive(introduced);
  if (buttonFree) buttonFree->SetActive(!introduced);
}

glm::vec3 ActorManager::SuperWorkerQuarters() const {
  if (dummyWorker) return dummyWorker->transform().position();
  engine::Log::Error("ActorManager '" + gameObject().Path() +
                     "' has no dummyWorker; the super worker goes home to the manager");
  return transform().position();
}

bool ActorManager::CanSendSuperWorker() const {
  const std::string where = "ActorManager '" + gameObject().Path() + "': ";
  // The first missing item is the one named. The template test has to precede the component test,
  // which dereferences the template.
  const char* missing = !superWorkerTemplate ? "superWorkerTemplate"
                        : !superWorkerTemplate->GetComponent<Worker>()
                            ? "Worker on superWorkerTemplate"
                        : !dummyWorker  ? "dummyWorker"
                        : !workerParent ? "workerParent"
                                        : nullptr;
  if (missing) {
    engine::Log::Error(where + "no " + missing + "; the super worker is refused");
    return false;
  }
  // The finite test is needed because NaN compares false with <= 0 and would otherwise pass as a
  // duration.
  if (!std::isfinite(superWorkerDuration) || superWorkerDuration <= 0) {
    engine::Log::Error(where + "superWorkerDuration " + std::to_string(superWorkerDuration) +
                       " is not a positive number of seconds; the super worker is refused");
    return false;
  }
  if (superWorker_) {
    engine::Log::Warning(where + "the super worker is already at work");
    return false;
  }
  return true;
}

void ActorManager::SuperWorker() {
  if (!CanSendSuperWorker()) return;
  if (SuperWorkerIntroduced()) {
    ShowPodiumButtons();  // another town may have used the free one since this one started
    RewardedSuperWorker();
    return;
  }
  // The free turn is marked as used only after the worker is out, so a refused send leaves it
  // available.
  if (!SendInTheSuperWorker()) return;
  keys::SuperWorker().Set(world(), 1);
  ShowPodiumButtons();
}

void ActorManager::RewardedSuperWorker() {
  LogAnalytics("super_worker_click_watch_video");
  // The ad can end after this manager is gone, so the callbacks hold a Ref and test it before each
  // use.
  const engine::Ref<ActorManager> self(this);
  Drevanto::RewardedCallbacks callbacks;
  callbacks.onViewSuccess = [self] {
    if (self) self->LogAnalytics("super_worker_showed_watch_video");
  };
  callbacks.onViewFail = [self] {
    if (self) self->LogAnalytics("super_worker_failed_watch_video");
  };
  callbacks.onRewardGranted = [self] {
    // Sending repeats all the checks, since a super worker may have gone out while the ad was
    // playing. A refused send logs no "received" event.
    if (!self || !self->SendInTheSuperWorker()) return;
    self->LogAnalytics("super_worker_received_watch_video");
  };
  if (Drevanto::AdsManager* ads = Drevanto::AdsManager::Instance) {
    ads->ShowRewarded(-1, true, callbacks.onViewSuccess, callbacks.onAdClose, callbacks.onViewFail,
                      callbacks.onRewardGranted);
  }
}

bool ActorManager::SendInTheSuperWorker() {
  if (!CanSendSuperWorker()) return false;
  // The worker starts where the figure stands, and the figure and trigger are switched off before
  // the copy is made. If no worker results, both are switched back on and superWorker_ stays
  // empty, so the podium can be used again.
  const glm::vec3 home = dummyWorker->transform().position();
  dummyWorker->SetActive(false);
  if (podiumTrigger) podiumTrigger->SetEnabled(false);
  Worker* worker = MakeWorker(*superWorkerTemplate, home, "superWorkerTemplate");
  if (!worker) {
    dummyWorker->SetActive(true);
    if (podiumTrigger) podiumTrigger->SetEnabled(true);
    return false;
  }
  superWorker_ = worker;
  worker->Train(superWorkerLevel);
  worker->Init(WorkerInfo(this, superWorkerDuration));
  if (podiumEffect) podiumEffect->Play();
  return true;
}

void ActorManager::SuperWorkerReturns(Worker* worker) {
  if (!worker) return;
  if (podiumEffect) podiumEffect->Play();
  Destroy(&worker->gameObject());
  // Clearing this reference lets CanSendSuperWorker accept the next one. It is kept when some
  // other worker is passed in.
  if (superWorker_ == worker) superWorker_.reset();
  if (dummyWorker) dummyWorker->SetActive(true);
  if (podiumTrigger) podiumTrigger->SetEnabled(true);
}
