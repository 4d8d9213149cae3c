#pragma once

// One answer derived from the model, kept for the rest of the thread's refresh pass: the pass
// holds its read guard throughout, so the model stands still. Outside a pass every call computes
// afresh. Meant to be held `thread_local` by the function whose answer it keeps.

#include <cstdint>
#include <utility>

#include "core/view_models/refreshable_view_model_queue.h"

namespace core {

template <class Key, class Value>
class PassCache {
 public:
  // The answer for `key` in this pass: `compute()`'s, computed once a pass and key.
  template <class Compute>
  const Value& Get(const Key& key, Compute&& compute) {
    const uint64_t pass = CurrentRefreshPass();
    if (pass == 0 || pass != _pass || !(key == _key)) {
      _value = std::forward<Compute>(compute)();
      _pass = pass;
      _key = key;
    }
    return _value;
  }

 private:
  uint64_t _pass = 0;
  Key _key{};
  Value _value{};
};

}  // namespace core
