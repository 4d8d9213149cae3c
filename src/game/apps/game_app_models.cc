// GameApp::OnRegister's part for the composite model: its guard service and its event queue.
#include <memory>

#include "game/apps/game_app.h"
#include "game/apps/game_app_services.h"
#include "game/models/gameplay/composite_model.h"

namespace game {

// Fills the two fields of registered that OnRegister left null.
void GameApp::RegisterModels(Registered& registered) {
  auto models = std::make_shared<CompositeModelService>();
  // One service object answers for all five views of the model, so code asking for a read-only
  // view and code asking for the whole model go through the same guard service.
  Register(models)
      .AsInterface<core::IGuardService<CompositeModel>>()
      .AsInterface<core::IGuardService<IGameplayModel>>()
      .AsInterface<core::IGuardService<IGameplayModelReadonly>>()
      .AsInterface<core::IGuardService<ILoginModel>>()
      .AsInterface<core::IGuardService<ILoginModelReadonly>>();
  // The interfaces below match the type parameters of ModelEventQueue; a further view has to be
  // added in both places.
  auto eventQueue = std::make_shared<ModelEventQueue>(models);
  Register(eventQueue)
      .AsInterface<core::IEventQueue<CompositeModel>>()
      .AsInterface<core::IEventQueue<IGameplayModel>>()
      .AsInterface<core::IEventQueue<IGameplayModelReadonly>>()
      .AsInterface<core::IEventQueue<ILoginModel>>()
      .AsInterface<core::IEventQueue<ILoginModelReadonly>>();
  registered.Models = models;
  registered.EventQueue = eventQueue;
}

}  // namespace game
