#pragma once

// The view layers of the screen and the scene components that fit themselves to them.
// LayersRoot is the layer service: an engine component kept for the whole run, holding the layer
// roots and cameras an editor sets, the reference resolution of the UI, and the sorting-layer
// name of each layer id. The scene components: a canvas takes the camera, sorting layer and
// reference resolution of the layer it sits in (CanvasLayerSetup); a canvas is forced onto a
// chosen layer's sorting layer (CanvasSortingLayerSetter); an object moves to an engine layer
// (CustomLayerSetter); a scene camera becomes its layer's camera (DynamicRootLayerCamera); a
// scene switches layer roots on or off (SceneLayersSetup). Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/services.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/views/component_service.h"
#include "core/views/layer.h"
#include "core/views/view_dependency_object.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/routines.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"

namespace core {

class LayersRoot final : public ComponentService, public ILayerService {
 public:
  using RootRef = platform::engine::ObjectRef<platform::engine::Transform>;
  using CameraRef = platform::engine::ObjectRef<platform::engine::Camera>;

  LayersRoot();

  platform::engine::Vector2 ReferenceResolution() const override { return _referenceResolution; }
  // Built at the first read, in the order Ground, Map, Minimap, Forms, Tooltips, Popups, HUD,
  // Adviser, LoadingScreen, SupportForm, AlertPopups, BlockUI.
  std::vector<Layer>& Layers() override;
  // None for the map layer and unknown ids.
  std::optional<std::string> GetSortingLayerName(int32_t layerId) override;

  // The editor's fields.
  platform::engine::Vector2 _referenceResolution{1920.0f, 1080.0f};
  RootRef _groundRoot;
  CameraRef _groundCamera;
  CameraRef _buildGroundCamera;
  RootRef _mapRoot;
  RootRef _minimapRoot;
  CameraRef _minimapCamera;
  CameraRef _uiCamera;
  RootRef _hudRoot;
  RootRef _formsRoot;
  RootRef _popupsRoot;
  RootRef _tooltipsRoot;
  RootRef _adviserRoot;
  RootRef _loadingScreenRoot;
  RootRef _supportFormRoot;
  RootRef _alertPopupsRoot;
  RootRef _blockUIRoot;

  ENGINE_COMPONENT(LayersRoot, Component, EF(_referenceResolution), EF(_groundRoot),
                   EF(_groundCamera), EF(_buildGroundCamera), EF(_mapRoot), EF(_minimapRoot),
                   EF(_minimapCamera), EF(_uiCamera), EF(_hudRoot), EF(_formsRoot), EF(_popupsRoot),
                   EF(_tooltipsRoot), EF(_adviserRoot), EF(_loadingScreenRoot),
                   EF(_supportFormRoot), EF(_alertPopupsRoot), EF(_blockUIRoot));

 protected:
  // Keeps the object across scene loads.
  void OnCreate() override;

 private:
  std::optional<std::vector<Layer>> _layers;
  std::map<int32_t, std::string> _sortingLayers;
};

// On its first frame, under a parent: the canvas takes the camera and sorting layer of the
// parent's layer, the scaler the reference resolution (with UseRootResolution).
class CanvasLayerSetup final : public platform::engine::Component {
 public:
  bool UseRootResolution = true;

  ENGINE_COMPONENT(CanvasLayerSetup, Component, EF(UseRootResolution));

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  std::unique_ptr<ViewDependencyObject> _dependencyObject;
  Dep<ILayerService> _layers;
};

// On its first frame: the target canvas (the object's own by default) sorts on its own, on the
// sorting layer of the layer SortingLayer.
class CanvasSortingLayerSetter final : public platform::engine::Component {
 public:
  platform::engine::ObjectRef<platform::engine::Canvas> Target;
  LayerId SortingLayer = LayerId::Ground;

  ENGINE_COMPONENT(CanvasSortingLayerSetter, Component, EF(Target), EF(SortingLayer));

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  std::unique_ptr<ViewDependencyObject> _dependencyObject;
  Dep<ILayerService> LayerService;
};

// On its first frame: the object alone moves to the engine layer CustomLayer.
class CustomLayerSetter final : public platform::engine::Component {
 public:
  LayerMask CustomLayer;

  ENGINE_COMPONENT(CustomLayerSetter, Component, EF(CustomLayer));

 protected:
  void OnStart() override;
};

// At creation: the object's camera becomes the only camera of the layer on the object's engine
// layer ("Error! Layer camera already setted." when it had one; it is replaced all the same).
class DynamicRootLayerCamera final : public platform::engine::Component {
 public:
  ENGINE_COMPONENT(DynamicRootLayerCamera, Component);

 protected:
  void OnCreate() override;

 private:
  std::unique_ptr<ViewDependencyObject> _dependencyObject;
  Dep<ILayerService> _layerService;
};

class SceneLayersSetup final : public platform::engine::Component {
 public:
  enum class SetupType : int32_t { OnEnable = 0, OnDemand = 1 };
  struct SetupData {
    int32_t Layer = 0;  // the engine layer of a layer root
    bool Enable = false;

    ENGINE_RECORD(SetupData, EF(Layer), EF(Enable));
  };

  SetupType SetupLayerType = SetupType::OnEnable;
  std::vector<SetupData> LayerSetups;
  float DelaySeconds = 0.0f;

  // Each entry in order: the first layer whose root exists on that engine layer is switched on or
  // off; entries without one are skipped.
  void Setup();

  ENGINE_COMPONENT(SceneLayersSetup, Component, EF(SetupLayerType), EF(LayerSetups),
                   EF(DelaySeconds));

 protected:
  void OnCreate() override;
  // With OnEnable: Setup() now, or after DelaySeconds of game time.
  void OnEnable() override;

 private:
  static platform::engine::Routine SetupAfterDelay(SceneLayersSetup& self, float seconds);

  std::unique_ptr<ViewDependencyObject> _dependencyObject;
  Dep<ILayerService> _layerService;
};

}  // namespace core
