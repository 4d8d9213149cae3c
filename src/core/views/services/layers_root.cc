/*
 * Builds the table of view layers from the roots and cameras set in the editor, and lets scene
 * components look up a layer there and fit a canvas, a camera or a root to it. Components that
 * need the table pull the layer service in OnCreate through PullLayerService, so the dependency is
 * filled before their later steps read it. Layers() hands out one mutable list, so a camera put
 * there by DynamicRootLayerCamera is seen by canvases that start afterwards. Sorting layer names
 * are kept apart from that list and found by layer id.
 */
#include "core/views/services/layers_root.h"

#include <utility>

#include "logging/log.h"
#include "logging/log_manager.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"

namespace core {

namespace {

logging::ILog& CanvasSortingLayerSetterLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("CanvasSortingLayerSetter");
  return log;
}

// The layer service through a view dependency object made at creation.
std::unique_ptr<ViewDependencyObject> PullLayerService(Dep<ILayerService>& field) {
  // The lambda holds a reference to the caller's field, so field and dependency object belong in
  // the same component.
  auto dependencyObject = std::make_unique<ViewDependencyObject>(
      [&field](Services& services) { services.PullRequired(field); }, false);
  // DynamicRootLayerCamera reads the field right after this helper returns, so the pull has to
  // happen here and not on a later frame.
  dependencyObject->Initialize();
  return dependencyObject;
}

}  // namespace

// The keys are the same numbers that Layers() gives its entries as ids, so the Id of a Layer can
// be looked up here directly.
LayersRoot::LayersRoot()
    : _sortingLayers{{static_cast<int32_t>(LayerId::Ground), "Ground"},
                     {static_cast<int32_t>(LayerId::Forms), "Forms"},
                     {static_cast<int32_t>(LayerId::Minimap), "Minimap"},
                     {static_cast<int32_t>(LayerId::HUD), "HUD"},
                     {static_cast<int32_t>(LayerId::Popups), "Popups"},
                     {static_cast<int32_t>(LayerId::Tooltips), "Tooltips"},
                     {static_cast<int32_t>(LayerId::Adviser), "Adviser"},
                     {static_cast<int32_t>(LayerId::AlertPopups), "AlertPopups"},
                     {static_cast<int32_t>(LayerId::BlockUI), "BlockUI"},
                     {static_cast<int32_t>(LayerId::LoadingScreen), "LoadingScreen"},
                     {static_cast<int32_t>(LayerId::SupportForm), "SupportForm"}} {}

void LayersRoot::OnCreate() {
  auto& object = Owner();
  // A child object, or one that is in no scene, is left where it is.
  if (object.Parent() || !object.GetScene()) return;
  if (auto* host = platform::engine::Host::Current()) host->AddObject(object.shared_from_this());
}

std::vector<Layer>& LayersRoot::Layers() {
  // The roots and cameras are copied from the fields at the first call; setting a field after that
  // does not change the list.
  if (!_layers) {
    // Gives each UI layer its own camera list, so replacing the camera of one layer leaves the
    // others on the shared UI camera.
    const auto ui = [this] { return std::vector<CameraRef>{_uiCamera}; };
    const auto layer = [](LayerId id, const RootRef& root, std::vector<CameraRef> cameras) {
      return Layer(static_cast<int32_t>(id), root, std::move(cameras));
    };
    // The order counts for searches that stop at the first match: if the Forms and HUD roots sat
    // on the same engine layer, SceneLayersSetup would switch the Forms root.
    _layers = std::vector<Layer>{
        layer(LayerId::Ground, _groundRoot, {_groundCamera, _buildGroundCamera}),
        layer(LayerId::Map, _mapRoot, {}),
        layer(LayerId::Minimap, _minimapRoot, {_minimapCamera}),
        layer(LayerId::Forms, _formsRoot, ui()),
        layer(LayerId::Tooltips, _tooltipsRoot, ui()),
        layer(LayerId::Popups, _popupsRoot, ui()),
        layer(LayerId::HUD, _hudRoot, ui()),
        layer(LayerId::Adviser, _adviserRoot, ui()),
        layer(LayerId::LoadingScreen, _loadingScreenRoot, ui()),
        layer(LayerId::SupportForm, _supportFormRoot, ui()),
        layer(LayerId::AlertPopups, _alertPopupsRoot, ui()),
        layer(LayerId::BlockUI, _blockUIRoot, ui()),
    };
  }
  return *_layers;
}

std::optional<std::string> LayersRoot::GetSortingLayerName(int32_t layerId) {
  const auto found = _sortingLayers.find(layerId);
  if (found == _sortingLayers.end()) return std::nullopt;
  return found->second;
}

void CanvasLayerSetup::OnCreate() { _dependencyObject = PullLayerService(_layers); }

void CanvasLayerSetup::OnStart() {
  const auto parent = Owner().Parent();
  if (!parent) return;
  const auto layers = _layers.Get();
  // The direct parent's engine layer decides, not the canvas object's own.
  const Layer layer = GetLayer(layers.get(), LayerMask{parent->Layer()});
  if (auto scaler = Owner().GetComponent<platform::engine::CanvasScaler>();
      scaler && UseRootResolution) {
    scaler->ReferenceResolution = layers->ReferenceResolution();
  }
  if (auto canvas = Owner().GetComponent<platform::engine::Canvas>()) {
    canvas->WorldCamera = layer.DefaultCamera();
    const auto sortingLayer = layers->GetSortingLayerName(layer.Id);
    // A layer without a name, such as Map, still gives the canvas its camera but leaves its
    // sorting layer as it was.
    if (sortingLayer && !sortingLayer->empty()) canvas->SortingLayerName = *sortingLayer;
  }
}

void CanvasSortingLayerSetter::OnCreate() { _dependencyObject = PullLayerService(LayerService); }

void CanvasSortingLayerSetter::OnStart() {
  if (!Target) Target = Owner().GetComponent<platform::engine::Canvas>();
  const auto canvas = Target.Get();
  if (!canvas) {
    const logging::LogContext context{platform::engine::Console::ContextPath(*this)};
    CanvasSortingLayerSetterLog().Error("Canvas is null" + Owner().Name(), nullptr, &context);
    return;
  }
  // Stays switched on even when the chosen layer turns out to have no sorting name.
  canvas->OverrideSorting = true;
  const auto layers = LayerService.Get();
  // This lookup goes by layer id, so the engine layer of the canvas or its parent plays no part.
  const Layer layer = GetLayer(layers.get(), static_cast<int32_t>(SortingLayer));
  if (auto name = layers->GetSortingLayerName(layer.Id)) canvas->SortingLayerName = *name;
}

void CustomLayerSetter::OnStart() { Owner().SetLayer(CustomLayer.value); }

void DynamicRootLayerCamera::OnCreate() {
  _dependencyObject = PullLayerService(_layerService);
  const auto layers = _layerService.Get();
  const Layer found = GetLayer(layers.get(), LayerMask{Owner().Layer()});
  if (found.DefaultCamera()) {
    platform::engine::Console::Error("Error! Layer camera already setted.", *this);
  }
  auto& entries = layers->Layers();
  for (auto& entry : entries) {
    const auto root = entry.RootGameObject.Get();
    if (root && root->Layer() == Owner().Layer()) {
      // The layer found above is a copy, so the change has to be written into the service's own
      // list. Id and root are carried over and only the cameras differ.
      entry = Layer(found.Id, found.Root,
                    {platform::engine::ObjectRef<platform::engine::Camera>(
                        Owner().GetComponent<platform::engine::Camera>())});
      break;
    }
  }
}

void SceneLayersSetup::OnCreate() { _dependencyObject = PullLayerService(_layerService); }

void SceneLayersSetup::OnEnable() {
  // With OnDemand nothing happens here, and the entries wait for a direct call of Setup().
  if (SetupLayerType != SetupType::OnEnable) return;
  if (DelaySeconds > 0.0f) {
    StartRoutine(SetupAfterDelay(*this, DelaySeconds));
  } else {
    Setup();
  }
}

// The delay is passed by value, so changing DelaySeconds during the wait has no effect. The
// component is held by plain reference and must still exist when the routine resumes.
platform::engine::Routine SceneLayersSetup::SetupAfterDelay(SceneLayersSetup& self, float seconds) {
  co_yield std::make_shared<platform::engine::WaitSeconds>(seconds);
  self.Setup();
}

void SceneLayersSetup::Setup() {
  auto& layers = _layerService->Layers();
  for (const auto& entry : LayerSetups) {
    for (const auto& layer : layers) {
      const auto root = layer.RootGameObject.Get();
      // Two entries for one engine layer act on the same root, so the later one wins: {5, true}
      // followed by {5, false} leaves it off.
      if (!root || root->Layer() != entry.Layer) continue;
      root->SetActive(entry.Enable);
      break;
    }
  }
}

}  // namespace core
