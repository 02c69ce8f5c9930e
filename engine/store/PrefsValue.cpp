#include "engine/store/PrefsValue.h"

namespace engine {

std::string_view TypeName(PrefsType type) {
  switch (type) {
    case PrefsType::Int:
      return "int";
    case PrefsType::Float:
      return "float";
    case PrefsType::String:
      return "string";
  }
  return "unknown";
}

}  // namespace engine
