/*
 * Registers the label for reflection and maps alignments to points.
 */
#include "engine/ui/Text.h"

#include "engine/core/Registry.h"

namespace engine {

glm::vec2 Text::AlignmentPoint(TextAlignment alignment) {
  int i = static_cast<int>(alignment);
  if (i < 0 || i > 8) return {0.5f, 0.5f};
  // Relies on the enum's order, three to a row from the top: Right is 5, so column 2, row 1,
  // giving (1, 0.5).
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

ORCHARD_REFLECT(Text) {
  r.Base<Graphic>();
  r.Field("text", &Text::text);
  r.Field("fontSize", &Text::fontSize);
  r.Field("alignment", &Text::alignment);
  r.Field("wordWrap", &Text::wordWrap);
  r.Method("SetText", &Text::SetText);
}

}  // namespace engine
