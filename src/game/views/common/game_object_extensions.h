#pragma once

// Small extensions over engine objects used across the view code.

#include <cstddef>
#include <iterator>
#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace game {

// The direct children of a transform in sibling order, read by index at each step (a child added
// or removed meanwhile is seen by the steps after it); each enumeration starts at the first child.
class TransformChildren {
 public:
  class Iterator {
   public:
    using value_type = platform::engine::Transform*;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Iterator(const platform::engine::Transform* parent, std::size_t index)
        : _parent(parent), _index(index) {}
    platform::engine::Transform* operator*() const {
      return &_parent->Owner().GetChild(_index)->GetTransform();
    }
    Iterator& operator++() {
      ++_index;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++_index;
      return before;
    }
    bool operator==(const Iterator& other) const {
      return AtEnd() == other.AtEnd() && (AtEnd() || _index == other._index);
    }

   private:
    bool AtEnd() const { return !_parent || _index >= _parent->Owner().ChildCount(); }

    const platform::engine::Transform* _parent = nullptr;
    std::size_t _index = 0;
  };

  explicit TransformChildren(const platform::engine::Transform& parent) : _parent(&parent) {}
  Iterator begin() const { return {_parent, 0}; }
  Iterator end() const { return {}; }

 private:
  const platform::engine::Transform* _parent;
};

class GameObjectExtensions {
 public:
  // The object's component of type T, or a new one when it has none.
  template <class T>
  static std::shared_ptr<T> GetComponentOrAdd(platform::engine::GameObject& object) {
    if (auto found = object.GetComponent<T>()) return found;
    return object.AddComponent<T>();
  }
  static TransformChildren GetChildren(const platform::engine::Transform& transform) {
    return TransformChildren(transform);
  }
};

}  // namespace game
