#include "platform/java/java_runtime.h"

#include <atomic>
#include <utility>

#include "platform/java/unavailable_java_runtime.h"

namespace platform::java {
namespace {

IJavaRuntime& UnavailableRuntime() {
  static UnavailableJavaRuntime runtime;
  return runtime;
}

std::atomic<IJavaRuntime*>& InstalledJavaRuntime() {
  static std::atomic<IJavaRuntime*> installed{&UnavailableRuntime()};
  return installed;
}

}  // namespace

JavaException::JavaException(std::string className, std::string message, base::SourceLocation where)
    : base::Exception(std::move(message), nullptr, where), _className(std::move(className)) {}

IJavaRuntime& IJavaRuntime::Current() { return *InstalledJavaRuntime().load(); }

ScopedJavaRuntime::ScopedJavaRuntime(IJavaRuntime& runtime)
    : _previous(InstalledJavaRuntime().exchange(&runtime)) {}

ScopedJavaRuntime::~ScopedJavaRuntime() { InstalledJavaRuntime().store(_previous); }

JavaObject::JavaObject(JavaObject&& other) noexcept
    : _runtime(other._runtime), _ref(std::exchange(other._ref, 0)) {}

JavaObject& JavaObject::operator=(JavaObject&& other) noexcept {
  if (this != &other) {
    Reset();
    _runtime = other._runtime;
    _ref = std::exchange(other._ref, 0);
  }
  return *this;
}

void JavaObject::Reset() noexcept {
  if (_ref != 0) _runtime->Release(std::exchange(_ref, 0));
}

JavaClass::JavaClass(std::string_view dottedName)
    : _runtime(&IJavaRuntime::Current()),
      _name(dottedName),
      _ref(_runtime->FindClass(dottedName)) {}

JavaClass::~JavaClass() {
  if (_ref != 0) _runtime->Release(_ref);
}

JavaClass::JavaClass(JavaClass&& other) noexcept
    : _runtime(other._runtime), _name(std::move(other._name)), _ref(std::exchange(other._ref, 0)) {}

JavaObject JavaClass::GetStatic(std::string_view field) const {
  return JavaObject(*_runtime, _runtime->GetStaticObject(_ref, field));
}

JavaObject JavaClass::NewObject(const JavaArgs& args) const {
  return JavaObject(*_runtime, _runtime->NewObject(_ref, args));
}

CurrentActivity::CurrentActivity()
    : _playerClass(kPlayerClassName), _activity(_playerClass.GetStatic(kCurrentActivityField)) {}

JavaObject CurrentActivity::ApplicationContext() const {
  return _activity.Call<JavaObject>("getApplicationContext");
}

JavaObject NewJavaList(const JavaArgs& items) {
  const JavaClass listClass("java.util.ArrayList");
  JavaObject list = listClass.NewObject();
  for (const JavaArg& item : items) {
    list.Call<bool>("add", ArgsOf(item), "(Ljava/lang/Object;)Z");
  }
  return list;
}

}  // namespace platform::java
