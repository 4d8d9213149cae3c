#include "apps/headless_client/console_scene_views.h"

#include <memory>
#include <string>

#include "core/app/app.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/views/layer.h"
#include "core/views/map_binding.h"
#include "core/views/view.h"
#include "game/view_models/modules/adviser/adviser_view_model.h"
#include "game/view_models/modules/scene_ground/scene_ground_view_model.h"
#include "game/view_models/modules/weather/weather_view_model.h"
#include "platform/engine/component_registry.h"

namespace apps {
namespace {

class ConsoleGround final : public core::View<game::SceneGroundViewModel> {
 public:
  ENGINE_COMPONENT(ConsoleGround, Component);
};

// The location's weather and the adviser's bubble: plain views that make and enable their view
// models with the ground; nothing is drawn.
class ConsoleWeather final : public core::View<game::WeatherViewModel> {
 public:
  ENGINE_COMPONENT(ConsoleWeather, Component);
};
class ConsoleAdviserBubble final : public core::View<game::AdviserViewModel> {
 public:
  ENGINE_COMPONENT(ConsoleAdviserBubble, Component);
};

}  // namespace

void RegisterConsoleGroundComponents() {
  auto& registry = platform::engine::ComponentRegistry::Shared();
  registry.Register<ConsoleGround>();
  registry.Register<ConsoleWeather>();
  registry.Register<ConsoleAdviserBubble>();
  registry.Register<core::IntMapBinding>();
  registry.Register<core::View<>>();
}

std::shared_ptr<platform::engine::GameObject> ShowConsoleGround(platform::engine::Scene& scene) {
  auto ground = platform::engine::GameObject::Create("Ground");
  ground->SetActive(false);
  ground->AddComponent<ConsoleGround>();
  // The entries' view, kept inactive under the ground so that it goes with it.
  auto entry = platform::engine::GameObject::Create("Entry", *ground);
  entry->SetActive(false);
  entry->AddComponent<core::View<>>();
  for (const char* name : kConsoleGroundMaps) {
    auto map = platform::engine::GameObject::Create(name, *ground);
    // An entry's item view is a plain view, enabled with its view model.
    auto binding = map->AddComponent<core::IntMapBinding>();
    binding->Path.SetPath(name);
    binding->Template = entry;
  }
  platform::engine::GameObject::Create("Weather", *ground)->AddComponent<ConsoleWeather>();
  platform::engine::GameObject::Create("AdviserBubble", *ground)
      ->AddComponent<ConsoleAdviserBubble>();
  // The objects' views stand on the ground's engine layer, where the map bindings make them.
  if (const auto layers = core::App::Get<core::ILayerService>()) {
    for (const core::Layer& layer : layers->Layers()) {
      const auto root = layer.RootGameObject.Get();
      if (root && layer.Id == static_cast<int32_t>(core::LayerId::Ground)) {
        core::Layer::SetLayer(*ground, root->Layer());
      }
    }
  }
  scene.AddRootObject(ground);
  ground->SetActive(true);
  return ground;
}

core::IViewModel* ConsoleGroundViewModel(const platform::engine::GameObject& ground) {
  const auto view = ground.GetComponent<core::IView>();
  return view && view->DataContext() ? view->DataContext()->ViewModel() : nullptr;
}

}  // namespace apps
