// The model's queues and the game loop of the gameplay view-model fixture
// (gameplay_view_model_test_app.h), apart from its registrations.
#include <memory>

#include "support/view_models/gameplay_view_model_test_app.h"

namespace game::test {

std::shared_ptr<GameplayViewModelTestApp::ModelEventQueue> GameplayViewModelTestApp::NewEventQueue(
    const std::shared_ptr<CompositeModelService>& models) {
  return std::make_shared<ModelEventQueue>(models);
}

std::shared_ptr<GameplayViewModelTestApp::ModelRefreshQueue>
GameplayViewModelTestApp::NewRefreshQueue(const std::shared_ptr<core::MainThread>& mainThread,
                                          const std::shared_ptr<CompositeModelService>& models) {
  return std::make_shared<ModelRefreshQueue>(mainThread, models);
}

std::shared_ptr<BasicGameLoop<CompositeModel>> GameplayViewModelTestApp::NewLoop(
    const std::shared_ptr<core::MainThread>& mainThread,
    const std::shared_ptr<ModelEventQueue>& eventQueue,
    const std::shared_ptr<ModelRefreshQueue>& refreshQueue,
    const std::shared_ptr<core::ToViewQueue>& toViewQueue,
    const std::shared_ptr<core::ToViewModelQueue>& toViewModelQueue) {
  return std::make_shared<BasicGameLoop<CompositeModel>>(mainThread, eventQueue, refreshQueue,
                                                         toViewQueue, toViewModelQueue);
}

}  // namespace game::test
