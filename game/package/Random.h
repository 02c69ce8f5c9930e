#pragma once
// A weighted picker: each item is repeated as many times as its weight, and a draw takes one
// element of that collection uniformly, through the world's seeded generator.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace TorvaskAssets {

template <class T>
class Random {
 public:
  // Pairs items and weights up to the shorter list; a negative weight counts as zero.
  Random(const std::vector<T>& array, const std::vector<int>& weights) {
    const std::size_t count = std::min(array.size(), weights.size());
    for (std::size_t i = 0; i < count; ++i) {
      for (int w = 0; w < weights[i]; ++w)
        GetWeightedCollection.push_back(array[i]);
    }
  }

  std::vector<T> GetWeightedCollection;

  // One element, uniformly; a default T (with an error) when every weight was zero.
  T GetRandom(engine::Random& random) const {
    if (GetWeightedCollection.empty()) {
      engine::Log::Error("Random: nothing to draw, every weight is zero");
      return T{};
    }
    const int n = static_cast<int>(GetWeightedCollection.size());
    return GetWeightedCollection[static_cast<std::size_t>(random.Range(0, n))];
  }
};

}  // namespace TorvaskAssets
