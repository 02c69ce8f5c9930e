#pragma once
// How large a scene or build list may be. Scene files come from outside, so every dimension that
// costs stack, memory or time is bounded; docs/scenes.md states the figures and the game scene's
// own, which sit far inside them.
#include <cstddef>

namespace engine::scene_limits {

// Bytes of a scene or build-list file; only regular files are read.
inline constexpr std::size_t kMaxFileBytes = 4u << 20;
// Arrays and objects within each other anywhere in the JSON text.
inline constexpr int kMaxJsonDepth = 256;
// Levels of the object tree a scene builds, templates' trees included (a root is level 1).
inline constexpr int kMaxHierarchyDepth = 64;
// Templates whose "use" names another template, one inside the next.
inline constexpr int kMaxTemplateDepth = 16;
// Objects one load may create, template definitions and every use of them included.
inline constexpr std::size_t kMaxObjects = 20000;
// Components one load may create.
inline constexpr std::size_t kMaxComponents = 40000;
// Bytes (as estimated by the loader) of JSON copied to expand uses of templates: what a template
// used many times inside other templates multiplies.
inline constexpr std::size_t kMaxExpandedBytes = 16u << 20;

}  // namespace engine::scene_limits
