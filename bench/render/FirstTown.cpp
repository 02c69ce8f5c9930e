/*
 * Turns a scene's JSON into store entries. The file is parsed without exceptions, two components
 * are looked up by object id and type, and the town key found in one prefixes the property keys
 * listed in the other. Nothing is written until these lookups have succeeded.
 */
#include "bench/render/FirstTown.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/store/Prefs.h"

namespace renderbench {
namespace {

using Json = nlohmann::json;

// Depth-first search through nested children. The result points into the parsed document, so it
// must not outlive it.
const Json* FindById(const Json& objects, const std::string& id) {
  for (const Json& o : objects) {
    if (o.value("id", "") == id) return &o;
    auto children = o.find("children");
    if (children == o.end()) continue;
    if (const Json* hit = FindById(*children, id)) return hit;
  }
  return nullptr;
}

// Accepts null, so a failed FindById can be passed straight in.
const Json* ComponentOf(const Json* object, const std::string& type) {
  if (!object || !object->contains("components")) return nullptr;
  for (const Json& c : (*object)["components"]) {
    if (c.value("type", "") == type) return &c;
  }
  return nullptr;
}

}  // namespace

bool SeedFirstTown(const std::string& scenePath, const std::string& dataDir, std::string& error) {
  std::ifstream in(scenePath);
  std::stringstream text;
  text << in.rdbuf();
  // An unreadable or malformed file gives a discarded value here, which ends in the same error as
  // a missing component.
  Json scene = Json::parse(text.str(), nullptr, false);
  const Json* objects = scene.is_discarded() ? nullptr : &scene["objects"];
  const Json* estates =
      objects ? ComponentOf(FindById(*objects, "registry"), "RealEstateManager") : nullptr;
  const Json* lands = objects ? ComponentOf(FindById(*objects, "lands"), "Lands") : nullptr;
  if (!estates || !lands) {
    error = scenePath + ": no #registry RealEstateManager or #lands Lands";
    return false;
  }
  std::string town;
  for (const Json& t : lands->value("towns", Json::array())) {
    if (t.value("land", "") == "#town1") town = t.value("key", "");
  }
  if (town.empty()) {
    error = scenePath + ": #lands names no key for #town1";
    return false;
  }
  engine::Prefs prefs(engine::PrefsSettings{.dataDir = dataDir});
  for (const Json& property : estates->value("realEstates", Json::array())) {
    // Town key "town1" and property key "Estate3" set "town1Estate3" to 1.
    prefs.SetInt(town + property.value("key", ""), 1);
  }
  prefs.SetInt(town + "Cashier", 1);
  prefs.SetInt(town + "Workers", 10);
  prefs.Save();
  return true;
}

std::string Assets() {
  const char* src = std::getenv("ORCHARD_SOURCE_DIR");
  return std::string(src ? src : ORCHARD_BENCH_SOURCE_DIR) + "/assets";
}

}  // namespace renderbench
