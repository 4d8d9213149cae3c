#include "platform/engine/component_registry.h"

#include "base/exceptions.h"
#include "base/immortal.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_components.h"

namespace platform::engine {

const ComponentFieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  for (const auto& field : fields) {
    if (field.name == fieldName) return &field;
  }
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Shared() {
  static base::NoDestructor<ComponentRegistry> registry;
  return registry.Get();
}

ComponentRegistry::ComponentRegistry() {
  Register<Transform>();
  Register<RectTransform>();
  RegisterUiComponents(*this);
}

void ComponentRegistry::Add(ComponentType type) {
  auto shared = std::make_shared<const ComponentType>(std::move(type));
  std::lock_guard lock(_mutex);
  auto found = _contents.byName.find(shared->name);
  if (found != _contents.byName.end()) {
    if (found->second->type == shared->type) return;
    throw base::InvalidOperationException("The component name " + shared->name +
                                          " is registered for another type.");
  }
  _contents.byType[shared->type] = shared;
  _contents.byName.emplace(shared->name, std::move(shared));
}

std::shared_ptr<const ComponentType> ComponentRegistry::Find(std::string_view name) const {
  std::lock_guard lock(_mutex);
  auto found = _contents.byName.find(name);
  return found == _contents.byName.end() ? nullptr : found->second;
}

std::shared_ptr<const ComponentType> ComponentRegistry::Find(std::type_index type) const {
  std::lock_guard lock(_mutex);
  auto found = _contents.byType.find(type);
  return found == _contents.byType.end() ? nullptr : found->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::lock_guard lock(_mutex);
  std::vector<std::string> names;
  for (const auto& [name, type] : _contents.byName) names.push_back(name);
  return names;
}

ComponentRegistry::Contents ComponentRegistry::Save() const {
  std::lock_guard lock(_mutex);
  return _contents;
}

void ComponentRegistry::Restore(Contents contents) {
  std::lock_guard lock(_mutex);
  std::swap(_contents, contents);  // the old contents go after the lock
}

}  // namespace platform::engine
