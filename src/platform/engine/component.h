#pragma once

// Components on long-lived engine objects. An object keeps its components in creation order; the
// host calls their hooks on the main thread, in that order, and catches whatever a hook throws
// (written to the console with the component's type; the other components and the frame go on).

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::engine {

class GameObject;
class Host;

// Owned by its object through a shared_ptr, so a component can also be handed out as a service.
// A class deriving this and another enable_shared_from_this base gets neither set by
// make_shared: AddComponent refuses it.
class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& Owner() const { return *_owner; }
  bool Enabled() const { return _enabled; }
  // OnEnable/OnDisable when the effective state changes.
  void SetEnabled(bool enabled);

 protected:
  virtual void OnCreate() {}  // once, at AddComponent
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}   // before the first OnUpdate
  virtual void OnUpdate() {}  // every frame; Time::DeltaTime() seconds
  virtual void OnLateUpdate() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppQuit() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Host;

  // Runs one hook, catching and logging what it throws.
  void Call(void (Component::*hook)());
  void CallPause(bool paused);
  bool Active() const;

  GameObject* _owner = nullptr;
  bool _enabled = true;
  bool _started = false;
};

// Stage one of the engine object: a name, an active flag, ordered components and an alive flag.
class GameObject {
 public:
  GameObject(Host& host, std::string name) : _host(host), _name(std::move(name)) {}
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // The constructor arguments are the references an editor would set. OnCreate runs at once
  // (then OnEnable when the object is active).
  template <class T, class... A>
  std::shared_ptr<T> AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "a component derives Component");
    auto component = std::make_shared<T>(std::forward<A>(args)...);
    Attach(component);
    return component;
  }

  // The first component of type T (or derived from it), or empty.
  template <class T>
  std::shared_ptr<T> GetComponent() const {
    for (const auto& component : _components) {
      if (auto typed = std::dynamic_pointer_cast<T>(component)) return typed;
    }
    return nullptr;
  }

  const std::string& Name() const { return _name; }
  bool ActiveSelf() const { return _active; }
  void SetActive(bool active);
  bool IsAlive() const { return _alive; }
  Host& OwnerHost() const { return _host; }

 private:
  friend class Host;

  void Attach(const std::shared_ptr<Component>& component);
  std::vector<std::shared_ptr<Component>> Components() const { return _components; }
  // OnDisable (when enabled) and OnDestroy to every component in reverse order.
  void Destroy();

  Host& _host;
  std::string _name;
  bool _active = true;
  bool _alive = true;
  std::vector<std::shared_ptr<Component>> _components;
};

}  // namespace platform::engine
