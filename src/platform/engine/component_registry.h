#pragma once

// The engine's component registry: each component type by its name, with a factory and the list
// of fields an editor would set. It serves Instantiate (only listed fields are copied, so run-time
// state starts fresh), the template readers and the lint. A library registers its types from one
// registration function; the engine's own (Transform, RectTransform, the UI controls) are there
// from the start. Main thread by design; the registry is locked all the same.
//
//   class CanvasLayerSetup : public Component {
//    public:
//     bool UseRootResolution = false;
//     ENGINE_COMPONENT(CanvasLayerSetup, Component, EF(UseRootResolution));
//   };
//   ComponentRegistry::Shared().Register<CanvasLayerSetup>();
//
// Field kinds: flags, integers, floats, texts, enumerations, colours, vectors, ObjectRefs, nested
// records (ENGINE_RECORD), lists of these, and types with a text form (`Text()` and
// `SetText(text)`, as binding paths have). An ObjectRef into the copied tree points into the copy;
// others stay.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/vector.h"

namespace platform::engine {

// What Instantiate copied: each original object and component with its copy.
class ObjectRemap {
 public:
  void Add(const Object& original, std::shared_ptr<Object> copy) {
    _copies.emplace(&original, std::move(copy));
  }
  // The copy of `original`, or none when it lies outside the copied tree.
  std::shared_ptr<Object> Find(const Object* original) const {
    auto found = _copies.find(original);
    return found == _copies.end() ? nullptr : found->second;
  }

 private:
  std::map<const Object*, std::shared_ptr<Object>> _copies;
};

template <class T, class = void>
struct HasEngineFields : std::false_type {};
template <class T>
struct HasEngineFields<T, std::void_t<decltype(T::template engine_fields<T>())>> : std::true_type {
};

template <class T, class = void>
struct HasTextForm : std::false_type {};
template <class T>
struct HasTextForm<T, std::void_t<decltype(std::declval<const T&>().Text()),
                                  decltype(std::declval<T&>().SetText(std::string()))>>
    : std::true_type {};

template <class T>
struct IsObjectRef : std::false_type {};
template <class T>
struct IsObjectRef<ObjectRef<T>> : std::true_type {};

template <class T>
struct IsFieldList : std::false_type {};
template <class T>
struct IsFieldList<std::vector<T>> : std::true_type {};

// How a field's value is copied, and its kind's name (defined below).
template <class F>
struct EngineFieldTraits {
  static std::string Kind() {
    if constexpr (std::is_same_v<F, bool>) {
      return "flag";
    } else if constexpr (std::is_enum_v<F>) {
      return "enum";
    } else if constexpr (std::is_integral_v<F>) {
      return "integer";
    } else if constexpr (std::is_floating_point_v<F>) {
      return "float";
    } else if constexpr (std::is_same_v<F, std::string>) {
      return "text";
    } else if constexpr (std::is_same_v<F, Color>) {
      return "colour";
    } else if constexpr (std::is_same_v<F, Vector2> || std::is_same_v<F, Vector3>) {
      return "vector";
    } else if constexpr (std::is_same_v<F, Quaternion>) {
      return "rotation";
    } else if constexpr (IsObjectRef<F>::value) {
      return "reference";
    } else if constexpr (IsFieldList<F>::value) {
      return "list of " + EngineFieldTraits<typename F::value_type>::Kind();
    } else if constexpr (HasEngineFields<F>::value) {
      return "record";
    } else if constexpr (HasTextForm<F>::value) {
      return "text form";
    } else {
      static_assert(!sizeof(F*), "a component field of a kind the registry does not know");
    }
  }

  static void Copy(const F& from, F& to, const ObjectRemap& remap);
};

// One field of a component type.
struct ComponentFieldInfo {
  std::string name;
  std::string kind;
  // Copies the field from one instance of the type to another.
  std::function<void(const Component& from, Component& to, const ObjectRemap& remap)> copy;
};

template <class T, class F>
struct ComponentField {
  using value_type = F;
  std::string_view name;
  F T::*member;
};

template <class T, class F>
constexpr ComponentField<T, F> MakeComponentField(std::string_view name, F T::*member) {
  return {name, member};
}

// Calls `visit(field)` for each listed field of T, its base's first when the base lists fields.
template <class T, class V>
void ForEachEngineField(V&& visit) {
  if constexpr (!std::is_same_v<typename T::engine_base, void>) {
    if constexpr (HasEngineFields<typename T::engine_base>::value) {
      ForEachEngineField<typename T::engine_base>(visit);
    }
  }
  std::apply([&](auto... field) { (visit(field), ...); }, T::template engine_fields<T>());
}

template <class F>
void EngineFieldTraits<F>::Copy(const F& from, F& to, const ObjectRemap& remap) {
  if constexpr (IsObjectRef<F>::value) {
    const auto target = from.Target();
    const auto copy = target ? remap.Find(target.get()) : nullptr;
    if (!copy) {
      to = from;
    } else {
      using T = std::remove_cvref_t<decltype(*from.Target())>;
      to = F(std::dynamic_pointer_cast<T>(copy));
    }
  } else if constexpr (IsFieldList<F>::value) {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
      EngineFieldTraits<typename F::value_type>::Copy(from[i], to[i], remap);
    }
  } else if constexpr (HasEngineFields<F>::value) {
    ForEachEngineField<F>([&](auto field) {
      using V = typename decltype(field)::value_type;
      EngineFieldTraits<V>::Copy(from.*(field.member), to.*(field.member), remap);
    });
  } else {
    to = from;
  }
}

// The listed fields of a component type T.
template <class T>
std::vector<ComponentFieldInfo> EngineFieldsOf() {
  std::vector<ComponentFieldInfo> fields;
  ForEachEngineField<T>([&](auto field) {
    using V = typename decltype(field)::value_type;
    fields.push_back(ComponentFieldInfo{
        std::string(field.name), EngineFieldTraits<V>::Kind(),
        [member = field.member](const Component& from, Component& to, const ObjectRemap& remap) {
          EngineFieldTraits<V>::Copy(static_cast<const T&>(from).*member,
                                     static_cast<T&>(to).*member, remap);
        }});
  });
  return fields;
}

// A registered component type.
struct ComponentType {
  std::string name;      // the class's name, as templates name it
  std::string baseName;  // the registered base's name, empty when none
  std::type_index type = typeid(void);
  // A fresh instance; none for a type without a default constructor.
  std::function<std::shared_ptr<Component>()> create;
  std::vector<ComponentFieldInfo> fields;

  const ComponentFieldInfo* FindField(std::string_view fieldName) const;
};

class ComponentRegistry {
 public:
  // The process-wide registry, with the engine's own types.
  static ComponentRegistry& Shared();

  // Registers T under its ENGINE_COMPONENT name; a second registration of the same type does
  // nothing, another type under a taken name is InvalidOperationException.
  template <class T>
  void Register() {
    static_assert(std::is_base_of_v<Component, T>, "a component derives Component");
    static_assert(HasEngineFields<T>::value, "a registered component declares ENGINE_COMPONENT");
    ComponentType type;
    type.name = std::string(T::engine_type_name());
    if constexpr (HasEngineFields<typename T::engine_base>::value) {
      type.baseName = std::string(T::engine_base::engine_type_name());
    }
    type.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T>) {
      type.create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
    }
    type.fields = EngineFieldsOf<T>();
    Add(std::move(type));
  }

  // None when no type has that name or that run-time type.
  std::shared_ptr<const ComponentType> Find(std::string_view name) const;
  std::shared_ptr<const ComponentType> Find(std::type_index type) const;
  std::vector<std::string> Names() const;

  // The registered types, to put back after a test.
  struct Contents {
    std::map<std::string, std::shared_ptr<const ComponentType>, std::less<>> byName;
    std::map<std::type_index, std::shared_ptr<const ComponentType>> byType;
  };
  Contents Save() const;
  void Restore(Contents contents);

  // With the engine's own types; tests may make their own.
  ComponentRegistry();

 private:
  void Add(ComponentType type);

  mutable std::mutex _mutex;  // guards _contents
  Contents _contents;
};

}  // namespace platform::engine

// In the public section of a component or record class: its name, its registered base (Component,
// or void for a record) and its editor fields. NOLINTBEGIN(bugprone-macro-parentheses): T and Base
// are types.
#define ENGINE_COMPONENT(T, Base, ...)                                \
  using engine_self [[maybe_unused]] = T;                             \
  using engine_base [[maybe_unused]] = Base;                          \
  static constexpr std::string_view engine_type_name() { return #T; } \
  template <class engine_component = T>                               \
  static auto engine_fields() {                                       \
    using engine_self [[maybe_unused]] = engine_component;            \
    return std::make_tuple(__VA_ARGS__);                              \
  }                                                                   \
  static_assert(true, "")
#define ENGINE_RECORD(T, ...) ENGINE_COMPONENT(T, void, __VA_ARGS__)
// A field by its member name, or under another name.
#define EF(name) ::platform::engine::MakeComponentField(#name, &engine_self::name)
#define EFN(text, member) ::platform::engine::MakeComponentField(text, &engine_self::member)
// NOLINTEND(bugprone-macro-parentheses)
