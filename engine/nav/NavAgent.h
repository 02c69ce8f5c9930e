#pragma once
// A path-finding agent. Enabled, it is a NavCrowd agent and its transform follows the crowd
// (and a transform moved by other code moves the agent); disabled, it is off the mesh.
#include <glm/glm.hpp>
#include <limits>

#include "engine/core/Component.h"
#include "engine/nav/NavCrowdAgent.h"

namespace engine {

template <class T>
class TypeBuilder;
class NavSystem;

class NavAgent : public Component {
 public:
  float speed() const { return speed_; }
  void SetSpeed(float speed);
  float angularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float degreesPerSecond);
  float acceleration() const { return acceleration_; }
  void SetAcceleration(float acceleration);
  float stoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float distance);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  bool autoBraking() const { return autoBraking_; }
  void SetAutoBraking(bool on);

  // Asks for a path; false (with a warning) when the agent is disabled or off the mesh.
  bool SetDestination(const glm::vec3& target);
  glm::vec3 destination() const;
  void ResetPath();
  bool isStopped() const { return stopped_; }
  void SetIsStopped(bool stopped);
  // Moves the agent (and its transform) to the mesh point nearest `position` and drops its path.
  bool Warp(const glm::vec3& position);

  glm::vec3 velocity() const;
  // Path length left to the goal; infinity while unknown.
  float remainingDistance() const;
  bool hasPath() const;
  bool pathPending() const;
  NavPathStatus pathStatus() const;
  bool isOnNavMesh() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<NavAgent>& r);

 private:
  friend class NavSystem;
  const NavCrowdAgent* State() const;
  // The configured values, with out-of-range ones replaced (and reported once).
  NavAgentParams Params();
  void PushParams();

  // Scene fields.
  float speed_ = 3.5f;
  float angularSpeed_ = 120.0f;
  float acceleration_ = 8.0f;
  float stoppingDistance_ = 0.0f;
  float radius_ = 0.5f;
  bool autoBraking_ = true;

  bool stopped_ = false;
  bool reported_ = false;        // bad field values were reported
  NavSystem* system_ = nullptr;  // set while enabled
  NavAgentId id_;
  glm::vec3 written_{0.0f};  // where the crowd last put the transform
  std::size_t slot_ = 0;     // index in the system's agent list
};

}  // namespace engine
