#pragma once
// How the automation protocol names scene objects: "#id", or a path of names from a scene root
// where "Name[k]" is the k-th (from 0) of the siblings called Name, so that copies of one
// template can be told apart. Bytes that would break a path are written %XX.
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace app {

// The object `ref` names, or null with `error` saying what did not match and where.
engine::SceneObject* ResolveRef(const engine::World& world, std::string_view ref,
                                std::string& error);

// A path that names exactly `object`: a segment gets "[k]" when its name is shared by several
// siblings (and always when the name is empty).
std::string UniquePath(const engine::World& world, const engine::SceneObject& object);

}  // namespace app
