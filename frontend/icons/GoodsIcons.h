#pragma once
// The goods a scene's item registry lists, with the sprite name each is shown by and the model
// template it is made of: what the icon tool draws and the sprites folder must hold.
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace frontend {

struct GoodLook {
  std::string itemType;
  std::string sprite;         // a plain relative name: the icon is <sprites>/<sprite>.png
  std::string modelTemplate;  // without the leading '$'
};

// From the itemData of the first ItemManager among the scene's objects (searched through
// children). False with `error` saying what and where when there is none or an entry lacks a
// kind, a safe sprite name or a template.
bool ListGoods(const engine::Json& scene, std::vector<GoodLook>& out, std::string& error);

}  // namespace frontend
