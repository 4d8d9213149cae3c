#pragma once

// Component lookups of the view framework, used by bindings, data contexts and layers for every
// item view and binding: the components are read into pooled lists, never into a list made per
// call. Main thread only.

#include <exception>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "core/models/collections/list_pool.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace core {

// The first component of type T on the object, or none (also for no object).
template <class T>
std::shared_ptr<T> GetComponentCached(const platform::engine::GameObject* obj) {
  if (!obj) return nullptr;
  auto loan = ListPool<std::shared_ptr<T>>::Get();
  auto& components = loan.List();
  obj->GetComponents(components);
  return components.empty() ? nullptr : components.front();
}
template <class T>
std::shared_ptr<T> GetComponentCached(const platform::engine::Transform* transform) {
  return transform ? GetComponentCached<T>(&transform->Owner()) : nullptr;
}

// GetComponentCached<T>, else a new T on the object; none for no object.
template <class T>
std::shared_ptr<T> GetOrAddComponent(platform::engine::GameObject* obj) {
  if (!obj) return nullptr;
  if (auto found = GetComponentCached<T>(obj)) return found;
  return obj->AddComponent<T>();
}

// The component of type T on the first direct child (in child order) that has one; grandchildren
// are not searched. None for no object or no such child.
template <class T>
std::shared_ptr<T> GetChildComponent(const platform::engine::GameObject* obj) {
  if (!obj) return nullptr;
  for (std::size_t i = 0; i < obj->ChildCount(); ++i) {
    if (auto found = GetComponentCached<T>(obj->GetChild(i).get())) return found;
  }
  return nullptr;
}

// The same by run-time type: a component whose own type is exactly `type`.
std::shared_ptr<platform::engine::Component> GetChildComponent(
    const platform::engine::GameObject& obj, std::type_index type);

// Runs `action` for every component of type T on the object and below it, depth first, inactive
// objects only when asked. The components are collected first, so the action may change the
// tree; what the action throws ends the loop and reaches the caller after the list went back to
// the pool.
template <class T>
void ForEachComponentRecursive(const platform::engine::GameObject* obj,
                               const std::function<void(T&)>& action, bool includeInactive) {
  if (!obj) return;
  auto loan = ListPool<std::shared_ptr<T>>::Get();
  auto& components = loan.List();
  obj->GetComponentsInChildren(components, includeInactive);
  for (const auto& component : components) action(*component);
}
template <class T>
void ForEachComponentRecursive(const platform::engine::Component& component,
                               const std::function<void(T&)>& action, bool includeInactive) {
  ForEachComponentRecursive<T>(&component.Owner(), action, includeInactive);
}

// Walks up from `transform` while the current one has a parent: true once the current one is
// `parent`. The topmost transform is never compared, so a topmost `parent` is never found.
bool HasInParent(const platform::engine::Transform* transform,
                 const platform::engine::Transform* parent);

// A template asset, not part of a loaded scene.
bool IsPrefab(const platform::engine::GameObject& obj);

}  // namespace core
