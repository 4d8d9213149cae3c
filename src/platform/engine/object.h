#pragma once

// The root of the engine's objects (scene objects, components, assets): a name, an instance id
// and a destroyed flag. A destroyed object stays in memory while someone holds it, but every
// ObjectRef to it reads empty. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "base/exceptions.h"

namespace platform::engine {

class Object {
 public:
  Object();
  explicit Object(std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // Unique in the process, never 0.
  int32_t GetInstanceID() const noexcept { return _instanceId; }
  virtual const std::string& Name() const { return _name; }
  virtual void SetName(std::string name) { _name = std::move(name); }
  bool IsDestroyed() const noexcept { return _destroyed; }
  // An asset (a sprite, a texture, a data asset) rather than a scene object or a component: a
  // handle to an asset keeps it in memory.
  virtual bool IsAsset() const noexcept { return true; }

 protected:
  friend void DestroyImmediate(Object& object);
  // The kind's own destruction (hooks, detaching); runs once, before the flag is set.
  virtual void OnDestroyObject() {}
  // A reference that keeps the object alive while it is destroyed (its destruction may drop the
  // last other owner); none for an object no shared_ptr owns.
  virtual std::shared_ptr<const void> KeepAlive() const { return nullptr; }

 private:
  std::string _name;
  int32_t _instanceId;
  bool _destroying = false;
  bool _destroyed = false;
};

// Destroys at once: the kind's hooks run now; a second call does nothing.
void DestroyImmediate(Object& object);
// Destroys at the end of the current frame of the live host (at once without one). The object
// is kept alive until then.
void Destroy(std::shared_ptr<Object> object);

// The engine object behind `object`, or none when its type is not one.
template <class T>
const Object* AsEngineObject(const T* object) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return object;
  } else {
    return dynamic_cast<const Object*>(object);
  }
}

// A handle to an engine object (or to an interface of one) that reads empty once the object is
// destroyed or gone. It holds a scene object or a component weakly, and an asset strongly.
template <class T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): none converts
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ObjectRef(const std::shared_ptr<U>& object)  // NOLINT(google-explicit-constructor)
      : _object(object), _engineObject(AsEngineObject<T>(object.get())) {
    if (_engineObject && _engineObject->IsAsset()) _asset = object;
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ObjectRef(const ObjectRef<U>& other)  // NOLINT(google-explicit-constructor)
      : ObjectRef(std::shared_ptr<T>(other.Target())) {}

  // The object, or none once it is destroyed.
  std::shared_ptr<T> Get() const {
    auto object = _object.lock();
    if (!object) return nullptr;
    if (_engineObject && _engineObject->IsDestroyed()) return nullptr;
    return object;
  }
  explicit operator bool() const { return Get() != nullptr; }
  // A NullReferenceException for an empty handle.
  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }

  // What the handle was set to, destroyed or not (for remapping copies).
  std::shared_ptr<T> Target() const { return _object.lock(); }
  void Reset() {
    _object.reset();
    _engineObject = nullptr;
    _asset.reset();
  }

  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.Get() == b.Get(); }

 private:
  T& Deref() const {
    auto object = Get();
    if (!object) throw base::NullReferenceException();
    return *object;  // the owner keeps a live object alive
  }

  std::weak_ptr<T> _object;
  // The same object as an engine object (none for an interface of something else), found once:
  // read only while _object is alive.
  const Object* _engineObject = nullptr;
  std::shared_ptr<T> _asset;  // set for assets only
};

}  // namespace platform::engine
