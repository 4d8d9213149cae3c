#include "platform/engine/component.h"

#include <exception>
#include <typeinfo>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "platform/engine/console.h"

namespace platform::engine {

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (!Active()) return;
  Call(enabled ? &Component::OnEnable : &Component::OnDisable);
}

bool Component::Active() const { return _owner && _owner->IsAlive() && _owner->ActiveSelf(); }

void Component::Call(void (Component::*hook)()) {
  try {
    (this->*hook)();
  } catch (...) {
    Console::Error(base::TypeName(typeid(*this), true) + ": " +
                   base::DescribeException(std::current_exception()));
  }
}

void Component::CallPause(bool paused) {
  try {
    OnAppPause(paused);
  } catch (...) {
    Console::Error(base::TypeName(typeid(*this), true) + ": " +
                   base::DescribeException(std::current_exception()));
  }
}

void GameObject::Attach(const std::shared_ptr<Component>& component) {
  if (!_alive) throw base::InvalidOperationException("The object " + _name + " is destroyed.");
  if (component->weak_from_this().expired()) {
    const Component& object = *component;
    throw base::InvalidOperationException(
        base::TypeName(typeid(object), true) +
        " derives enable_shared_from_this twice; a component cannot be a Service as well.");
  }
  component->_owner = this;
  _components.push_back(component);
  component->Call(&Component::OnCreate);
  if (_active && component->_enabled) component->Call(&Component::OnEnable);
}

void GameObject::SetActive(bool active) {
  if (_active == active) return;
  _active = active;
  if (!_alive) return;
  for (const auto& component : Components()) {
    if (component->_enabled) component->Call(active ? &Component::OnEnable : &Component::OnDisable);
  }
}

void GameObject::Destroy() {
  if (!_alive) return;
  auto components = Components();
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    if (_active && (*it)->_enabled) (*it)->Call(&Component::OnDisable);
    (*it)->Call(&Component::OnDestroy);
  }
  _alive = false;
}

}  // namespace platform::engine
