#include "game/view_models/modules/admin/admin_scenes_view_model.h"

#include <string>
#include <vector>

#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/scenes/commands/switch_scene_admin_cmd.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/top_game_notification.h"
#include "game/view_models/modules/loading/navigation/switch_scene_popup_navigation.h"

namespace game {

void AdminSceneItemViewModel::Set(const AdminSceneData& data) {
  _data = data;
  Name.Set(data.Type && data.Type->Name ? data.Type->Name->ToString() : std::string());
  const SceneTypeId id = data.Type ? data.Type->Id : SceneTypeId{};
  TypeName.Set(ToString(id));
  TypeId.Set(static_cast<int32_t>(id));
}

void AdminSceneItemViewModel::GoToScene() {
  auto cmd = std::make_shared<SwitchSceneAdminCmd>(static_cast<SceneTypeId>(TypeId.Value()),
                                                   MapId.Value().value_or(""));
  const std::shared_ptr<IGameNotificationService> notifications = _notifications.Get();
  cmd->IfOk([notifications](auto&) {
    notifications->Enqueue(std::make_shared<TopGameNotification>(kWelcomeText));
    std::make_shared<SwitchScenePopupNavigation>()->Open();
  });
  cmd->IfError([notifications](auto&) {
    notifications->Enqueue(std::make_shared<TopGameNotification>(kFailureText));
  });
  cmd->Execute();
}

void AdminScenesViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  std::vector<AdminSceneData> rows;
  const std::shared_ptr<const StaticData> data = _staticData->Data();
  if (data && data->UserScene && data->UserScene->Scenes) {
    for (const std::shared_ptr<SceneType>& type : *data->UserScene->Scenes) {
      rows.push_back(AdminSceneData{type});
    }
  }
  core::CollectionSetterExtensions::Set(Items, rows);
}

}  // namespace game
