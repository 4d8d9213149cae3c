#pragma once

// The developers' scenes form: one row per scene type of the static data's user scenes, in
// their order; a row moves the player into a scene of its type through the admin command, with
// the map id the developer typed. A success shows the welcome banner and the scene switch
// screen, a failure the failure banner. Main thread.

#include <memory>

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/admin/navigation/admin_scenes_form_navigation.h"

namespace game {

// One row's data: the static scene type.
struct AdminSceneData {
  std::shared_ptr<const SceneType> Type;
};

class AdminSceneItemViewModel final : public core::RootSimpleViewModel,
                                      public core::ISettableViewModel<AdminSceneData> {
 public:
  static constexpr const char* kWelcomeText = "Welcome to a new world!!!";
  static constexpr const char* kFailureText = "Oops! Something went wrong...";

  // The scene type's name text.
  core::StringProperty Name;
  // The name of the type's id, or its number without one.
  core::StringProperty TypeName;
  core::IntProperty TypeId;
  // Typed by the developer.
  core::StringProperty MapId;

  VIEW_MODEL(AdminSceneItemViewModel, core::RootSimpleViewModel, VM_FIELD(Name), VM_FIELD(TypeName),
             VM_FIELD(TypeId), VM_FIELD(MapId), VM_COMMAND(GoToScene))

  void Set(const AdminSceneData& data) override;
  // Sends the admin scene switch with the row's type and the typed map id, as typed.
  void GoToScene();

 private:
  AdminSceneData _data;
  core::Dep<IGameNotificationService> _notifications =
      core::PullRequired<IGameNotificationService>();
};

class AdminScenesViewModel final : public core::WindowSimpleViewModel<AdminScenesFormNavigation> {
 public:
  core::Collection<AdminSceneItemViewModel> Items;

  VIEW_MODEL(AdminScenesViewModel, core::WindowSimpleViewModel<AdminScenesFormNavigation>,
             VM_FIELD(Items))

 protected:
  void OnEnabled() override;

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
