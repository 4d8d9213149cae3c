#include "apps/headless_client/console_map_views.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/event_handlers.h"
#include "core/app/app.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/views/layer.h"
#include "core/views/map_binding.h"
#include "core/views/member_printer.h"
#include "core/views/view.h"
#include "game/models/common/vec2_int.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/map/map_moving_current_user_view_model.h"
#include "game/view_models/modules/map/map_pve_item_view_model.h"
#include "game/view_models/modules/map/map_traces_view_model.h"
#include "game/view_models/modules/map/map_view_model.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"

namespace apps {
namespace {

std::string ConsoleCellText(const game::Vec2Int& cell) {
  return "(" + std::to_string(cell.X()) + ", " + std::to_string(cell.Y()) + ")";
}

std::string ConsoleRectText(const game::MapRectStruct& rect) {
  return ConsoleCellText(game::Vec2Int(rect.X1, rect.Y1)) + "-" +
         ConsoleCellText(game::Vec2Int(rect.X2, rect.Y2));
}

// The map's view: makes and enables the map's view model, and writes the camera's rectangle
// around each new CurrentPosition from the view side, as the map's camera does once it has
// scrolled there.
class ConsoleMapView final : public core::View<game::MapViewModel> {
 public:
  ENGINE_COMPONENT(ConsoleMapView, Component);

  static ConsoleMapView*& Enabled() {
    static ConsoleMapView* enabled = nullptr;
    return enabled;
  }

  game::MapViewModel* Map() const {
    core::IViewModel* viewModel = DataContext() ? DataContext()->ViewModel() : nullptr;
    return dynamic_cast<game::MapViewModel*>(viewModel);
  }

 protected:
  void OnEnable() override {
    core::View<game::MapViewModel>::OnEnable();
    Enabled() = this;
    _moved = true;  // the position the view model starts with
    if (game::MapViewModel* map = Map()) {
      _positionChanged = map->CurrentPosition.GetViewProperty()->OnChange().SubscribeScoped(
          [this] { _moved = true; });
    }
  }
  void OnUpdate() override {
    game::MapViewModel* map = Map();
    if (!_moved || !map || !map->Enabled()) return;
    _moved = false;
    const game::Vec2Int at = map->CurrentPosition.GetViewProperty()->Value();
    if (_centre && *_centre == at) return;
    _centre = at;
    map->CurrentRect.GetViewProperty()->Push(
        game::MapRectStruct(at, kConsoleCameraWidth, kConsoleCameraHeight));
  }
  void OnDisable() override {
    _positionChanged = {};
    _centre.reset();
    if (Enabled() == this) Enabled() = nullptr;
    core::View<game::MapViewModel>::OnDisable();
  }

 private:
  base::MulticastEvent<>::Subscription _positionChanged;
  bool _moved = false;
  std::optional<game::Vec2Int> _centre;  // the cell the camera was last centred on
};

// The map's past moves: makes and enables their view model, as the lines' view does.
class ConsoleMapTracesView final : public core::View<game::MapTracesViewModel> {
 public:
  ENGINE_COMPONENT(ConsoleMapTracesView, Component);

  static ConsoleMapTracesView*& Enabled() {
    static ConsoleMapTracesView* enabled = nullptr;
    return enabled;
  }

  game::MapTracesViewModel* Traces() const {
    core::IViewModel* viewModel = DataContext() ? DataContext()->ViewModel() : nullptr;
    return dynamic_cast<game::MapTracesViewModel*>(viewModel);
  }

 protected:
  void OnEnable() override {
    core::View<game::MapTracesViewModel>::OnEnable();
    Enabled() = this;
  }
  void OnDisable() override {
    if (Enabled() == this) Enabled() = nullptr;
    core::View<game::MapTracesViewModel>::OnDisable();
  }
};

// The player's own journey marker: makes and enables its view model, as its view does.
class ConsoleMapCurrentUserView final : public core::View<game::MapMovingCurrentUserViewModel> {
 public:
  ENGINE_COMPONENT(ConsoleMapCurrentUserView, Component);
};

// One static tile's view: makes and enables the tile's marker, as a tile's view does.
class ConsoleMapTileView final : public core::View<game::MapPveItemViewModel> {
 public:
  ENGINE_COMPONENT(ConsoleMapTileView, Component);

  game::MapPveItemViewModel* Tile() const {
    core::IViewModel* viewModel = DataContext() ? DataContext()->ViewModel() : nullptr;
    return dynamic_cast<game::MapPveItemViewModel*>(viewModel);
  }
};

// The tiles' layer: one tile view, a child named by its cell, per static tile of the tiled map
// inside the camera's rectangle, made as the tile comes into view (its cell written into the
// marker's Position from the view side) and dropped as it leaves.
class ConsoleMapTileLayer final : public platform::engine::Component {
 public:
  ENGINE_COMPONENT(ConsoleMapTileLayer, Component);

  static ConsoleMapTileLayer*& Enabled() {
    static ConsoleMapTileLayer* enabled = nullptr;
    return enabled;
  }

  game::MapPveItemViewModel* TileAt(const game::Vec2Int& cell) const {
    const auto found = _tiles.find({cell.X(), cell.Y()});
    if (found == _tiles.end()) return nullptr;
    const auto view = found->second->GetComponent<ConsoleMapTileView>();
    return view ? view->Tile() : nullptr;
  }

 protected:
  void OnEnable() override { Enabled() = this; }
  void OnUpdate() override {
    ConsoleMapView* view = ConsoleMapView::Enabled();
    game::MapViewModel* map = view ? view->Map() : nullptr;
    if (!map || !map->Enabled()) return;
    const game::MapRectStruct rect = map->CurrentRect.GetViewProperty()->Value();
    if (_rect && *_rect == rect) return;
    auto statics = core::App::Get<game::IStaticDataService>();
    const auto data = statics ? statics->Data() : nullptr;
    if (!data || !data->PveScene || !data->PveScene->TiledMap) return;
    _rect = rect;
    Show(ConsoleMapTileCells(*data->PveScene->TiledMap, rect));
  }
  void OnDisable() override {
    Show({});
    _rect.reset();
    if (Enabled() == this) Enabled() = nullptr;
  }

 private:
  using Cell = std::pair<int32_t, int32_t>;

  void Show(const std::vector<game::Vec2Int>& cells) {
    std::map<Cell, std::shared_ptr<platform::engine::GameObject>> shown;
    for (const game::Vec2Int& cell : cells) {
      const Cell key{cell.X(), cell.Y()};
      if (auto kept = _tiles.extract(key)) {
        shown.insert(std::move(kept));
        continue;
      }
      auto tile = platform::engine::GameObject::Create(ConsoleCellText(cell), Owner());
      tile->SetActive(false);
      const auto tileView = tile->AddComponent<ConsoleMapTileView>();
      tile->SetActive(true);
      if (game::MapPveItemViewModel* marker = tileView->Tile()) {
        marker->Position.GetViewProperty()->Push(cell);
      }
      shown.emplace(key, std::move(tile));
    }
    for (auto& [key, gone] : _tiles) platform::engine::Destroy(gone);
    _tiles = std::move(shown);
  }

  std::optional<game::MapRectStruct> _rect;  // the rectangle the tiles were last made for
  std::map<Cell, std::shared_ptr<platform::engine::GameObject>> _tiles;
};

// The Map layer's engine layer, for the marker bindings' item views; none without that layer.
std::optional<int32_t> ConsoleMapEngineLayer() {
  const auto layers = core::App::Get<core::ILayerService>();
  if (!layers) return std::nullopt;
  for (const core::Layer& layer : layers->Layers()) {
    const auto root = layer.RootGameObject.Get();
    if (root && layer.Id == static_cast<int32_t>(core::LayerId::Map)) return root->Layer();
  }
  return std::nullopt;
}

}  // namespace

std::vector<game::Vec2Int> ConsoleMapTileCells(const game::PveSceneTiledMap& tiles,
                                               const game::MapRectStruct& rect) {
  std::vector<game::Vec2Int> cells;
  if (!tiles.Size || tiles.Size->X <= 0 || tiles.Size->Y <= 0) return cells;
  for (int64_t y = rect.Y1; y <= rect.Y2; ++y) {
    for (int64_t x = rect.X1; x <= rect.X2; ++x) {
      std::shared_ptr<game::PveTile> tile;
      try {
        tile = tiles.Tile(static_cast<int32_t>(x), static_cast<int32_t>(y));
      } catch (const std::out_of_range&) {
        continue;  // past the end of a short tile list: no tile there
      }
      if (tile && tile->IsStatic()) {
        cells.emplace_back(static_cast<int32_t>(x), static_cast<int32_t>(y));
      }
    }
  }
  return cells;
}

void RegisterConsoleMapComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<ConsoleMapView>();
  registry.Register<ConsoleMapTracesView>();
  registry.Register<ConsoleMapCurrentUserView>();
  registry.Register<ConsoleMapTileView>();
  registry.Register<ConsoleMapTileLayer>();
  registry.Register<core::LongMapBinding>();
  registry.Register<core::View<>>();
  core::MemberPrinter::AddValueText<game::Vec2Int>(&ConsoleCellText);
  core::MemberPrinter::AddValueText<game::MapRectStruct>(&ConsoleRectText);
}

void AddConsoleMapView(platform::engine::Scene& scene) {
  auto map = std::make_shared<platform::engine::GameObject>("Map");
  map->AddComponent<platform::engine::Canvas>()->SortingLayerName = "Map";
  map->AddComponent<ConsoleMapView>();
  map->AddComponent<core::MemberPrinter>();
  // The markers' item views: plain views, each enabled with its marker.
  auto marker = platform::engine::GameObject::Create("Marker", *map);
  marker->SetActive(false);
  marker->AddComponent<core::View<>>();
  for (const char* name : kConsoleMapMarkerMaps) {
    auto binding =
        platform::engine::GameObject::Create(name, *map)->AddComponent<core::LongMapBinding>();
    binding->Path.SetPath(name);
    binding->Template = marker;
  }
  platform::engine::GameObject::Create("MapTiles", *map)->AddComponent<ConsoleMapTileLayer>();
  platform::engine::GameObject::Create("CurrentUser", *map)
      ->AddComponent<ConsoleMapCurrentUserView>();
  // The markers' views stand on the map's engine layer, where the bindings make them.
  if (const std::optional<int32_t> layer = ConsoleMapEngineLayer()) {
    core::Layer::SetLayer(*map, *layer);
  }
  scene.AddRootObject(map);
  auto traces = std::make_shared<platform::engine::GameObject>("MapTraces");
  traces->AddComponent<ConsoleMapTracesView>();
  traces->AddComponent<core::MemberPrinter>();
  scene.AddRootObject(traces);
}

core::IViewModel* ConsoleMapViewModel() {
  ConsoleMapView* view = ConsoleMapView::Enabled();
  return view ? view->Map() : nullptr;
}

core::IViewModel* ConsoleMapTileViewModel(const game::Vec2Int& cell) {
  ConsoleMapTileLayer* layer = ConsoleMapTileLayer::Enabled();
  return layer ? layer->TileAt(cell) : nullptr;
}

core::IViewModel* ConsoleMapTracesViewModel() {
  ConsoleMapTracesView* view = ConsoleMapTracesView::Enabled();
  return view ? view->Traces() : nullptr;
}

}  // namespace apps
