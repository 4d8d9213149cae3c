#pragma once

// The view layers: one root object and its cameras per view layer id (the LayerId values), the
// layer service that lists them, and the copying of inactive, unscaled templates into a layer.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"

namespace core {

// A view layer, as a value. Its references read empty once their objects are destroyed.
class Layer {
 public:
  Layer(int32_t id, platform::engine::ObjectRef<platform::engine::Transform> root,
        std::vector<platform::engine::ObjectRef<platform::engine::Camera>> cameras);

  int32_t Id;
  platform::engine::ObjectRef<platform::engine::Transform> Root;
  platform::engine::ObjectRef<platform::engine::GameObject> RootGameObject;  // Root's, at making
  std::vector<platform::engine::ObjectRef<platform::engine::Camera>> Cameras;

  // The first live camera; none without one.
  std::shared_ptr<platform::engine::Camera> DefaultCamera() const;

  // Add(Root, obj).
  std::shared_ptr<platform::engine::GameObject> Add(
      const std::shared_ptr<platform::engine::GameObject>& obj) const;
  // A copy of the template `obj` under `parent`, on the root object's engine layer (the whole
  // copy). No parent: ArgumentNullException "parent"; no template: "obj". An active template is
  // InvalidOperationException "Prefab({0}) should be inactive", a scaled one "( ͡° ͜ʖ ͡°) Prefab
  // "{0}" should be without scale, but has (1.0, 1.0, 2.0)."; no copy is made then.
  std::shared_ptr<platform::engine::GameObject> Add(
      platform::engine::Transform* parent,
      const std::shared_ptr<platform::engine::GameObject>& obj) const;

  // Sets the engine layer on `obj` and every object below it, inactive ones included.
  static void SetLayer(platform::engine::GameObject& obj, int layer);
};

// An engine layer number (not a bit mask), for finding the view layer an object belongs to.
struct LayerMask {
  int value = 0;

  ENGINE_RECORD(LayerMask, EF(value));
};

class ILayerService {
 public:
  virtual ~ILayerService() = default;
  // The design resolution of the screens.
  virtual platform::engine::Vector2 ReferenceResolution() const = 0;
  // The layers, as the one array every caller shares (an entry may be replaced in place).
  virtual std::vector<Layer>& Layers() = 0;
  // None for a layer without a sorting layer.
  virtual std::optional<std::string> GetSortingLayerName(int32_t layerId) = 0;
};

// The first layer of that id. No service: ArgumentNullException "obj"; no layer:
// InvalidOperationException "Layer {0} not found".
Layer GetLayer(ILayerService* obj, int32_t id);
// The first layer whose root object is on that engine layer; none: InvalidOperationException
// "Layer {0}({1}) not found" (the engine layer's name and number).
Layer GetLayer(ILayerService* obj, LayerMask mask);

}  // namespace core
