#pragma once

// The bridge to the phone platform's Java side: class and object handles, typed static and
// instance calls, static fields, Java lists and proxies of Java interfaces.
//
// Ownership: a handle holds one Java reference from the runtime that made it and releases it in
// its destructor, so handles declared in order are released innermost first, whether the call
// between returned or threw. Handles are move-only. A proxy is shared: the Java side keeps it
// alive for as long as it holds it.
//
// Threads: the runtime is process-wide (IJavaRuntime::Current(); UnavailableJavaRuntime unless a
// ScopedJavaRuntime installs another) and serves calls from any thread. A proxy's Invoke is
// called on whatever thread the Java side uses. A failure raised by the Java side reaches the
// caller as a JavaException.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/exceptions.h"

namespace platform::java {

// A reference the runtime hands out; 0 is Java's null.
using JavaRef = std::uint64_t;

// The boxed forms (java.lang.Integer, Float, Boolean) of the primitive arguments.
struct BoxedInt {
  std::int32_t value;
};
struct BoxedFloat {
  float value;
};
struct BoxedBool {
  bool value;
};
// A handle passed as an argument; the handle outlives the call.
struct ObjectArg {
  JavaRef ref;
};

class JavaProxy;

using JavaArg = std::variant<std::string, std::int32_t, float, bool, BoxedInt, BoxedFloat,
                             BoxedBool, ObjectArg, std::shared_ptr<JavaProxy>>;
using JavaArgs = std::vector<JavaArg>;

// The arguments in order, added one by one. Prefer it to a braced list in code built with
// warnings as errors: g++ 12 misreads the destruction of a braced list of these variants
// (-Wmaybe-uninitialized).
template <class... TArgs>
JavaArgs ArgsOf(TArgs... args) {
  JavaArgs list;
  list.reserve(sizeof...(args));
  (list.emplace_back(std::move(args)), ...);
  return list;
}

enum class JavaType { Void, Boolean, Int, Long, Float, String, Object };
// A call's result: none, boolean, integer, long, float, text or a new reference (owned by the
// caller).
using JavaResult =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, std::string, JavaRef>;

// A failure raised by the Java side: the Java exception's class name and its message.
class JavaException : public base::Exception {
 public:
  JavaException(std::string className, std::string message,
                base::SourceLocation where = base::SourceLocation::current());
  const std::string& ClassName() const noexcept { return _className; }

 private:
  std::string _className;
};

// An object of our own that implements a Java interface: the Java side calls its methods by name.
class JavaProxy {
 public:
  explicit JavaProxy(std::string interfaceName) : _interfaceName(std::move(interfaceName)) {}
  virtual ~JavaProxy() = default;
  JavaProxy(const JavaProxy&) = delete;
  JavaProxy& operator=(const JavaProxy&) = delete;

  const std::string& InterfaceName() const noexcept { return _interfaceName; }
  // Called by the Java side on any thread. A failure goes back to the Java side's caller.
  virtual JavaResult Invoke(std::string_view method, const JavaArgs& args) = 0;

 private:
  std::string _interfaceName;
};

class IJavaRuntime {
 public:
  virtual ~IJavaRuntime() = default;

  // The process's runtime: the one a ScopedJavaRuntime installed, else UnavailableJavaRuntime.
  static IJavaRuntime& Current();

  // Whether a Java side exists; without one every class lookup fails.
  virtual bool IsAvailable() const = 0;
  // Each of these may throw JavaException; a returned reference belongs to the caller.
  virtual JavaRef FindClass(std::string_view dottedName) = 0;
  virtual JavaRef NewObject(JavaRef javaClass, const JavaArgs& args) = 0;
  virtual JavaRef GetStaticObject(JavaRef javaClass, std::string_view field) = 0;
  // `signature` is the method's JNI signature where overloads need it, else empty.
  virtual JavaResult CallStatic(JavaRef javaClass, std::string_view method, const JavaArgs& args,
                                JavaType result, std::string_view signature) = 0;
  virtual JavaResult Call(JavaRef object, std::string_view method, const JavaArgs& args,
                          JavaType result, std::string_view signature) = 0;
  virtual void Release(JavaRef ref) noexcept = 0;
};

// Installs a runtime for its scope and puts the previous one back (tests, a platform's start).
class ScopedJavaRuntime {
 public:
  explicit ScopedJavaRuntime(IJavaRuntime& runtime);
  ~ScopedJavaRuntime();
  ScopedJavaRuntime(const ScopedJavaRuntime&) = delete;
  ScopedJavaRuntime& operator=(const ScopedJavaRuntime&) = delete;

 private:
  IJavaRuntime* _previous;
};

class JavaObject;

namespace detail {
template <class T>
constexpr JavaType JavaTypeOf() {
  if constexpr (std::is_void_v<T>) {
    return JavaType::Void;
  } else if constexpr (std::is_same_v<T, bool>) {
    return JavaType::Boolean;
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    return JavaType::Int;
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return JavaType::Long;
  } else if constexpr (std::is_same_v<T, float>) {
    return JavaType::Float;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return JavaType::String;
  } else {
    static_assert(std::is_same_v<T, JavaObject>, "no Java result of that type");
    return JavaType::Object;
  }
}

template <class T>
T TakeResult(IJavaRuntime& runtime, JavaResult&& result);
}  // namespace detail

// One Java object; null when it holds the reference 0.
class JavaObject {
 public:
  JavaObject() = default;
  // Adopts `ref`, made by `runtime`.
  JavaObject(IJavaRuntime& runtime, JavaRef ref) noexcept : _runtime(&runtime), _ref(ref) {}
  ~JavaObject() { Reset(); }
  JavaObject(JavaObject&& other) noexcept;
  JavaObject& operator=(JavaObject&& other) noexcept;
  JavaObject(const JavaObject&) = delete;
  JavaObject& operator=(const JavaObject&) = delete;

  JavaRef Ref() const noexcept { return _ref; }
  bool IsNull() const noexcept { return _ref == 0; }
  // The handle as a call argument.
  ObjectArg Arg() const noexcept { return ObjectArg{_ref}; }

  template <class T = void>
  T Call(std::string_view method, const JavaArgs& args = {},
         std::string_view signature = {}) const {
    return detail::TakeResult<T>(
        *_runtime, _runtime->Call(_ref, method, args, detail::JavaTypeOf<T>(), signature));
  }

 private:
  void Reset() noexcept;

  IJavaRuntime* _runtime = nullptr;
  JavaRef _ref = 0;
};

// One Java class, found by its full dotted name in the current runtime.
class JavaClass {
 public:
  explicit JavaClass(std::string_view dottedName);
  ~JavaClass();
  JavaClass(JavaClass&& other) noexcept;
  JavaClass& operator=(JavaClass&&) = delete;  // a class handle names one class for its life
  JavaClass(const JavaClass&) = delete;
  JavaClass& operator=(const JavaClass&) = delete;

  const std::string& Name() const noexcept { return _name; }
  JavaRef Ref() const noexcept { return _ref; }

  template <class T = void>
  T CallStatic(std::string_view method, const JavaArgs& args = {},
               std::string_view signature = {}) const {
    return detail::TakeResult<T>(
        *_runtime, _runtime->CallStatic(_ref, method, args, detail::JavaTypeOf<T>(), signature));
  }
  // The object in a static field.
  JavaObject GetStatic(std::string_view field) const;
  JavaObject NewObject(const JavaArgs& args = {}) const;

 private:
  IJavaRuntime* _runtime;
  std::string _name;
  JavaRef _ref;
};

namespace detail {
template <class T>
T TakeResult(IJavaRuntime& runtime, JavaResult&& result) {
  if constexpr (std::is_void_v<T>) {
    (void)runtime;
    (void)result;
  } else if constexpr (std::is_same_v<T, JavaObject>) {
    const JavaRef* ref = std::get_if<JavaRef>(&result);
    return JavaObject(runtime, ref != nullptr ? *ref : 0);
  } else {
    (void)runtime;
    T* value = std::get_if<T>(&result);
    if (value == nullptr) {
      throw base::InvalidCastException("The Java result is not of the asked type.");
    }
    return std::move(*value);
  }
}
}  // namespace detail

// The current activity, read from the engine's Java player class; holds both handles, so the
// activity is released before the class.
class CurrentActivity {
 public:
  static constexpr const char* kPlayerClassName = "com.velmora.engine.EnginePlayerActivity";
  static constexpr const char* kCurrentActivityField = "currentActivity";

  CurrentActivity();

  const JavaObject& Object() const noexcept { return _activity; }
  // `getApplicationContext` of the activity.
  JavaObject ApplicationContext() const;

 private:
  JavaClass _playerClass;
  JavaObject _activity;
};

// A java.util.ArrayList of `items`, each added with `add` "(Ljava/lang/Object;)Z".
JavaObject NewJavaList(const JavaArgs& items);

}  // namespace platform::java
