/*
 * Builds a GameObject tree from JSON in two passes. The first walks objects, components and
 * children recursively, creating each one and filling its fields. The second runs the steps
 * gathered in the context's deferred list, once the root exists and object paths can be looked up.
 * The context handed down gains a segment for each key or index, so a failure can name its place.
 * Fail must not return, because the code after a check relies on what was checked.
 */
#include "platform/engine/template_reader.h"

#include <exception>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "json/json_main.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/transform.h"

namespace platform::engine {
namespace {

// The child of that name, or none.
std::shared_ptr<GameObject> TemplateChildNamed(const GameObject& object, std::string_view name) {
  for (const auto& child : object.Children()) {
    if (child->Name() == name) return child;
  }
  return nullptr;
}

std::shared_ptr<Component> ReadTemplateComponent(GameObject& object, const json::Value& value,
                                                 const FieldReadContext& context) {
  if (value.GetKind() != json::Value::Kind::Object) context.Fail("a component object is expected");
  const json::Value* typeValue = nullptr;
  // The type is found in a pass of its own, since it decides how the other keys are read and may
  // stand after them.
  for (const auto& [key, item] : value.AsObject()) {
    if (key == "type") typeValue = &item;
  }
  if (!typeValue) context.Fail("the component has no type");
  const std::string& typeName = ReadEngineText(*typeValue, context.At("type"));
  const auto type = ComponentRegistry::Shared().Find(typeName);
  if (!type) context.At("type").Fail("unknown component type " + typeName);

  std::shared_ptr<Component> component;
  Transform& transform = object.GetTransform();
  // On a polymorphic reference typeid gives the dynamic type, so this matches an entry naming the
  // exact type of the transform the object already has. That transform is filled in place; a
  // component of another type is created and added.
  if (type->type == typeid(transform)) {
    component = std::static_pointer_cast<Component>(transform.shared_from_this());
  } else {
    if (!type->create)
      context.At("type").Fail("the component type " + typeName + " cannot be made");
    component = type->create();
    object.AddComponentObject(component);
  }
  for (const auto& [key, item] : value.AsObject()) {
    if (key == "type") continue;
    const auto inner = context.At(key);
    if (key == "enabled") {
      component->SetEnabled(ReadEngineFlag(item, inner));
      continue;
    }
    const auto* field = type->FindField(key);
    if (!field) inner.Fail("unknown field " + key + " of " + typeName);
    field->read(*component, item, inner);
  }
  return component;
}

// Reads one object and, by recursion, its children. All levels append to the same `keep`, so the
// components of the whole tree stay owned until the references are resolved.
std::shared_ptr<GameObject> ReadTemplateObject(const json::Value& value,
                                               const FieldReadContext& context,
                                               std::vector<std::shared_ptr<Component>>& keep) {
  if (value.GetKind() != json::Value::Kind::Object) context.Fail("an object is expected");
  std::string name;
  // The name is needed by Create before any other key can be applied, so it is read first and
  // skipped in the second loop. An object without one gets an empty name.
  for (const auto& [key, item] : value.AsObject()) {
    if (key == "name") name = ReadEngineText(item, context.At(key));
  }
  auto object = GameObject::Create(name);
  for (const auto& [key, item] : value.AsObject()) {
    const auto inner = context.At(key);
    if (key == "name") continue;
    if (key == "active") {
      object->SetActive(ReadEngineFlag(item, inner));
    } else if (key == "tag") {
      object->SetTag(ReadEngineText(item, inner));
    } else if (key == "layer") {
      const std::string& layer = ReadEngineText(item, inner);
      // A layer name wins over a number: the value is read as an integer only when no layer has
      // that name. The range check comes before the cast to int, so a huge number fails instead of
      // being narrowed into a valid layer.
      int number = LayerNames::NameToLayer(layer);
      if (number < 0) {
        const int64_t parsed = ReadEngineInteger(item, inner);
        if (parsed < 0 || parsed >= LayerNames::kCount) inner.Fail("no engine layer " + layer);
        number = static_cast<int>(parsed);
      }
      object->SetLayer(number);
    } else if (key == "components") {
      if (item.GetKind() != json::Value::Kind::Array) inner.Fail("a list is expected");
      for (std::size_t i = 0; i < item.AsArray().size(); ++i) {
        keep.push_back(
            ReadTemplateComponent(*object, item.AsArray()[i], inner.At(std::to_string(i))));
      }
    } else if (key == "children") {
      if (item.GetKind() != json::Value::Kind::Array) inner.Fail("a list is expected");
      for (std::size_t i = 0; i < item.AsArray().size(); ++i) {
        auto child = ReadTemplateObject(item.AsArray()[i], inner.At(std::to_string(i)), keep);
        child->GetTransform().SetParent(&object->GetTransform(), false);
      }
    } else {
      inner.Fail("unknown key " + key);
    }
  }
  return object;
}

}  // namespace

std::shared_ptr<GameObject> ReadTemplate(std::string_view text, const std::string& file) {
  json::Value tree;
  // Only the parse is wrapped, to put the file name before its message. Faults found while reading
  // the tree pass through unchanged, as they carry the file and pointer from their context.
  try {
    tree = json::Parse(text);
  } catch (const std::exception& e) {
    throw base::FormatException(file + ": " + e.what());
  }
  return ReadTemplateValue(tree, FieldReadContext(file, ""));
}

std::shared_ptr<GameObject> ReadTemplateValue(const json::Value& value,
                                              const FieldReadContext& outer) {
  // Works on a copy, so the deferred list and the lookup set below belong to this call and the
  // caller's context stays as it was.
  FieldReadContext context = outer;
  context.deferred = std::make_shared<std::vector<std::function<void()>>>();
  std::shared_ptr<GameObject> root;
  // Captures root by reference because it is still empty here and stays so through the first pass,
  // when each lookup answers none. The reference is to a local, so no copy of the context may look
  // up objects after this function returns.
  context.findObject = [&root](std::string_view path) -> std::shared_ptr<GameObject> {
    if (!path.starts_with("@") || !root) return nullptr;
    path.remove_prefix(1);
    auto object = root;
    // Takes one segment per turn: "Body/Icon" steps to the child Body, then to its child Icon, and
    // ends with an empty path. A bare "@" skips the loop and gives the root; a missing child ends
    // it with none.
    while (object && !path.empty()) {
      const auto slash = path.find('/');
      object = TemplateChildNamed(*object, path.substr(0, slash));
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return object;
  };
  // The steps hold copies of the context, and so the list itself: emptied on every way out, or
  // list and steps would keep each other alive.
  struct StepsEmptier {
    std::vector<std::function<void()>>& steps;
    ~StepsEmptier() { steps.clear(); }
  } emptier{*context.deferred};
  std::vector<std::shared_ptr<Component>> keep;  // holds the components the references fill
  root = ReadTemplateObject(value, context, keep);
  // Runs only after root is assigned, so a reference may point to an object that comes later in
  // the file.
  for (const auto& resolve : *context.deferred) resolve();
  return root;
}

}  // namespace platform::engine
