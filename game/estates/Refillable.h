#pragma once
// A facility's request to be refilled by a worker. Requests order by how full their facility is
// now, so a sorted list has the emptiest facility first.
#include "engine/core/Ref.h"

class RealEstate;

class Refillable {
 public:
  explicit Refillable(RealEstate* realEstate);

  RealEstate* Estate() const { return estate_.get(); }
  // -1, 0 or 1 as this facility's fill percentage is below, equal to or above the other's.
  int CompareTo(const Refillable& other) const;

 private:
  engine::Ref<RealEstate> estate_;
};
