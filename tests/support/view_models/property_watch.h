#pragma once

// What a view bound to a property saw, notice by notice: the view-side stand-in of the view-model
// fixtures, apart from their applications.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/event_handlers.h"
#include "core/view_models/property.h"

namespace core::test {

// What a view bound to a property read at each notice: {frame, value}.
template <class T>
class PropertyWatch {
 public:
  struct Seen {
    int32_t frame;
    T value;
    friend bool operator==(const Seen&, const Seen&) = default;
  };

  PropertyWatch(std::shared_ptr<ViewProperty<T>> twin, const int32_t& frame)
      : _twin(std::move(twin)) {
    _token = _twin->OnChange().Subscribe([this, &frame] {
      seen.push_back({frame, _twin->Value()});
    });
  }
  ~PropertyWatch() { _twin->OnChange().Unsubscribe(_token); }
  PropertyWatch(const PropertyWatch&) = delete;
  PropertyWatch& operator=(const PropertyWatch&) = delete;

  std::vector<T> Values() const {
    std::vector<T> values;
    for (const Seen& s : seen) values.push_back(s.value);
    return values;
  }

  std::vector<Seen> seen;

 private:
  std::shared_ptr<ViewProperty<T>> _twin;
  base::HandlerId _token = 0;
};

}  // namespace core::test
