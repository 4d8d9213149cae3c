// The model's queues and the game loop of the gameplay view-model fixture
// (gameplay_view_model_test_app.h), apart from its registrations.
#include "support/view_models/gameplay_view_model_test_app.h"

#include <memory>

#include "core/models/events/event_queue.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "game/apps/game_loop.h"
#include "game/models/gameplay/composite_model.h"

namespace game::test {

// The header only forward-declares the queue template, so the complete type is needed here to
// construct it. The queue is given the model service alone, without the main thread that the
// refresh queue takes.
std::shared_ptr<GameplayViewModelTestApp::ModelEventQueue> GameplayViewModelTestApp::NewEventQueue(
    const std::shared_ptr<CompositeModelService>& models) {
  return std::make_shared<ModelEventQueue>(models);
}

// Pass the same model service as to NewEventQueue: the two queues and the fixture's edits have to
// work on one model for a frame to show what a test changed.
std::shared_ptr<GameplayViewModelTestApp::ModelRefreshQueue>
GameplayViewModelTestApp::NewRefreshQueue(const std::shared_ptr<core::MainThread>& mainThread,
                                          const std::shared_ptr<CompositeModelService>& models) {
  return std::make_shared<ModelRefreshQueue>(mainThread, models);
}

// Makes no queue of its own: the loop pumps exactly the objects passed in. They must be the ones
// the fixture keeps, or Frame() would run over queues that no edit or view model fills.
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
