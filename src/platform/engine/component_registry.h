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

#include <cstdint>
#include <functional>
#include <limits>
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

#include "json/value.h"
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

class GameObject;

// What a template reader passes to the fields it fills: the file and the JSON pointer of the value
// for the errors, and the references to resolve once the whole tree exists.
class FieldReadContext {
 public:
  FieldReadContext(std::string file, std::string pointer)
      : file(std::move(file)), pointer(std::move(pointer)) {}

  // A FormatException naming the file and the value's pointer.
  [[noreturn]] void Fail(const std::string& what) const;
  // The value's own context, one step deeper.
  FieldReadContext At(std::string_view step) const;

  // The object at an "@" path ("@", "@Body/Icon") of the tree being read, or none.
  std::function<std::shared_ptr<GameObject>(std::string_view path)> findObject;
  // Steps run once every object and component of the tree exists.
  std::shared_ptr<std::vector<std::function<void()>>> deferred =
      std::make_shared<std::vector<std::function<void()>>>();

  std::string file;
  std::string pointer;
};

// Enumerations read by name declare, beside the type, a function found by argument-dependent
// lookup: `std::vector<std::pair<std::string_view, Mode>> EngineEnumNames(Mode)`. Others are read
// from their number.
template <class E, class = void>
struct HasEngineEnumNames : std::false_type {};
template <class E>
struct HasEngineEnumNames<E, std::void_t<decltype(EngineEnumNames(E{}))>> : std::true_type {};

// Reading of the plain kinds (component_registry.cc).
bool ReadEngineFlag(const json::Value& value, const FieldReadContext& context);
int64_t ReadEngineInteger(const json::Value& value, const FieldReadContext& context);
double ReadEngineFloat(const json::Value& value, const FieldReadContext& context);
const std::string& ReadEngineText(const json::Value& value, const FieldReadContext& context);
// A list of `count` numbers (vectors, colours).
std::vector<float> ReadEngineNumbers(const json::Value& value, std::size_t minCount,
                                     std::size_t maxCount, const FieldReadContext& context);
// The object an "@" reference names; a dangling one fails.
std::shared_ptr<GameObject> ResolveEngineReference(const std::string& reference,
                                                   const FieldReadContext& context);
std::shared_ptr<void> LoadEngineAsset(const std::string& path, std::type_index type);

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
  // Fills `to` from a template's value, failing with the context's FormatException.
  static void Read(const json::Value& value, F& to, const FieldReadContext& context);
};

// One field of a component type.
struct ComponentFieldInfo {
  std::string name;
  std::string kind;
  // Copies the field from one instance of the type to another.
  std::function<void(const Component& from, Component& to, const ObjectRemap& remap)> copy;
  // Fills the field of an instance from a template's value.
  std::function<void(Component& to, const json::Value& value, const FieldReadContext& context)>
      read;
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

// A method an animation event may call by its name (EM), listed beside the fields.
template <class C>
struct ComponentMethod {
  using is_engine_method = void;
  std::string_view name;
  void (C::*method)();
};

template <class C>
constexpr ComponentMethod<C> MakeComponentMethod(std::string_view name, void (C::*method)()) {
  return {name, method};
}

template <class X, class = void>
struct IsEngineMethod : std::false_type {};
template <class X>
struct IsEngineMethod<X, std::void_t<typename X::is_engine_method>> : std::true_type {};

// Calls `visit(field)` for each listed field of T, its base's first when the base lists fields.
template <class T, class V>
void ForEachEngineField(V&& visit) {
  if constexpr (!std::is_same_v<typename T::engine_base, void>) {
    if constexpr (HasEngineFields<typename T::engine_base>::value) {
      ForEachEngineField<typename T::engine_base>(visit);
    }
  }
  std::apply(
      [&](auto... field) {
        (
            [&] {
              if constexpr (!IsEngineMethod<decltype(field)>::value) visit(field);
            }(),
            ...);
      },
      T::template engine_fields<T>());
}

// Calls `visit(method)` for each listed method of T, its base's first.
template <class T, class V>
void ForEachEngineMethod(V&& visit) {
  if constexpr (!std::is_same_v<typename T::engine_base, void>) {
    if constexpr (HasEngineFields<typename T::engine_base>::value) {
      ForEachEngineMethod<typename T::engine_base>(visit);
    }
  }
  std::apply(
      [&](auto... entry) {
        (
            [&] {
              if constexpr (IsEngineMethod<decltype(entry)>::value) visit(entry);
            }(),
            ...);
      },
      T::template engine_fields<T>());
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

template <class F>
void EngineFieldTraits<F>::Read(const json::Value& value, F& to, const FieldReadContext& context) {
  if constexpr (std::is_same_v<F, bool>) {
    to = ReadEngineFlag(value, context);
  } else if constexpr (std::is_enum_v<F>) {
    if constexpr (HasEngineEnumNames<F>::value) {
      const std::string& name = ReadEngineText(value, context);
      for (const auto& [text, item] : EngineEnumNames(F{})) {
        if (text == name) {
          to = item;
          return;
        }
      }
      context.Fail("no value " + name + " in the enumeration");
    } else {
      to = static_cast<F>(ReadEngineInteger(value, context));
    }
  } else if constexpr (std::is_integral_v<F>) {
    const int64_t number = ReadEngineInteger(value, context);
    if (number < static_cast<int64_t>(std::numeric_limits<F>::min()) ||
        (number > 0 &&
         static_cast<uint64_t>(number) > static_cast<uint64_t>(std::numeric_limits<F>::max()))) {
      context.Fail("the number is out of range");
    }
    to = static_cast<F>(number);
  } else if constexpr (std::is_floating_point_v<F>) {
    to = static_cast<F>(ReadEngineFloat(value, context));
  } else if constexpr (std::is_same_v<F, std::string>) {
    to = ReadEngineText(value, context);
  } else if constexpr (std::is_same_v<F, Color>) {
    const auto n = ReadEngineNumbers(value, 3, 4, context);
    to = Color{n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
  } else if constexpr (std::is_same_v<F, Vector2>) {
    const auto n = ReadEngineNumbers(value, 2, 2, context);
    to = Vector2{n[0], n[1]};
  } else if constexpr (std::is_same_v<F, Vector3>) {
    const auto n = ReadEngineNumbers(value, 3, 3, context);
    to = Vector3{n[0], n[1], n[2]};
  } else if constexpr (std::is_same_v<F, Quaternion>) {
    const auto n = ReadEngineNumbers(value, 4, 4, context);
    to = Quaternion{n[0], n[1], n[2], n[3]};
  } else if constexpr (IsObjectRef<F>::value) {
    using T = std::remove_cvref_t<decltype(*to.Target())>;
    if (value.IsNull()) {
      to = F();
      return;
    }
    const std::string& reference = ReadEngineText(value, context);
    if (reference.starts_with("@")) {
      // Resolved once the whole tree exists: the object, or the first component of the type.
      context.deferred->push_back([&to, reference, context] {
        const auto object = ResolveEngineReference(reference, context);
        if constexpr (std::is_same_v<T, GameObject>) {
          to = F(object);
        } else {
          auto component = object->template GetComponent<T>();
          if (!component) context.Fail("no component of the field's type at " + reference);
          to = F(component);
        }
      });
    } else {
      auto asset = LoadEngineAsset(reference, typeid(T));
      if (!asset) context.Fail("no asset at " + reference);
      to = F(std::static_pointer_cast<T>(asset));
    }
  } else if constexpr (IsFieldList<F>::value) {
    if (value.GetKind() != json::Value::Kind::Array) context.Fail("a list is expected");
    const auto& items = value.AsArray();
    to.clear();
    to.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      EngineFieldTraits<typename F::value_type>::Read(items[i], to[i],
                                                      context.At(std::to_string(i)));
    }
  } else if constexpr (HasEngineFields<F>::value) {
    if (value.GetKind() != json::Value::Kind::Object) context.Fail("an object is expected");
    for (const auto& member : value.AsObject()) {
      const std::string& key = member.first;  // named, not bound: lambdas capture it
      const json::Value& item = member.second;
      bool known = false;
      ForEachEngineField<F>([&](auto field) {
        using V = typename decltype(field)::value_type;
        if (known || field.name != key) return;
        known = true;
        EngineFieldTraits<V>::Read(item, to.*(field.member), context.At(key));
      });
      if (!known) context.At(key).Fail("unknown field " + key);
    }
  } else {
    to.SetText(ReadEngineText(value, context));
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
        },
        [member = field.member](Component& to, const json::Value& value,
                                const FieldReadContext& context) {
          EngineFieldTraits<V>::Read(value, static_cast<T&>(to).*member, context);
        }});
  });
  return fields;
}

// One listed method of a component type.
struct ComponentMethodInfo {
  std::string name;
  std::function<void(Component& on)> call;
};

template <class T>
std::vector<ComponentMethodInfo> EngineMethodsOf() {
  std::vector<ComponentMethodInfo> methods;
  ForEachEngineMethod<T>([&](auto entry) {
    methods.push_back(ComponentMethodInfo{
        std::string(entry.name),
        [method = entry.method](Component& on) { (static_cast<T&>(on).*method)(); }});
  });
  return methods;
}

// A registered component type.
struct ComponentType {
  std::string name;      // the class's name, as templates name it
  std::string baseName;  // the registered base's name, empty when none
  std::type_index type = typeid(void);
  // A fresh instance; none for a type without a default constructor.
  std::function<std::shared_ptr<Component>()> create;
  std::vector<ComponentFieldInfo> fields;
  // The methods animation events may call, its bases' first.
  std::vector<ComponentMethodInfo> methods;

  const ComponentFieldInfo* FindField(std::string_view fieldName) const;
  const ComponentMethodInfo* FindMethod(std::string_view methodName) const;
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
    type.methods = EngineMethodsOf<T>();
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
// A method that takes nothing, for animation events to call by its name.
#define EM(name) ::platform::engine::MakeComponentMethod(#name, &engine_self::name)
// NOLINTEND(bugprone-macro-parentheses)
