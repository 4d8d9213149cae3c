/*
 * Searches direct children by exact run-time type and walks parent chains, reading the tree
 * without changing it.
 */
#include "core/views/game_object_extensions.h"

namespace core {

std::shared_ptr<platform::engine::Component> GetChildComponent(
    const platform::engine::GameObject& obj, std::type_index type) {
  for (std::size_t i = 0; i < obj.ChildCount(); ++i) {
    for (const auto& component : obj.GetChild(i)->Components()) {
      // typeid needs a reference to the object to give its dynamic type; a class derived from the
      // wanted one does not match.
      const platform::engine::Component& candidate = *component;
      if (std::type_index(typeid(candidate)) == type) return component;
    }
  }
  return nullptr;
}

bool HasInParent(const platform::engine::Transform* transform,
                 const platform::engine::Transform* parent) {
  // The start is compared too, so a transform that has a parent counts as being in itself.
  for (const auto* current = transform; current && current->Parent(); current = current->Parent()) {
    if (current == parent) return true;
  }
  return false;
}

bool IsPrefab(const platform::engine::GameObject& obj) { return obj.IsPrefab(); }

}  // namespace core
