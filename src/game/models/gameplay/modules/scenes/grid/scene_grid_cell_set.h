#pragma once

// A set of the cells of one tile array, by cell index, cleared in O(1): each cell holds the
// stamp of the clear it was added after. Its memory is taken once, at the first use after the
// array's size is known, and kept for every later search.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

class SceneGridCellSet {
 public:
  // Empties the set for an array of `cellCount` cells.
  void Clear(size_t cellCount) {
    if (_stamps.size() != cellCount) {
      _stamps.assign(cellCount, 0);
      _stamp = 0;
    }
    if (++_stamp == 0) {  // the stamps wrapped: forget every earlier one
      std::fill(_stamps.begin(), _stamps.end(), 0);
      _stamp = 1;
    }
  }
  // `index` is below the count of the last Clear.
  void Add(size_t index) noexcept { _stamps[index] = _stamp; }
  bool Contains(size_t index) const noexcept {
    return index < _stamps.size() && _stamp != 0 && _stamps[index] == _stamp;
  }

 private:
  std::vector<uint32_t> _stamps;
  uint32_t _stamp = 0;
};

}  // namespace game
