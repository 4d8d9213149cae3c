/*
 * Holds the component types by name and by run-time type, and reads the plain values that
 * templates give to their fields. Registration builds an immutable description and files it in
 * both maps under one lock; lookups hand out shared ownership of it. The readers check a value's
 * kind and content and report a mismatch through a context that carries the file and the JSON
 * pointer, extended by one step for each nested value.
 */
#include "platform/engine/component_registry.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "base/exceptions.h"
#include "base/immortal.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_components.h"

namespace platform::engine {

const ComponentFieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  // The first match wins, and base fields are listed first, so a base's field hides a derived one
  // of the same name.
  for (const auto& field : fields) {
    if (field.name == fieldName) return &field;
  }
  return nullptr;
}

const ComponentMethodInfo* ComponentType::FindMethod(std::string_view methodName) const {
  for (const auto& method : methods) {
    if (method.name == methodName) return &method;
  }
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Shared() {
  static base::NoDestructor<ComponentRegistry> registry;
  return registry.Get();
}

// Registers on this instance and not through Shared(), whose static object may be the very one
// under construction.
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
    // Registering a type again keeps the first description, so pointers already handed out stay
    // the current ones.
    if (found->second->type == shared->type) return;
    throw base::InvalidOperationException("The component name " + shared->name +
                                          " is registered for another type.");
  }
  // This map takes its share first, because the next line moves the pointer away.
  _contents.byType[shared->type] = shared;
  _contents.byName.emplace(shared->name, std::move(shared));
}

std::shared_ptr<const ComponentType> ComponentRegistry::Find(std::string_view name) const {
  std::lock_guard lock(_mutex);
  auto found = _contents.byName.find(name);
  // The caller's share keeps the description alive even if Restore drops it from the registry.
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
  // Copies the maps but shares the descriptions, which are const; later registrations don't reach
  // the saved copy.
  return _contents;
}

void ComponentRegistry::Restore(Contents contents) {
  std::lock_guard lock(_mutex);
  std::swap(_contents, contents);  // the old contents go after the lock
}

}  // namespace platform::engine

namespace platform::engine {

void FieldReadContext::Fail(const std::string& what) const {
  throw base::FormatException(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + what);
}

FieldReadContext FieldReadContext::At(std::string_view step) const {
  // The copy shares the deferred list, so steps queued at any depth end up in the one list the
  // reader runs.
  FieldReadContext inner = *this;
  std::string escaped;
  for (char c : step) {
    // JSON pointer escaping, done in one pass so that an inserted tilde isn't escaped again: the
    // step a/b~c is appended as /a~1b~0c.
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  inner.pointer += "/" + escaped;
  return inner;
}

bool ReadEngineFlag(const json::Value& value, const FieldReadContext& context) {
  if (value.GetKind() != json::Value::Kind::Bool) context.Fail("a flag is expected");
  return value.AsBool();
}

const std::string& ReadEngineText(const json::Value& value, const FieldReadContext& context) {
  if (value.GetKind() != json::Value::Kind::Text) context.Fail("a text is expected");
  return value.AsText();
}

int64_t ReadEngineInteger(const json::Value& value, const FieldReadContext& context) {
  const std::string& text = ReadEngineText(value, context);
  int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be consumed: 12 passes, while 12.5 stops at the point and fails. A leading
  // space or plus sign and a number beyond 64 bits fail too.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    context.Fail("an integer is expected");
  }
  return number;
}

double ReadEngineFloat(const json::Value& value, const FieldReadContext& context) {
  const std::string& text = ReadEngineText(value, context);
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars also accepts inf and nan, which the finite check turns away.
  if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
      !std::isfinite(number)) {
    context.Fail("a number is expected");
  }
  return number;
}

std::vector<float> ReadEngineNumbers(const json::Value& value, std::size_t minCount,
                                     std::size_t maxCount, const FieldReadContext& context) {
  // The kind is tested first, so AsArray is reached only for an array. With limits 3 and 4, a list
  // of five fails with "a list of 3 to 4 numbers is expected".
  if (value.GetKind() != json::Value::Kind::Array || value.AsArray().size() < minCount ||
      value.AsArray().size() > maxCount) {
    context.Fail(minCount == maxCount
                     ? "a list of " + std::to_string(minCount) + " numbers is expected"
                     : "a list of " + std::to_string(minCount) + " to " + std::to_string(maxCount) +
                           " numbers is expected");
  }
  std::vector<float> numbers;
  const auto& items = value.AsArray();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The index joins the pointer, so a bad third number under /Tint is reported at /Tint/2.
    numbers.push_back(static_cast<float>(ReadEngineFloat(items[i], context.At(std::to_string(i)))));
  }
  return numbers;
}

std::shared_ptr<GameObject> ResolveEngineReference(const std::string& reference,
                                                   const FieldReadContext& context) {
  // A context without a lookup function fails the same way as an unknown path; Fail throws, so the
  // returned object is never null.
  auto object = context.findObject ? context.findObject(reference) : nullptr;
  if (!object) context.Fail("no object at " + reference);
  return object;
}

// The result has lost its static type: Read casts it back to the type it passed here, so the two
// must agree. Null makes Read fail with the asset's path.
std::shared_ptr<void> LoadEngineAsset(const std::string& path, std::type_index type) {
  return Resources::LoadUntyped(path, type);
}

}  // namespace platform::engine
