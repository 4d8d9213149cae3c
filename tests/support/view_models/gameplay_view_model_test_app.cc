#include "support/view_models/gameplay_view_model_test_app.h"

#include <memory>

namespace game::test {

GameplayViewModelTestApp::GameplayViewModelTestApp() {
  Add<CompositeModelService, core::IGuardService<CompositeModel>,
      core::IGuardService<IGameplayModel>, core::IGuardService<IGameplayModelReadonly>,
      core::IGuardService<ILoginModel>, core::IGuardService<ILoginModelReadonly>>(models);
  Add<ModelEventQueue, core::IEventQueue<CompositeModel>, core::IEventQueue<IGameplayModel>,
      core::IEventQueue<IGameplayModelReadonly>, core::IEventQueue<ILoginModel>,
      core::IEventQueue<ILoginModelReadonly>>(eventQueue);
  Add<ModelRefreshQueue, core::IRefreshableViewModelQueue<CompositeModel>,
      core::IRefreshableViewModelQueue<IGameplayModelReadonly>,
      core::IRefreshableViewModelQueue<ILoginModelReadonly>>(refreshQueue);
  Add<core::ToViewQueue>(toViewQueue);
  Add<core::ToViewModelQueue>(toViewModelQueue);
  clock->SetUtcNow(kStart);
}

GameplayViewModelTestApp::~GameplayViewModelTestApp() = default;

}  // namespace game::test
