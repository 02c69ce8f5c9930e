#pragma once
// A per-world service with hooks into the frame (physics, navigation, tweens, the store...).
// The world owns its systems and calls them in ascending `order` within each phase.
namespace engine {

class World;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual int order() const { return 0; }
  virtual void PreUpdate() {}   // after Start, before Update (trigger events)
  virtual void PostUpdate() {}  // after Update and routines, before LateUpdate (agents, tweens)
  virtual void EndOfFrame() {}  // after LateUpdate and end-of-frame routines
  virtual void FrameEnd() {}    // after destruction: commit the frame (store)
  virtual void ApplicationPause(bool /*paused*/) {}
  virtual void Quit() {}
  virtual void SceneLoaded() {}  // a scene finished loading and its objects are active
};

}  // namespace engine
