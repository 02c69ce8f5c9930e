/*
 * Turns the game's scene JSON into a plan's variant by editing the parsed tree in place and
 * dumping it back to text. MakeTownScene finds the objects it needs, collects the keys and passes
 * the town to Adjust, which sets the population figures and appends copies of the factory groups
 * with ground to stand on. The Json pointers handed around point into that one tree, so growing an
 * array can invalidate pointers to its elements.
 */
#include "bench/game/TownScene.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace townbench {
namespace {

using Json = nlohmann::ordered_json;

// Copies stand on extra ground west of the town, in rows far enough apart that no two trigger
// volumes touch.
struct Rows {
  float x, z, dx, dz;
  int columns;
  // Fills a row before starting the next and returns z in the vector's y. With kFactoryRows, i = 7
  // is column 1 of row 1: x = -10.5 - 5.5 = -16, z = -9 + 6 = -3.
  glm::vec2 At(int i) const {
    const int column = i % columns, row = i / columns;
    return {x + dx * static_cast<float>(column), z + dz * static_cast<float>(row)};
  }
};
constexpr Rows kFactoryRows{-10.5f, -9.0f, -5.5f, 6.0f, 6};
// South and north lie 3 beyond the first row (z = -9) and the sixth (z = 21), so the ground holds
// 36 copies; a seventh row, at z = 27, would stand off it.
constexpr float kAnnexEast = -7.0f, kAnnexSouth = -12.0f, kAnnexNorth = 24.0f, kAnnexMargin = 3.0f;

// Visits a parent before its children and looks up the children after fn returns, so fn may edit
// the object but must not grow the list being walked.
void ForEachObject(Json& list, const std::function<void(Json&)>& fn) {
  for (Json& object : list) {
    fn(object);
    if (object.contains("children")) ForEachObject(object["children"], fn);
  }
}

Json* FindObject(Json& scene, const std::string& id) {
  Json* found = nullptr;
  ForEachObject(scene["objects"], [&](Json& o) {
    // The walk goes on after a match; testing found first keeps the earliest one.
    if (!found && o.value("id", "") == id) found = &o;
  });
  return found;
}

Json* FindComponent(Json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (Json& c : object["components"]) {
    if (c.value("type", "") == type) return &c;
  }
  return nullptr;
}

Json* FindChild(Json& object, const std::string& name) {
  if (!object.contains("children")) return nullptr;
  for (Json& child : object["children"]) {
    if (child.value("name", "") == name) return &child;
  }
  return nullptr;
}

// The facility groups (a facility with its purchase point) whose facility has `estate`.
std::vector<Json> GroupsWith(Json& facilities, const std::string& estate) {
  // Whole copies, not pointers: AddCopies appends to the array they come from, which can move its
  // elements.
  std::vector<Json> groups;
  for (Json& group : facilities["children"]) {
    if (!group.contains("children")) continue;
    for (Json& child : group["children"]) {
      if (FindComponent(child, estate)) {
        groups.push_back(group);
        break;
      }
    }
  }
  return groups;
}

// Gives every id in the tree `suffix`, and the references to those ids with it.
void RenameIds(Json& root, const std::string& suffix) {
  // Ids are gathered before any reference changes, because a reference may name an object further
  // on in the tree.
  std::set<std::string> ids;
  Json tree = Json::array({root});
  ForEachObject(tree, [&](Json& o) {
    if (o.contains("id")) ids.insert(o["id"].get<std::string>());
  });
  std::function<void(Json&)> rename = [&](Json& value) {
    if (value.is_structured()) {
      for (Json& v : value)
        rename(v);
      return;
    }
    if (!value.is_string()) return;
    const std::string ref = value.get<std::string>();
    if (ref.empty() || ref[0] != '#') return;
    // A reference is "#id", optionally with a colon and more after it. With suffix X0, "#pad:Slot"
    // becomes "#padX0:Slot"; without a colon the string's end is used, so "#pad" becomes "#padX0".
    // Ids outside the tree stay as they are, so a copy still refers to those shared objects.
    const std::size_t colon = std::min(ref.find(':'), ref.size());
    const std::string id = ref.substr(1, colon - 1);
    if (ids.count(id)) value = "#" + id + suffix + ref.substr(colon);
  };
  ForEachObject(tree, [&](Json& o) {
    for (auto& [key, value] : o.items()) {
      if (key == "id") {
        value = value.get<std::string>() + suffix;
      } else if (key != "children") {
        // Reaches references nested in components; children are left out because the walk visits
        // each of them itself.
        rename(value);
      }
    }
  });
  // The edits were made on a copy wrapped in an array, so they have to be written back.
  root = tree[0];
}

// A copy of a facility group at (x, z): owned from the start (switched on, without its
// purchase point), its ids and the references to them carrying `suffix`.
Json CopyGroup(const Json& group, const std::string& suffix, glm::vec2 at) {
  Json copy = group;
  Json& children = copy["children"];
  for (auto it = children.begin(); it != children.end();) {
    if (FindComponent(*it, "Comissionaire")) {
      it = children.erase(it);
    } else {
      (*it)["active"] = true;
      ++it;
    }
  }
  RenameIds(copy, suffix);
  copy["name"] = copy.value("name", "Group") + suffix;
  copy["position"] = {at.x, 0.0f, at.y};
  return copy;
}

// Adds copies of `originals` (in turn) until there are `wanted` in all; the westmost x used.
float AddCopies(Json& facilities, const std::vector<Json>& originals, int wanted, const Rows& rows,
                const std::string& prefix) {
  // Stays 0 when no copy is made, which Adjust reads as "no extra ground needed"; this relies on
  // the rows having negative x.
  float west = 0;
  const int copies = wanted - static_cast<int>(originals.size());
  for (int i = 0; i < copies; ++i) {
    const glm::vec2 at = rows.At(i);
    west = std::min(west, at.x);
    // The index makes each suffix unique, so two copies of one original do not share ids. With
    // four originals, copy 5 is made from original 1.
    facilities["children"].push_back(CopyGroup(
        originals[static_cast<std::size_t>(i) % originals.size()], prefix + std::to_string(i), at));
  }
  return west;
}

Json AnnexGround(float west) {
  // The surface is 10 by 10 before scaling, hence the division by 10. For 36 copies the westmost x
  // is -38, west is -41 with the margin, and the ground is 34 by 36, scaled by 3.4 and 3.6.
  const float width = kAnnexEast - west, length = kAnnexNorth - kAnnexSouth;
  return Json{{"id", "benchAnnex"},
              {"name", "BenchAnnex"},
              {"static", true},
              {"position", {(kAnnexEast + west) / 2, 0.0f, (kAnnexNorth + kAnnexSouth) / 2}},
              {"scale", {width / 10, 1.0f, length / 10}},
              {"components", Json::array({Json{{"type", "NavSurface"}, {"size", {10, 0, 10}}}})}};
}

// The customers' count and pace; hiring open to the plan's workers; the extra facilities.
bool Adjust(Json& scene, const TownPlan& plan, Json& town, std::string& error) {
  Json* population = FindObject(scene, "population");
  Json* manager = population ? FindComponent(*population, "ActorManager") : nullptr;
  Json* facilities = FindChild(town, "Facilities");
  if (!manager || !facilities) {
    error = "the scene has no #population ActorManager or no Facilities in its first town";
    return false;
  }
  (*manager)["customersPerStall"] = manager->value("customersPerStall", 2) * plan.scale;
  if (plan.releaseEvery) (*manager)["customerDelay"] = *plan.releaseEvery;
  (*manager)["maxWorkers"] = std::max(manager->value("maxWorkers", 0), plan.workers);

  const std::vector<Json> factories = GroupsWith(*facilities, "Factory");
  if (factories.empty()) {
    error = "the first town has no factory groups to copy";
    return false;
  }
  const float west = AddCopies(*facilities, factories, plan.factories, kFactoryRows, "X");
  if (west == 0) return true;
  // The copies stand west of the town: open its west side and lay ground under them.
  if (Json* fences = FindChild(town, "Fences")) {
    if (Json* fence = FindChild(*fences, "FenceWest")) (*fence)["active"] = false;
  }
  // Has to follow the last use of facilities and the fences: appending to the town's children can
  // move them.
  town["children"].push_back(AnnexGround(west - kAnnexMargin));
  return true;
}

}  // namespace

std::optional<TownScene> MakeTownScene(const std::string& scenePath, const TownPlan& plan,
                                       std::string& error) {
  std::ifstream in(scenePath);
  std::stringstream text;
  text << in.rdbuf();
  Json scene = Json::parse(text.str(), nullptr, false);
  // A file that does not open leaves the stream failed; an empty file or malformed JSON gives a
  // discarded value instead of an exception.
  if (!in || scene.is_discarded()) {
    error = scenePath + ": cannot read the scene";
    return std::nullopt;
  }
  Json* registry = FindObject(scene, "registry");
  Json* estates = registry ? FindComponent(*registry, "RealEstateManager") : nullptr;
  Json* town = FindObject(scene, "town1");
  Json* lands = FindObject(scene, "lands");
  if (!estates || !town || !lands) {
    error = scenePath + ": no #registry RealEstateManager, #town1 or #lands";
    return std::nullopt;
  }
  TownScene result;
  for (const Json& property : estates->value("realEstates", Json::array())) {
    result.propertyKeys.push_back(property.value("key", ""));
  }
  const Json* landList = FindComponent(*lands, "Lands");
  for (const Json& t : landList ? (*landList)["towns"] : Json::array()) {
    if (t.value("land", "") == "#town1") result.townKey = t.value("key", "");
  }
  if (result.townKey.empty()) {
    error = scenePath + ": #lands names no key for #town1";
    return std::nullopt;
  }
  // On failure the scene may be half edited, which does no harm because it is dropped here.
  if (!Adjust(scene, plan, *town, error)) {
    error = scenePath + ": " + error;
    return std::nullopt;
  }
  result.text = scene.dump();
  return result;
}

}  // namespace townbench
