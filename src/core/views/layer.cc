/*
 * Copies templates into view layers and finds a layer by id or by its root's engine layer. Add
 * checks the parent and template before it instantiates, then moves the whole copy to one engine
 * layer. Both lookups take the first match and throw when there is none.
 */
#include "core/views/layer.h"

#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "platform/engine/instantiate.h"

namespace core {

using platform::engine::GameObject;

Layer::Layer(int32_t id, platform::engine::ObjectRef<platform::engine::Transform> root,
             std::vector<platform::engine::ObjectRef<platform::engine::Camera>> cameras)
    : Id(id), Root(std::move(root)), Cameras(std::move(cameras)) {
  // An empty Root leaves RootGameObject empty too, and Add then falls back to the parent's layer.
  if (auto transform = Root.Get()) RootGameObject = transform->Owner().shared_from_this();
}

std::shared_ptr<platform::engine::Camera> Layer::DefaultCamera() const {
  for (const auto& camera : Cameras) {
    if (auto live = camera.Get()) return live;
  }
  return nullptr;
}

std::shared_ptr<GameObject> Layer::Add(const std::shared_ptr<GameObject>& obj) const {
  // A destroyed Root gives a null parent, which the other Add rejects. The temporary pointer keeps
  // a live one valid during the call.
  return Add(Root.Get().get(), obj);
}

std::shared_ptr<GameObject> Layer::Add(platform::engine::Transform* parent,
                                       const std::shared_ptr<GameObject>& obj) const {
  if (!parent) throw base::ArgumentNullException("parent");
  if (!obj || obj->IsDestroyed()) throw base::ArgumentNullException("obj");
  if (obj->ActiveSelf()) {
    throw base::InvalidOperationException(
        base::Format("Prefab({0}) should be inactive", obj->Name()));
  }
  const auto scale = obj->GetTransform().LocalScale();
  // The comparison is exact, so 0.999 is refused; written as a negated test, it also refuses NaN.
  if (!(scale.x == 1.0f && scale.y == 1.0f && scale.z == 1.0f)) {
    throw base::InvalidOperationException("( ͡° ͜ʖ ͡°) Prefab \"" + obj->Name() +
                                          "\" should be without scale, but has " +
                                          platform::engine::VectorText(scale) + ".");
  }
  auto copy = platform::engine::Instantiate(*obj, parent);
  if (!copy) throw base::InvalidOperationException("Add: Can't Instantiate!");
  const auto rootObject = RootGameObject.Get();
  // The root's layer wins over the parent's: with the root on 5 and the parent on 0, the copy ends
  // on 5.
  SetLayer(*copy, rootObject ? rootObject->Layer() : parent->Owner().Layer());
  return copy;
}

void Layer::SetLayer(GameObject& obj, int layer) {
  obj.SetLayer(layer);
  for (const auto& child : obj.Children()) SetLayer(*child, layer);
}

Layer GetLayer(ILayerService* obj, int32_t id) {
  if (!obj) throw base::ArgumentNullException("obj");
  for (const auto& layer : obj->Layers()) {
    // Returned by value, so replacing the entry in the service's array later does not alter the
    // caller's layer.
    if (layer.Id == id) return layer;
  }
  throw base::InvalidOperationException(base::Format("Layer {0} not found", id));
}

Layer GetLayer(ILayerService* obj, LayerMask mask) {
  if (!obj) throw base::ArgumentNullException("obj");
  for (const auto& layer : obj->Layers()) {
    const auto root = layer.RootGameObject.Get();
    // The number is compared as it is: 5 means layer 5, not bit 5. Layers whose root object is
    // gone are skipped.
    if (root && root->Layer() == mask.value) return layer;
  }
  throw base::InvalidOperationException(
      base::Format("Layer {0}({1}) not found",
                   platform::engine::LayerNames::LayerToName(mask.value), mask.value));
}

}  // namespace core
