/*
 * Connects a scene component to its agent in the crowd. The component keeps the configured values
 * and the stop flag, while position, path and velocity live in the crowd and are looked up by id_
 * on each read. Setters store the value first and pass it on only while system_ is set, so they
 * also work on a disabled agent. Getters then fall back to fixed answers, and SetDestination and
 * Warp fail with a warning.
 */
#include "engine/nav/NavAgent.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"

namespace engine {

ORCHARD_REFLECT(NavAgent) {
  NavAgent::Reflect(r);
}

// A static member rather than code in the macro body, because the fields it names are private.
void NavAgent::Reflect(TypeBuilder<NavAgent>& r) {
  r.Field("speed", &NavAgent::speed_)
      .Field("angularSpeed", &NavAgent::angularSpeed_)
      .Field("acceleration", &NavAgent::acceleration_)
      .Field("stoppingDistance", &NavAgent::stoppingDistance_)
      .Field("radius", &NavAgent::radius_)
      .Field("autoBraking", &NavAgent::autoBraking_)
      .Method("ResetPath", &NavAgent::ResetPath);
}

// Each bad value leaves the NavAgentParams default in place: a speed of -1 gives 3.5, while speed_
// itself still holds -1. reported_ is set only after the last field, so one pass warns about every
// bad field and later passes stay silent.
NavAgentParams NavAgent::Params() {
  NavAgentParams p;
  auto take = [&](const char* name, float value, float& out) {
    if (std::isfinite(value) && value >= 0) {
      out = value;
    } else if (!reported_) {
      Log::Warning("NavAgent on " + gameObject().Path() + ": " + name + " " +
                   std::to_string(value) + " is not a number >= 0; using " + std::to_string(out));
    }
  };
  take("speed", speed_, p.speed);
  take("angularSpeed", angularSpeed_, p.angularSpeed);
  take("acceleration", acceleration_, p.acceleration);
  take("stoppingDistance", stoppingDistance_, p.stoppingDistance);
  take("radius", radius_, p.radius);
  p.autoBraking = autoBraking_;
  reported_ = true;
  return p;
}

// A changed field may be bad in a new way, so the warning is armed again before Params runs.
void NavAgent::PushParams() {
  reported_ = false;
  if (system_) system_->crowd().SetParams(id_, Params());
}

void NavAgent::SetSpeed(float v) {
  speed_ = v;
  PushParams();
}
void NavAgent::SetAngularSpeed(float v) {
  angularSpeed_ = v;
  PushParams();
}
void NavAgent::SetAcceleration(float v) {
  acceleration_ = v;
  PushParams();
}
void NavAgent::SetStoppingDistance(float v) {
  stoppingDistance_ = v;
  PushParams();
}
void NavAgent::SetRadius(float v) {
  radius_ = v;
  PushParams();
}
void NavAgent::SetAutoBraking(bool on) {
  autoBraking_ = on;
  PushParams();
}

void NavAgent::OnEnable() {
  world().GetOrEmplace<NavSystem>().Attach(*this);
}

void NavAgent::OnDisable() {
  if (system_) system_->Detach(*this);
}

// Null while disabled or when the crowd no longer knows the id. Fetch it anew for each use: the
// crowd keeps its agents in a vector, and adding one can move them.
const NavCrowdAgent* NavAgent::State() const {
  return system_ ? system_->crowd().Find(id_) : nullptr;
}

bool NavAgent::SetDestination(const glm::vec3& target) {
  if (!system_) {
    Log::Warning("NavAgent on " + gameObject().Path() + ": SetDestination on a disabled agent");
    return false;
  }
  if (!system_->crowd().SetDestination(id_, target)) {
    Log::Warning("NavAgent on " + gameObject().Path() +
                 ": SetDestination needs an agent on the navigation mesh");
    return false;
  }
  return true;
}

// Without a destination the agent's own position is returned, so the distance to it is zero.
glm::vec3 NavAgent::destination() const {
  const NavCrowdAgent* a = State();
  return a && a->hasDestination ? a->destination : transform().position();
}

void NavAgent::ResetPath() {
  if (system_) system_->crowd().ResetPath(id_);
}

// Kept here as well as in the crowd, so isStopped() answers while the agent is disabled.
void NavAgent::SetIsStopped(bool stopped) {
  stopped_ = stopped;
  if (system_) system_->crowd().SetStopped(id_, stopped);
}

bool NavAgent::Warp(const glm::vec3& position) {
  if (!system_ || !system_->crowd().Warp(id_, position)) {
    Log::Warning("NavAgent on " + gameObject().Path() + ": cannot warp to a point off the mesh");
    return false;
  }
  // The crowd has moved only its own copy; this carries the new position to the transform within
  // the same call.
  system_->WriteBack(*this);
  return true;
}

glm::vec3 NavAgent::velocity() const {
  const NavCrowdAgent* a = State();
  return a ? a->velocity : glm::vec3(0.0f);
}

// Infinity keeps a test such as remainingDistance() <= stoppingDistance() false while there is no
// crowd agent.
float NavAgent::remainingDistance() const {
  const NavCrowdAgent* a = State();
  return a ? a->remainingDistance : std::numeric_limits<float>::infinity();
}

bool NavAgent::hasPath() const {
  const NavCrowdAgent* a = State();
  return a && a->hasPath;
}

// Can be true together with hasPath(): an agent keeps its old path while a new one waits to be
// planned.
bool NavAgent::pathPending() const {
  const NavCrowdAgent* a = State();
  return a && a->pathPending;
}

NavPathStatus NavAgent::pathStatus() const {
  const NavCrowdAgent* a = State();
  return a ? a->pathStatus : NavPathStatus::Invalid;
}

bool NavAgent::isOnNavMesh() const {
  const NavCrowdAgent* a = State();
  return a && a->placed;
}

}  // namespace engine
