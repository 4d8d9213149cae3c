#include "platform/engine/game_object.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <typeinfo>

#include "base/exceptions.h"
#include "base/immortal.h"
#include "base/type_name.h"
#include "platform/engine/host.h"
#include "platform/engine/transform.h"

namespace platform::engine {

std::shared_ptr<GameObject> GameObject::Create(std::string name) {
  return std::make_shared<GameObject>(std::move(name));
}

std::shared_ptr<GameObject> GameObject::Create(std::string name, GameObject& parent) {
  auto object = Create(std::move(name));
  object->GetTransform().SetParent(&parent.GetTransform(), false);
  return object;
}

GameObject::GameObject(std::string name) : Object(std::move(name)) {
  auto transform = std::make_shared<Transform>();
  transform->_owner = this;
  _transform = transform.get();
  _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
  for (const auto& component : _components) component->_owner = nullptr;
}

std::vector<std::shared_ptr<Component>> GameObject::Components() const {
  std::vector<std::shared_ptr<Component>> live;
  live.reserve(_components.size());
  for (const auto& component : _components) {
    if (!component->IsDestroyed()) live.push_back(component);
  }
  return live;
}

void GameObject::Attach(const std::shared_ptr<Component>& component) {
  if (!component) throw base::ArgumentNullException("component");
  if (IsDestroyed())
    throw base::InvalidOperationException("The object " + Name() + " is destroyed.");
  if (component->weak_from_this().expired()) {
    const Component& object = *component;
    throw base::InvalidOperationException(
        base::TypeName(typeid(object), true) +
        " derives enable_shared_from_this twice; a component cannot be a Service as well.");
  }
  if (component->_owner) {
    throw base::InvalidOperationException("The component is on the object " +
                                          component->_owner->Name() + " already.");
  }
  if (auto* transform = dynamic_cast<Transform*>(component.get())) {
    // A layout rectangle takes a plain transform's place; a second transform is refused.
    if (typeid(*_transform) != typeid(Transform) || typeid(*transform) == typeid(Transform)) {
      throw base::InvalidOperationException("The object " + Name() + " has a transform already.");
    }
    transform->_localPosition = _transform->_localPosition;
    transform->_localRotation = _transform->_localRotation;
    transform->_localScale = _transform->_localScale;
    component->_owner = this;
    _components.front()->_owner = nullptr;
    _components.front() = component;
    _transform = transform;
    component->Refresh();
    return;
  }
  component->_owner = this;
  _components.push_back(component);
  component->Refresh();
}

void GameObject::Forget(const Component& component) {
  if (&component == _transform) return;  // the transform goes with its object only
  auto found =
      std::find_if(_components.begin(), _components.end(),
                   [&](const std::shared_ptr<Component>& c) { return c.get() == &component; });
  if (found == _components.end()) return;
  auto keep = *found;  // released after the list is consistent again
  _components.erase(found);
}

std::shared_ptr<GameObject> GameObject::GetChild(std::size_t index) const {
  if (index >= _children.size()) throw base::ArgumentOutOfRangeException("index");
  return _children[index];
}

const GameObject& GameObject::Root() const {
  const GameObject* object = this;
  while (auto parent = object->_parent.lock()) object = parent.get();
  return *object;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  UpdateActivation();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= LayerNames::kCount) throw base::ArgumentOutOfRangeException("layer");
  _layer = layer;
}

void GameObject::UpdateActivation() {
  const auto parent = _parent.lock();
  const bool active =
      !IsDestroyed() && _activeSelf && (parent ? parent->_activeInHierarchy : _inWorld);
  if (active == _activeInHierarchy) return;
  const auto keep = weak_from_this().lock();  // a hook may drop the last other holder
  _activeInHierarchy = active;
  for (const auto& component : Components()) {
    if (!active) component->StopAllRoutines();
    component->Refresh();
  }
  for (const auto& child : Children()) child->UpdateActivation();
}

void GameObject::Reparent(GameObject* parent, std::size_t index) {
  const auto self = shared_from_this();
  if (const auto old = _parent.lock()) {
    auto& siblings = old->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
  } else if (_inWorld) {
    DetachFromWorld();
  }
  if (parent) {
    _parent = parent->shared_from_this();
    auto& siblings = parent->_children;
    siblings.insert(
        siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), self);
  } else {
    _parent.reset();
  }
  UpdateActivation();
}

void GameObject::PlaceInWorld(Scene* scene) {
  _inWorld = true;
  _scene = scene;
  UpdateActivation();
}

void GameObject::DetachFromWorld() {
  if (auto* host = Host::Current()) host->ForgetRoot(*this);
  _inWorld = false;
  _scene = nullptr;
}

void GameObject::OnDestroyObject() {
  const auto keep = weak_from_this().lock();
  const auto children = Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyImmediate(**it);
  const auto components = Components();
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    if (it->get() == _transform) continue;
    DestroyImmediate(**it);
  }
  _transform->StopAllRoutines();
  _activeInHierarchy = false;
  if (const auto parent = _parent.lock()) {
    auto& siblings = parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    _parent.reset();
  } else if (_inWorld) {
    DetachFromWorld();
  }
  _children.clear();
}

std::string ObjectPath(const GameObject& object) {
  std::string path = object.Name();
  for (auto parent = object.Parent(); parent; parent = parent->Parent()) {
    path = parent->Name() + "/" + path;
  }
  return path;
}

namespace {

struct LayerNameTable {
  std::mutex mutex;
  std::array<std::string, LayerNames::kCount> names;
  bool filled = false;
};

LayerNameTable& TheLayerNames() {
  static base::NoDestructor<LayerNameTable> table;
  return table.Get();
}

void DefaultLayerNames(LayerNameTable& table) {
  table.names = {};
  table.names[0] = "Default";
  table.names[5] = "UI";
  table.filled = true;
}

}  // namespace

std::string LayerNames::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) throw base::ArgumentOutOfRangeException("layer");
  auto& table = TheLayerNames();
  std::lock_guard lock(table.mutex);
  if (!table.filled) DefaultLayerNames(table);
  return table.names[static_cast<std::size_t>(layer)];
}

int LayerNames::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  auto& table = TheLayerNames();
  std::lock_guard lock(table.mutex);
  if (!table.filled) DefaultLayerNames(table);
  for (int layer = 0; layer < kCount; ++layer) {
    if (table.names[static_cast<std::size_t>(layer)] == name) return layer;
  }
  return -1;
}

void LayerNames::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) throw base::ArgumentOutOfRangeException("layer");
  auto& table = TheLayerNames();
  std::lock_guard lock(table.mutex);
  if (!table.filled) DefaultLayerNames(table);
  table.names[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerNames::ResetForTesting() {
  auto& table = TheLayerNames();
  std::lock_guard lock(table.mutex);
  DefaultLayerNames(table);
}

}  // namespace platform::engine
