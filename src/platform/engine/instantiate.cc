/*
 * Copies an object tree in two passes that share an ObjectRemap and a list of copied components.
 * CopyStructure first builds the objects and components and records each original with its copy.
 * Instantiate then copies the registered fields with the complete remap, so a field can refer to
 * an object anywhere in the tree, even one built after its own component. Attaching to the parent
 * comes last, so an exception in either pass leaves the parent untouched.
 */
#include "platform/engine/instantiate.h"

#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "platform/engine/component_registry.h"

namespace platform::engine {
namespace {

struct CopiedComponent {
  const Component* original;
  std::shared_ptr<Component> copy;
  std::shared_ptr<const ComponentType> type;
};

std::shared_ptr<const ComponentType> RegisteredTypeOf(const Component& component) {
  // typeid of a polymorphic reference gives the dynamic type, so the lookup is by the component's
  // most derived class.
  auto type = ComponentRegistry::Shared().Find(std::type_index(typeid(component)));
  if (!type) {
    throw base::InvalidOperationException(
        "The component type " + base::TypeName(typeid(component), true) + " is not registered.");
  }
  return type;
}

// The tree without field values: objects, their flags, and fresh components.
std::shared_ptr<GameObject> CopyStructure(const GameObject& original, ObjectRemap& remap,
                                          std::vector<CopiedComponent>& components) {
  auto copy = GameObject::Create(original.Name());
  copy->SetActive(original.ActiveSelf());
  copy->SetLayer(original.Layer());
  copy->SetTag(original.Tag());
  remap.Add(original, copy);
  for (const auto& component : original.Components()) {
    auto type = RegisteredTypeOf(*component);
    std::shared_ptr<Component> made;
    const Component& originalComponent = *component;
    // The copy already has a transform from its creation, so a plain Transform is paired with that
    // one instead of being made a second time. A transform of a derived type goes through its
    // factory below.
    if (&originalComponent == &original.GetTransform()) {
      if (typeid(originalComponent) == typeid(Transform)) {
        made = std::static_pointer_cast<Component>(copy->GetTransform().shared_from_this());
      }
    }
    if (!made) {
      if (!type->create) {
        throw base::InvalidOperationException("The component type " + type->name +
                                              " cannot be made.");
      }
      made = type->create();
      // Set before the component is attached, so that it joins the object with its enabled state
      // already in place.
      made->SetEnabled(component->Enabled());
      copy->AddComponentObject(made);
    }
    remap.Add(*component, made);
    components.push_back({component.get(), made, std::move(type)});
  }
  for (const auto& child : original.Children()) {
    auto childCopy = CopyStructure(*child, remap, components);
    childCopy->GetTransform().SetParent(&copy->GetTransform(), false);
  }
  return copy;
}

}  // namespace

std::shared_ptr<GameObject> Instantiate(const GameObject& original, Transform* parent) {
  ObjectRemap remap;
  std::vector<CopiedComponent> components;
  auto copy = CopyStructure(original, remap, components);
  for (const auto& component : components) {
    for (const auto& field : component.type->fields) {
      field.copy(*component.original, *component.copy, remap);
    }
  }
  if (parent) copy->GetTransform().SetParent(parent, false);
  return copy;
}

}  // namespace platform::engine
