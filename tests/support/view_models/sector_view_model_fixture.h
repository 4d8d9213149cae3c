#pragma once

// A fixture for the view models of the location's objects: the gameplay view-model application
// with the served static data and the new player of player_world.h signed in, in the home
// sector at the world's sign-in time, with an empty server settings service and a user command
// queue; Read() gives a read guard of the model, SectorObject(select) the sector's first object
// that `select` accepts, as the model holds it, and Shown<T>(object) an enabled scene-object view
// model of it. SignInInPveScene() moves the player out of the sector.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/models/guards/guard.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
class IStaticDataService;
class IUserLogicCmdQueue;
class ServerSettingsService;
class StaticDataService;
struct SceneObject;
}  // namespace game

namespace game::test {

class SectorViewModelFixture : public GameplayViewModelTestApp {
 protected:
  SectorViewModelFixture();
  ~SectorViewModelFixture() override;

  // Signs the new player in and runs a frame.
  void SetUp() override;
  // Signs the new player in again, standing in the first of its PvE scenes, and runs a frame;
  // returns that scene's id.
  int32_t SignInInPveScene();

  static core::Guard<IGameplayModelReadonly> Read();
  // Null when no object of the sector is accepted.
  static std::shared_ptr<SceneObject> SectorObject(
      const std::function<bool(const SceneObject&)>& select);
  // A scene object's view model handed its object as the scene ground does, then enabled as the
  // object's view does, after a frame.
  template <class T>
  std::shared_ptr<T> Shown(const std::shared_ptr<SceneObject>& object) {
    auto viewModel = std::make_shared<T>();
    {
      const auto guard = Read();
      viewModel->Set(guard, object);
    }
    viewModel->Enable();
    Frame();
    return viewModel;
  }

  std::shared_ptr<StaticDataService> statics;
  core::test::ScopedService<IStaticDataService> staticsSlot;
  // Empty: the model's commands read the records they need with their defaults.
  std::shared_ptr<ServerSettingsService> serverSettings;
  core::test::ScopedService<ServerSettingsService> serverSettingsSlot;
  // The user command queue the preliminary actions wait in; nothing reaches a server.
  core::test::ScopedService<IUserLogicCmdQueue> userCommandsSlot;
};

}  // namespace game::test
