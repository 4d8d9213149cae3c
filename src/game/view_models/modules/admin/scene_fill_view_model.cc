/*
 * Turns the three typed numbers into an admin command for adding a scene object.
 */
#include "game/view_models/modules/admin/scene_fill_view_model.h"

#include <memory>

#include "base/type_name.h"
#include "game/models/gameplay/modules/scenes/commands/add_object_admin_cmd.h"
#include "game/view_models/common/alert_popup_navigation.h"

namespace game {

void SceneFillViewModel::AddSceneObject() {
  auto cmd = std::make_shared<AddObjectAdminCmd>(static_cast<SceneObjectTypeId>(TypeId.Value()),
                                                 XPos.Value(), YPos.Value());
  // Attached before Execute so that it is in place for any failure; it captures nothing and so
  // doesn't need this panel to stay alive.
  cmd->IfError([](auto& failed) {
    auto alert = std::make_shared<AlertPopupNavigation>();
    alert->Buttons = DialogButton::Ok;
    alert->Description = base::DescribeException(failed.Exception());
    alert->Open();
  });
  cmd->Execute();
}

}  // namespace game
