#pragma once
// The world's physics: tracks live colliders, finds each frame which pairs overlap (at least one
// side a trigger), and tells both objects' components Enter, Stay and Exit. Also answers
// placement queries and gives the character mover the solid shapes around it. A collider that
// did not move since the last step costs a look at its transform's version: its shape, its place
// in the broadphase and its pairs are kept, and only moved colliders search for partners.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/CellGrid.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerContacts.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class Transform;

class PhysicsWorld : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  int order() const override { return -100; }  // trigger events open the PreUpdate phase
  void PreUpdate() override { Step(); }
  // Brings every collider up to date and delivers this step's trigger events.
  void Step();

  // Every live collider, triggers included, that overlaps or touches the ball; in the order
  // the colliders were enabled.
  std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius);
  // Shapes of live solid colliders whose bounds meet `area`, except those on `ignore` and its
  // descendants (a mover never collides with itself).
  void SolidsNear(const Bounds& area, const Transform& ignore, std::vector<WorldShape>& out);

  // The ground plane that holds movers up; none leaves it to the scene's colliders.
  std::optional<float> groundHeight() const { return groundHeight_; }
  void SetGroundHeight(std::optional<float> height) { groundHeight_ = height; }
  void SetCellSize(float size);
  // Static colliders are cached; call this after moving or resizing one.
  void MarkStaticDirty() { staticDirty_ = true; }

  std::size_t colliderCount() const { return dynamics_.size() + statics_.size(); }
  std::size_t contactCount() const { return contacts_.size(); }

 private:
  friend class Collider;
  struct Body {
    Collider* collider;  // unregistered before it goes, so never dangles
    const SceneObject* object;
    std::uint32_t id;
    bool trigger;
    std::uint32_t placedAt = 0;  // the transform's world version the shape was made from
    Collider::Dimensions dimensions;
    WorldShape shape;
    Bounds box;
  };

  void Register(Collider& collider);
  void Unregister(Collider& collider);  // ends its contacts with Exit
  void Forget(Collider& collider);      // drops it silently (teardown only)
  void Detach(Collider& collider);
  Body& BodyOf(const Collider& collider);
  void Refresh(Body& body) const;
  // Places the body again if its transform, dimensions or trigger flag changed.
  bool RefreshIfChanged(Body& body) const;
  void MarkMoved(Body& body);

  void EnsureSynced();
  void Sync();
  void Reclassify();
  void MoveBody(std::vector<Body>& from, std::size_t index, std::vector<Body>& to, bool toStatics);
  void RebuildStatics();
  void FindPairs();
  void SearchPartners(const Body& p, std::vector<TriggerPair>& out) const;
  void Consider(const Body& p, const Body& q, std::vector<TriggerPair>& out) const;

  World& world_;
  std::vector<Body> dynamics_, statics_;
  // Static bodies are tagged trigger or solid, so a solid's search skips solids without looking.
  static constexpr std::uint8_t kSolidTag = 0, kTriggerTag = 1;
  CellGrid dynamicGrid_, staticGrid_;
  std::vector<TriggerPair> pairs_;  // overlapping at the last search, sorted by key
  std::vector<TriggerPair> kept_, found_;
  // Placed again since the last pair search (unregistered ones leave the list).
  std::vector<Collider*> moved_;
  TriggerContacts contacts_;
  std::optional<float> groundHeight_ = 0.0f;
  std::uint32_t nextId_ = 0;
  std::uint64_t syncedFrame_ = ~0ull;
  int pairsSlot_ = -1, eventsSlot_ = -1;  // in the world's frame timer, once it times
  bool dirty_ = true;
  bool staticDirty_ = true;
};

}  // namespace engine
