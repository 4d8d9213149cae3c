#include "apps/headless_client/console_map_views.h"

#include <memory>
#include <optional>
#include <string>

#include "base/event_handlers.h"
#include "core/views/member_printer.h"
#include "core/views/view.h"
#include "game/models/common/vec2_int.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "game/view_models/modules/map/map_traces_view_model.h"
#include "game/view_models/modules/map/map_view_model.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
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

}  // namespace

void RegisterConsoleMapComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<ConsoleMapView>();
  registry.Register<ConsoleMapTracesView>();
  core::MemberPrinter::AddValueText<game::Vec2Int>(&ConsoleCellText);
  core::MemberPrinter::AddValueText<game::MapRectStruct>(&ConsoleRectText);
}

void AddConsoleMapView(platform::engine::Scene& scene) {
  auto map = std::make_shared<platform::engine::GameObject>("Map");
  map->AddComponent<platform::engine::Canvas>()->SortingLayerName = "Map";
  map->AddComponent<ConsoleMapView>();
  map->AddComponent<core::MemberPrinter>();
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

core::IViewModel* ConsoleMapTracesViewModel() {
  ConsoleMapTracesView* view = ConsoleMapTracesView::Enabled();
  return view ? view->Traces() : nullptr;
}

}  // namespace apps
