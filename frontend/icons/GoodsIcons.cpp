/*
 * Reads the list of goods out of a scene's JSON. FindItemManager walks the object tree for the
 * component and records its path, then ListGoods checks the entries of its itemData one by one and
 * copies them out. The first bad entry ends the reading, with an error that begins with its full
 * JSON path.
 */
#include "frontend/icons/GoodsIcons.h"

#include "frontend/ui/SpriteCatalog.h"

namespace frontend {

namespace {

// The first ItemManager component under `objects`, with its JSON path.
const engine::Json* FindItemManager(const engine::Json& objects, const std::string& path,
                                    std::string& where) {
  // Also ends the recursion for a children value that is not a list.
  if (!objects.is_array()) return nullptr;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const engine::Json& object = objects[i];
    if (!object.is_object()) continue;
    std::string here = path + "[" + std::to_string(i) + "]";
    if (object.contains("components") && object["components"].is_array()) {
      const engine::Json& components = object["components"];
      for (std::size_t c = 0; c < components.size(); ++c) {
        if (components[c].is_object() &&
            components[c].value("type", std::string()) == "ItemManager") {
          where = here + ".components[" + std::to_string(c) + "]";
          // Points into the scene's own JSON, so it is valid only while that stays alive and
          // unchanged. By now where reads like "objects[2].children[0].components[1]".
          return &components[c];
        }
      }
    }
    if (object.contains("children")) {
      // The search goes depth first: an object's own components, then its children, then its next
      // sibling.
      if (const auto* found = FindItemManager(object["children"], here + ".children", where)) {
        return found;
      }
    }
  }
  return nullptr;
}

// A missing key and a value that is not a string both give "", which lets the caller reject them
// with one test.
std::string Text(const engine::Json& entry, const char* key) {
  return entry.contains(key) && entry[key].is_string() ? entry[key].get<std::string>() : "";
}

}  // namespace

bool ListGoods(const engine::Json& scene, std::vector<GoodLook>& out, std::string& error) {
  // Earlier contents are dropped even if the call fails. After a failure, out may hold the entries
  // read before the bad one.
  out.clear();
  std::string where;
  const engine::Json* manager = scene.is_object() && scene.contains("objects")
                                    ? FindItemManager(scene["objects"], "objects", where)
                                    : nullptr;
  if (!manager) {
    error = "objects: no ItemManager component";
    return false;
  }
  if (!manager->contains("itemData") || !(*manager)["itemData"].is_array() ||
      (*manager)["itemData"].empty()) {
    error = where + ".itemData: expected a list of goods";
    return false;
  }
  const engine::Json& items = (*manager)["itemData"];
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string at = where + ".itemData[" + std::to_string(i) + "]";
    if (!items[i].is_object()) {
      error = at + ": expected an object";
      return false;
    }
    GoodLook good{Text(items[i], "itemType"), Text(items[i], "sprite"), Text(items[i], "template")};
    if (good.itemType.empty()) {
      error = at + ".itemType: expected a kind";
      return false;
    }
    // The sprite name becomes a file name; nothing may steer it outside the folder.
    if (!SafeSpriteName(good.sprite)) {
      error = at + ".sprite: '" + good.sprite +
              "' is not a plain relative name (letters, digits, '_-. /', no '..')";
      return false;
    }
    // The length test turns away an empty text and a lone "$", so a name is left once the sign is
    // removed: "$AppleModel" becomes "AppleModel".
    if (good.modelTemplate.size() < 2 || good.modelTemplate[0] != '$') {
      error = at + ".template: expected a template reference such as \"$AppleModel\"";
      return false;
    }
    good.modelTemplate.erase(0, 1);
    out.push_back(std::move(good));
  }
  return true;
}

}  // namespace frontend
