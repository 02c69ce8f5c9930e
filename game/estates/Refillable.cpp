#include "game/estates/Refillable.h"

#include "game/estates/RealEstate.h"

Refillable::Refillable(RealEstate* realEstate) : estate_(realEstate) {}

int Refillable::CompareTo(const Refillable& other) const {
  // A request whose facility is gone sorts last: it has nothing left to fill.
  if (!Estate() || !other.Estate()) return Estate() ? -1 : (other.Estate() ? 1 : 0);
  const float mine = Estate()->FillPercentage();
  const float theirs = other.Estate()->FillPercentage();
  return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}
