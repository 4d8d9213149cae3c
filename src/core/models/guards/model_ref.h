#pragma once

// A reference into the model that long-lived objects (view models) may keep, but make and follow
// only with a guard in hand.

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "base/exceptions.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/model.h"

namespace core {

template <class T>
class ModelRef {
 public:
  // An empty reference.
  ModelRef() noexcept = default;
  static ModelRef Empty() noexcept { return ModelRef(); }

  // ArgumentNullException ("model") without an acquired guard.
  ModelRef(GuardRef<IModel> model, std::shared_ptr<T> reference)
      : _reference(std::move(reference)) {
    Require(model);
  }

  bool IsNull() const noexcept { return _reference == nullptr; }

  // ArgumentNullException ("model") without an acquired guard.
  const std::shared_ptr<T>& Get(GuardRef<IModel> model) const {
    Require(model);
    return _reference;
  }

  // Identity of the referenced objects.
  friend bool operator==(const ModelRef& a, const ModelRef& b) noexcept {
    return a._reference == b._reference;
  }

  // Equality of the referenced objects by their own equality (identity when they have none);
  // two empty references are equal, an empty one is unequal to any other.
  bool Equals(const ModelRef& other) const {
    if (!_reference || !other._reference) return !_reference && !other._reference;
    if constexpr (std::equality_comparable<T>) {
      return *_reference == *other._reference;
    } else {
      return _reference == other._reference;
    }
  }

  // The referenced object's hash (its address when it has none), 0 when empty.
  size_t GetHashCode() const {
    if (!_reference) return 0;
    if constexpr (std::is_default_constructible_v<std::hash<T>>) {
      return std::hash<T>()(*_reference);
    } else {
      return std::hash<const T*>()(_reference.get());
    }
  }

 private:
  static void Require(const GuardRef<IModel>& model) {
    if (!model.Acquired()) throw base::ArgumentNullException("model");
  }

  std::shared_ptr<T> _reference;
};

// The constructor as functions: MakeRef(guard, reference), AsRef(reference, guard).
template <class T>
ModelRef<T> MakeRef(GuardRef<IModel> model, std::shared_ptr<T> reference) {
  return ModelRef<T>(model, std::move(reference));
}

template <class T>
ModelRef<T> AsRef(std::shared_ptr<T> self, GuardRef<IModel> model) {
  return ModelRef<T>(model, std::move(self));
}

}  // namespace core

template <class T>
struct std::hash<core::ModelRef<T>> {
  size_t operator()(const core::ModelRef<T>& reference) const { return reference.GetHashCode(); }
};
