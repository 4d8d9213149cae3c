#pragma once

// The engine's scene object: a name, an active flag, an engine layer and a tag, ordered
// components (the transform first) and ordered children, which it owns. An object is active in
// the hierarchy when it and every parent are active and its root is placed in the world (kept by
// the host or a scene); a root in no scene is a template, on which no hook ever runs. Activation
// runs the creation hook of each component the first time its object is active in the hierarchy,
// then OnEnable/OnDisable over the subtree depth first (an object's components in order, then its
// children in sibling order). Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace platform::engine {

class Host;
class Scene;
class Transform;

namespace detail {

// Whether `component` converts to T. Lookups by type ask this of the same few component types
// again and again, and a dynamic_cast that fails walks the whole class hierarchy comparing type
// names; the answer depends on the component's most-derived type alone, so each thread keeps it
// for the types it met last (a direct-mapped table per T, keyed by the type's type_info).
template <class T>
bool ConvertsToComponentType(const Component& component) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return true;  // every component: no cast to ask about
  } else {
    struct Slot {
      const std::type_info* type;
      bool converts;
    };
    static thread_local std::array<Slot, 32> slots{};
    const std::type_info& type = typeid(component);
    Slot& slot = slots[(std::hash<const void*>{}(&type) >> 4) % slots.size()];
    if (slot.type != &type) slot = Slot{&type, dynamic_cast<const T*>(&component) != nullptr};
    return slot.converts;
  }
}

}  // namespace detail

class GameObject final : public Object, public std::enable_shared_from_this<GameObject> {
 public:
  // A root in no scene (a template) until it is given a parent or placed in the world.
  static std::shared_ptr<GameObject> Create(std::string name);
  // A child of `parent`, last among its siblings, at the parent's position.
  static std::shared_ptr<GameObject> Create(std::string name, GameObject& parent);

  explicit GameObject(std::string name);
  ~GameObject() override;

  // The constructor arguments are the references an editor would set. On an object active in the
  // hierarchy OnCreate runs at once, then OnEnable.
  template <class T, class... A>
  std::shared_ptr<T> AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "a component derives Component");
    auto component = std::make_shared<T>(std::forward<A>(args)...);
    Attach(component);
    return component;
  }
  // Adds a component made elsewhere (the registry's factories); refused once attached elsewhere.
  void AddComponentObject(const std::shared_ptr<Component>& component) { Attach(component); }

  // The first live component of type T (or derived from it), or empty.
  template <class T>
  std::shared_ptr<T> GetComponent() const {
    for (const auto& component : _components) {
      if (component->IsDestroyed() || !detail::ConvertsToComponentType<T>(*component)) continue;
      if (auto typed = std::dynamic_pointer_cast<T>(component)) return typed;
    }
    return nullptr;
  }
  // Appends every live component of type T to `list`.
  template <class T>
  void GetComponents(std::vector<std::shared_ptr<T>>& list) const {
    for (const auto& component : _components) {
      if (component->IsDestroyed() || !detail::ConvertsToComponentType<T>(*component)) continue;
      if (auto typed = std::dynamic_pointer_cast<T>(component)) list.push_back(std::move(typed));
    }
  }
  // Depth first from this object: the first component of type T in the subtree; inactive objects
  // only when asked.
  template <class T>
  std::shared_ptr<T> GetComponentInChildren(bool includeInactive = false) const {
    std::shared_ptr<T> found;
    VisitSubtree(includeInactive, [&](const GameObject& object) {
      if (!found) found = object.GetComponent<T>();
      return !found;
    });
    return found;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<std::shared_ptr<T>>& list,
                               bool includeInactive = false) const {
    VisitSubtree(includeInactive, [&](const GameObject& object) {
      object.GetComponents(list);
      return true;
    });
  }
  // This object, then its parents: the nearest component of type T.
  template <class T>
  std::shared_ptr<T> GetComponentInParent() const {
    for (const GameObject* object = this; object; object = object->_parent.lock().get()) {
      if (auto found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  // Every live component, in order.
  std::vector<std::shared_ptr<Component>> Components() const;

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  bool IsAlive() const { return !IsDestroyed(); }
  bool IsAsset() const noexcept override { return false; }

  // 0-31; another value is ArgumentOutOfRangeException.
  int Layer() const { return _layer; }
  void SetLayer(int layer);
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }

  Transform& GetTransform() const { return *_transform; }
  std::shared_ptr<GameObject> Parent() const { return _parent.lock(); }
  std::size_t ChildCount() const { return _children.size(); }
  // ArgumentOutOfRangeException past the last child.
  std::shared_ptr<GameObject> GetChild(std::size_t index) const;
  std::vector<std::shared_ptr<GameObject>> Children() const { return _children; }
  // The root of this object's tree.
  const GameObject& Root() const;
  // A template: its tree is placed in no scene and kept by no host.
  bool IsPrefab() const { return !Root()._inWorld; }
  Scene* GetScene() const { return Root()._scene; }

  // Whether the frame pass counts of this subtree agree with its components' states.
  bool FramePassCountsHoldForTesting() const;

 protected:
  void OnDestroyObject() override;
  std::shared_ptr<const void> KeepAlive() const override { return weak_from_this().lock(); }

 private:
  friend class Component;
  friend class Host;
  friend class Scene;
  friend class Transform;
  friend class RectTransform;

  void Attach(const std::shared_ptr<Component>& component);
  void Forget(const Component& component);
  // Recomputes active-in-hierarchy here and below, running the hooks of what changed.
  void UpdateActivation();
  // Moves this object under `parent` (none: a root in no scene) at `index` (past the end: last).
  void Reparent(GameObject* parent, std::size_t index);
  void PlaceInWorld(Scene* scene);
  void DetachFromWorld();

  // The host's component passes walk the live lists, not copies: `visit` on each live component
  // of the world's objects active in the hierarchy, depth first (an object's components, then its
  // children), the roots of the host before those of the scenes. What joins a list while a pass
  // walks it waits for the next pass; what leaves one is not visited, and is kept until the
  // outermost pass ends, so that nothing under the walk is freed. Each item is visited once a
  // pass, however a hook reorders its list. A frame pass (`only`) passes over the objects whose
  // subtree has no component waiting for it, and over the component lists with none: what it
  // passes over counts as seen, as if walked, also when a hook then moves it.
  static void WalkWorld(Host& host, std::optional<FramePass> only, void (*visit)(Component&));
  void WalkLive(std::uint64_t pass, std::optional<FramePass> only, void (*visit)(Component&));
  // A component's change from the passes `from` to `to` (bits of FramePass), counted here and in
  // the subtree counts up the parents.
  void CountFramePasses(std::uint8_t from, std::uint8_t to);
  // Adds this subtree's counts to, or takes them from, the subtree counts of `parent` and up.
  void CountSubtreeIn(GameObject* parent, bool add) const;
  // Under an object that the running pass passed over as having nothing to run.
  bool InPassedOverSubtree() const;
  template <class T, class F>
  static void WalkList(std::vector<std::shared_ptr<T>>& list, std::uint64_t pass, F&& visit);
  // Drops what left a list now, or at the end of the outermost pass when one runs.
  static void Retire(std::shared_ptr<const void> item);
  template <class F>
  void VisitSubtree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !_activeInHierarchy) return;
    VisitFrom(*this, includeInactive, visit);
  }
  template <class F>
  static bool VisitFrom(const GameObject& object, bool includeInactive, F& visit) {
    if (!visit(object)) return false;
    for (const auto& child : object._children) {
      if (child->IsDestroyed() || (!includeInactive && !child->_activeInHierarchy)) continue;
      if (!VisitFrom(*child, includeInactive, visit)) return false;
    }
    return true;
  }

  std::vector<std::shared_ptr<Component>> _components;
  Transform* _transform = nullptr;  // _components' first
  std::weak_ptr<GameObject> _parent;
  std::vector<std::shared_ptr<GameObject>> _children;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _inWorld = false;    // a root kept by the host or a scene
  Scene* _scene = nullptr;  // a root's scene; none when kept by the host or a template
  int _layer = 0;
  std::string _tag = "Untagged";
  std::uint64_t _walkPass = 0;  // the pass that visited it, or that it joined its list during
  int _componentWalks = 0;      // passes walking _components now
  int _childWalks = 0;          // passes walking _children now
  // The components waiting for each frame pass: on this object, and here and below.
  std::array<std::uint32_t, kFramePassCount> _ownFramePasses{};
  std::array<std::uint32_t, kFramePassCount> _subtreeFramePasses{};
  std::uint64_t _passedOver = 0;  // the last pass that passed over its subtree

  static inline std::uint64_t _walkPasses = 0;       // the passes so far
  static inline std::uint64_t _runningWalkPass = 0;  // the innermost pass running; 0 for none
  static inline int _walkDepth = 0;                  // the passes running, nested
};

// The object's path from its root: "Layers/Popups/AlertPopup/Body".
std::string ObjectPath(const GameObject& object);

// The names of the engine layers 0-31 ("Default" for 0 and "UI" for 5 unless set).
class LayerNames {
 public:
  static constexpr int kCount = 32;
  // The layer's name, empty for an unnamed one; ArgumentOutOfRangeException outside 0-31.
  static std::string LayerToName(int layer);
  // The layer of that name, -1 when none has it.
  static int NameToLayer(std::string_view name);
  static void SetLayerName(int layer, std::string name);
  static void ResetForTesting();
};

}  // namespace platform::engine
