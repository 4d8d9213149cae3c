/*
 * Sets up the model's event queue, auto refresh and module services, then makes the player over
 * them and hands it to the model.
 */
#include "support/modules_user_cmd_fixture.h"

#include <memory>

#include "support/fake_auto_refresh.h"

namespace game::test {

ModulesUserCmdFixture::ModulesUserCmdFixture()
    : modelEvents(std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>()),
      _modelQueueSlot(modelEvents),
      _autoRefreshSlot(autoRefresh),
      moduleEvents(*_moduleServices.mainThread),
      data(std::make_shared<UserGameData>()),
      user(std::make_shared<ModulesUser>(*model, data)) {
  model->player = user;
}

ModulesUserCmdFixture::~ModulesUserCmdFixture() {
  // Work that disposal may queue is still run by the drain below.
  user->Dispose();
  events->Drain();
  model->player = nullptr;
}

}  // namespace game::test
