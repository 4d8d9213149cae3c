/*
 * Keeps the tree of game objects and their components, works out which objects are active, and
 * visits live components while hooks may change the lists being walked. WalkWorld numbers each
 * pass, and WalkLive and WalkList stamp items with that number, so a list that is started over
 * passes what already carries it. Frame-pass counts, kept per object and per subtree, let a walk
 * leave out branches with nothing to run, so edits to the tree must move the counts along. Items
 * removed during a walk are retired until the outermost walk ends. A separate mutex-guarded table
 * maps layers to names.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <typeinfo>

#include "base/exceptions.h"
#include "base/immortal.h"
#include "base/type_name.h"
#include "platform/engine/host.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/transform.h"

namespace platform::engine {
namespace {

// What left a list while a pass ran, kept until the outermost pass ends.
std::vector<std::shared_ptr<const void>>& RetiredDuringWalk() {
  // The element type is shared_ptr<const void>, so objects and components can wait in one list.
  static base::NoDestructor<std::vector<std::shared_ptr<const void>>> retired;
  return retired.Get();
}

// Counts a walk of one list for as long as it runs.
class ListWalkCount {
 public:
  explicit ListWalkCount(int& count) : _count(count) { ++_count; }
  ListWalkCount(const ListWalkCount&) = delete;
  ListWalkCount& operator=(const ListWalkCount&) = delete;
  ~ListWalkCount() { --_count; }

 private:
  // Refers to a counter inside the walked object; Retire is what keeps that object alive when a
  // hook drops it in mid-walk.
  int& _count;
};

}  // namespace

std::shared_ptr<GameObject> GameObject::Create(std::string name) {
  return std::make_shared<GameObject>(std::move(name));
}

std::shared_ptr<GameObject> GameObject::Create(std::string name, GameObject& parent) {
  auto object = Create(std::move(name));
  object->GetTransform().SetParent(&parent.GetTransform(), false);
  return object;
}

GameObject::GameObject(std::string name) : Object(std::move(name)) {
  auto transform = std::make_shared<Transform>();
  // Linked by hand, because Attach compares a new transform with the current _transform, which is
  // not set yet.
  transform->_owner = this;
  _transform = transform.get();
  // The transform keeps index 0: Attach swaps a replacement into that place and Forget refuses to
  // remove it, so front() can stand for it.
  _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // A component may outlive its object through another holder, and its raw owner pointer would
  // dangle.
  for (const auto& component : _components) component->_owner = nullptr;
}

// Returns a copy, so callers can run hooks that attach or remove components while they iterate.
std::vector<std::shared_ptr<Component>> GameObject::Components() const {
  std::vector<std::shared_ptr<Component>> live;
  live.reserve(_components.size());
  for (const auto& component : _components) {
    if (!component->IsDestroyed()) live.push_back(component);
  }
  return live;
}

void GameObject::Attach(const std::shared_ptr<Component>& component) {
  if (!component) throw base::ArgumentNullException("component");
  if (IsDestroyed())
    throw base::InvalidOperationException("The object " + Name() + " is destroyed.");
  // A shared_ptr fills weak_from_this only when that base is unambiguous, so an expired one on a
  // held component shows the double base.
  if (component->weak_from_this().expired()) {
    const Component& object = *component;
    throw base::InvalidOperationException(
        base::TypeName(typeid(object), true) +
        " derives enable_shared_from_this twice; a component cannot be a Service as well.");
  }
  if (component->_owner) {
    throw base::InvalidOperationException("The component is on the object " +
                                          component->_owner->Name() + " already.");
  }
  if (_componentWalks > 0) component->_walkPass = _runningWalkPass;  // from the next pass
  if (auto* transform = dynamic_cast<Transform*>(component.get())) {
    // A layout rectangle takes a plain transform's place; a second transform is refused.
    if (typeid(*_transform) != typeid(Transform) || typeid(*transform) == typeid(Transform)) {
      // The swap works once: after a derived transform has replaced the plain one, another derived
      // one is refused too.
      throw base::InvalidOperationException("The object " + Name() + " has a transform already.");
    }
    transform->_localPosition = _transform->_localPosition;
    transform->_localRotation = _transform->_localRotation;
    transform->_localScale = _transform->_localScale;
    component->_owner = this;
    // The old transform comes off the frame-pass counts while it still points at this object; its
    // owner is cleared only afterwards.
    _components.front()->UncountFramePasses();
    _components.front()->_owner = nullptr;
    auto replaced = std::exchange(_components.front(), component);
    _transform = transform;
    Retire(std::move(replaced));
    component->Refresh();
    return;
  }
  component->_owner = this;
  _components.push_back(component);
  component->Refresh();
}

void GameObject::Forget(const Component& component) {
  if (&component == _transform) return;  // the transform goes with its object only
  auto found =
      std::find_if(_components.begin(), _components.end(),
                   [&](const std::shared_ptr<Component>& c) { return c.get() == &component; });
  if (found == _components.end()) return;
  auto keep = std::move(*found);  // released after the list is consistent again
  _components.erase(found);
  Retire(std::move(keep));
}

std::shared_ptr<GameObject> GameObject::GetChild(std::size_t index) const {
  if (index >= _children.size()) throw base::ArgumentOutOfRangeException("index");
  return _children[index];
}

const GameObject& GameObject::Root() const {
  const GameObject* object = this;
  while (auto parent = object->_parent.lock()) object = parent.get();
  return *object;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  UpdateActivation();
}

// Applies to this object alone; children keep their own layer.
void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= LayerNames::kCount) throw base::ArgumentOutOfRangeException("layer");
  _layer = layer;
}

// A child follows its parent's _activeInHierarchy, a root follows _inWorld. With _activeSelf true
// under an inactive parent the result is false, so SetActive(true) there changes only the flag.
// When the result is unchanged the children are not visited, since theirs depends on nothing else
// above them.
void GameObject::UpdateActivation() {
  const auto parent = _parent.lock();
  const bool active =
      !IsDestroyed() && _activeSelf && (parent ? parent->_activeInHierarchy : _inWorld);
  if (active == _activeInHierarchy) return;
  const auto keep = weak_from_this().lock();  // a hook may drop the last other holder
  _activeInHierarchy = active;
  for (const auto& component : Components()) {
    if (!active) component->StopAllRoutines();
    component->Refresh();
  }
  for (const auto& child : Children()) child->UpdateActivation();
}

void GameObject::Reparent(GameObject* parent, std::size_t index) {
  // Holds the object through the move, as the sibling list may have the last strong reference.
  const auto self = shared_from_this();
  const auto old = _parent.lock();
  // Out of a subtree that the running pass passed over: seen, as it would be had it been walked.
  if (_walkDepth > 0 && _walkPass != _runningWalkPass && InPassedOverSubtree()) {
    // _passedOver is set as well because descendants now climb through this object and no longer
    // reach the old marked parent; one moved out later in the pass must still be recognised.
    _walkPass = _passedOver = _runningWalkPass;
  }
  if (old) {
    auto& siblings = old->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    CountSubtreeIn(old.get(), false);
    Retire(self);
  } else if (_inWorld) {
    DetachFromWorld();
  }
  if (parent) {
    // A move among its siblings keeps its place in the pass; a child from elsewhere waits for the
    // next pass when this list is being walked.
    if (parent != old.get() && parent->_childWalks > 0) _walkPass = _runningWalkPass;
    _parent = parent->shared_from_this();
    // The object has already left its old list, so the index counts the siblings without it:
    // moving A to 1 in [A, B, C] gives [B, A, C]. An index past the end appends.
    auto& siblings = parent->_children;
    siblings.insert(
        siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), self);
    CountSubtreeIn(parent, true);
  } else {
    // A former root has _inWorld false by now, so UpdateActivation makes it inactive until
    // PlaceInWorld.
    _parent.reset();
  }
  UpdateActivation();
}

void GameObject::PlaceInWorld(Scene* scene) {
  if (_walkDepth > 0) _walkPass = _runningWalkPass;  // the pass walks the roots it started with
  _inWorld = true;
  _scene = scene;
  UpdateActivation();
}

// Leaves activation to the caller: Reparent updates it afterwards and OnDestroyObject clears it
// directly.
void GameObject::DetachFromWorld() {
  if (auto* host = Host::Current()) host->ForgetRoot(*this);
  _inWorld = false;
  _scene = nullptr;
  Retire(weak_from_this().lock());
}

void GameObject::OnDestroyObject() {
  const auto keep = weak_from_this().lock();
  // Children go first, then components, both last to first. The loops run on copies because
  // destruction takes entries out of the live lists.
  const auto children = Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyImmediate(**it);
  const auto components = Components();
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    if (it->get() == _transform) continue;
    DestroyImmediate(**it);
  }
  _transform->StopAllRoutines();
  _activeInHierarchy = false;
  if (const auto parent = _parent.lock()) {
    auto& siblings = parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    CountSubtreeIn(parent.get(), false);
    _parent.reset();
    Retire(keep);
  } else if (_inWorld) {
    DetachFromWorld();
  }
  // Anything still listed, such as a child added by a hook after the copy was taken, is moved out
  // first, so _children is already empty when it is released.
  for (auto& child : std::exchange(_children, {})) Retire(std::move(child));
}

// WalkList holds raw pointers while hooks run, so an item removed by its own hook must survive the
// call. Outside a walk nothing is stored and the reference passed in simply ends here.
void GameObject::Retire(std::shared_ptr<const void> item) {
  if (_walkDepth > 0 && item) RetiredDuringWalk().push_back(std::move(item));
}

// Tolerates edits by visit. If B's hook removes A from [A, B, C], index 1 now holds C instead of
// B, so the scan restarts at 0, passes the stamped B and visits C. After visit, item is only
// compared, never dereferenced.
template <class T, class F>
void GameObject::WalkList(std::vector<std::shared_ptr<T>>& list, std::uint64_t pass, F&& visit) {
  std::size_t index = 0;
  while (index < list.size()) {
    T* item = list[index].get();
    if (item->_walkPass == pass) {  // visited, or joined during this pass
      ++index;
      continue;
    }
    // Stamped before the visit, so a restart does not call the same item again.
    item->_walkPass = pass;
    visit(*item);
    // A hook changed the list before this place: start over, passing what this pass has seen.
    const bool moved = index >= list.size() || list[index].get() != item;
    index = moved ? 0 : index + 1;
  }
}

void GameObject::WalkLive(std::uint64_t pass, std::optional<FramePass> only,
                          void (*visit)(Component&)) {
  // An inactive object has no active descendants, so the whole branch can be left.
  if (!_activeInHierarchy) return;
  bool ownList = true;
  if (only) {
    const auto index = static_cast<std::size_t>(*only);
    if (_subtreeFramePasses[index] == 0) {
      // Records that nothing below was stamped; Reparent uses this when a hook moves an object out
      // of here during the pass.
      _passedOver = pass;
      return;
    }
    // With an own count of 0 and a subtree count of 2, this object's components are left out but
    // its children are still walked.
    ownList = _ownFramePasses[index] > 0;
  }
  if (ownList) {
    // Attach and Reparent read these counters to make newcomers wait for the next pass; the guard
    // also lowers them when a visit throws.
    const ListWalkCount walking(_componentWalks);
    WalkList(_components, pass, [visit](Component& component) {
      // Checked right before the call, since an earlier hook in this pass may have disabled the
      // component.
      if (component.IsActiveAndEnabled()) visit(component);
    });
  }
  const ListWalkCount walking(_childWalks);
  WalkList(_children, pass,
           [pass, only, visit](GameObject& child) { child.WalkLive(pass, only, visit); });
}

// Takes a component's old and new pass masks and counts only the difference: going from {A} to {A,
// B} leaves A alone and adds 1 to B, here and in the subtree count of each ancestor.
void GameObject::CountFramePasses(std::uint8_t from, std::uint8_t to) {
  for (std::size_t index = 0; index < kFramePassCount; ++index) {
    const auto bit = Component::FramePassBit(static_cast<FramePass>(index));
    const bool was = (from & bit) != 0;
    const bool is = (to & bit) != 0;
    if (was == is) continue;
    if (is) {
      ++_ownFramePasses[index];
    } else {
      --_ownFramePasses[index];
    }
    for (GameObject* object = this; object; object = object->_parent.lock().get()) {
      if (is) {
        ++object->_subtreeFramePasses[index];
      } else {
        --object->_subtreeFramePasses[index];
      }
    }
  }
}

// Moves a whole branch at once: a subtree count of 3 changes the parent and each of its ancestors
// by 3, while this object's own counts stay. A null parent changes nothing.
void GameObject::CountSubtreeIn(GameObject* parent, bool add) const {
  for (GameObject* object = parent; object; object = object->_parent.lock().get()) {
    for (std::size_t index = 0; index < kFramePassCount; ++index) {
      if (add) {
        object->_subtreeFramePasses[index] += _subtreeFramePasses[index];
      } else {
        object->_subtreeFramePasses[index] -= _subtreeFramePasses[index];
      }
    }
  }
}

// Climbs the current parent links, this object included, so Reparent must ask before it changes
// _parent.
bool GameObject::InPassedOverSubtree() const {
  for (const GameObject* object = this; object; object = object->_parent.lock().get()) {
    if (object->_passedOver == _runningWalkPass) return true;
  }
  return false;
}

bool GameObject::FramePassCountsHoldForTesting() const {
  std::array<std::uint32_t, kFramePassCount> own{};
  for (const auto& component : _components) {
    if (component->_framePasses != component->WantedFramePasses()) return false;
    for (std::size_t index = 0; index < kFramePassCount; ++index) {
      if (component->_framePasses & Component::FramePassBit(static_cast<FramePass>(index))) {
        ++own[index];
      }
    }
  }
  if (own != _ownFramePasses) return false;
  auto subtree = own;
  // Each child is verified first, so its stored subtree counts can be used for the sum.
  for (const auto& child : _children) {
    if (!child->FramePassCountsHoldForTesting()) return false;
    for (std::size_t index = 0; index < kFramePassCount; ++index) {
      subtree[index] += child->_subtreeFramePasses[index];
    }
  }
  return subtree == _subtreeFramePasses;
}

void GameObject::WalkWorld(Host& host, std::optional<FramePass> only, void (*visit)(Component&)) {
  // A fresh number for each walk, so stamps left by earlier passes do not match.
  const std::uint64_t pass = ++_walkPasses;
  // A hook may start a walk inside a walk; the outer number is put back on both the normal and the
  // throwing exit.
  const std::uint64_t outer = std::exchange(_runningWalkPass, pass);
  ++_walkDepth;
  const auto visitRoot = [pass, only, visit](GameObject& root) {
    root.WalkLive(pass, only, visit);
  };
  try {
    WalkList(host._objects, pass, visitRoot);
    auto& scenes = host.Scenes()._scenes;
    std::size_t index = 0;
    while (index < scenes.size()) {
      const auto scene = scenes[index];  // a hook may unload it
      WalkList(scene->_roots, pass, visitRoot);
      // Scenes changed under the walk: start over; the roots seen in this pass are passed.
      const bool moved = index >= scenes.size() || scenes[index] != scene;
      index = moved ? 0 : index + 1;
    }
  } catch (...) {
    _runningWalkPass = outer;
    if (--_walkDepth == 0) RetiredDuringWalk().clear();
    throw;
  }
  _runningWalkPass = outer;
  // The depth reaches 0 before the list is cleared, so a Retire called from a destructor does not
  // add to the list being emptied. Inner walks leave it alone, as outer ones may still hold
  // pointers to its items.
  if (--_walkDepth == 0) RetiredDuringWalk().clear();
}

// Names run from the root down: C under B under A gives "A/B/C", with no leading slash.
std::string ObjectPath(const GameObject& object) {
  std::string path = object.Name();
  for (auto parent = object.Parent(); parent; parent = parent->Parent()) {
    path = parent->Name() + "/" + path;
  }
  return path;
}

namespace {

struct LayerNameTable {
  std::mutex mutex;
  std::array<std::string, LayerNames::kCount> names;
  bool filled = false;
};

LayerNameTable& TheLayerNames() {
  static base::NoDestructor<LayerNameTable> table;
  return table.Get();
}

// Callers hold the table's mutex. Layers other than 0 and 5 get an empty name.
void DefaultLayerNames(LayerNameTable& table) {
  table.names = {};
  table.names[0] = "Default";
  table.names[5] = "UI";
  table.filled = true;
}

}  // namespace

std::string LayerNames::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) throw base::ArgumentOutOfRangeException("layer");
  auto& table = TheLayerNames();
  std::lock_guard lock(table.mutex);
  if (!table.filled) DefaultLayerNames(table);
  // Returns a copy made under the lock; an unnamed layer gives an empty string.
  return table.names[static_cast<std::size_t>(layer)];
}

int LayerNames::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this check an empty name would match the first
  // of them, layer 1 by default.
  if (name.empty()) return -1;
  auto& table = TheLayerNames();
  std::lock_guard lock(table.mutex);
  if (!table.filled) DefaultLayerNames(table);
  for (int layer = 0; layer < kCount; ++layer) {
    // When two layers share a name, the lower number wins.
    if (table.names[static_cast<std::size_t>(layer)] == name) return layer;
  }
  return -1;
}

void LayerNames::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) throw base::ArgumentOutOfRangeException("layer");
  auto& table = TheLayerNames();
  std::lock_guard lock(table.mutex);
  // The defaults go in first; otherwise the first later lookup would fill the table and wipe the
  // name set here.
  if (!table.filled) DefaultLayerNames(table);
  table.names[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerNames::ResetForTesting() {
  auto& table = TheLayerNames();
  std::lock_guard lock(table.mutex);
  DefaultLayerNames(table);
}

}  // namespace platform::engine
