#pragma once

// The server notification popup: the title and message of the report's static type; its button
// opens the bank storage. A report that is no longer stored leaves the texts empty.

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/popups/server_notification_popup_navigation.h"

namespace game {

class ServerNotificationPopupViewModel final
    : public core::WindowSimpleViewModel<ServerNotificationPopupNavigation> {
 public:
  core::StringProperty Title;
  core::StringProperty Description;
  core::IntProperty NotificationType;

  VIEW_MODEL(ServerNotificationPopupViewModel,
             core::WindowSimpleViewModel<ServerNotificationPopupNavigation>, VM_FIELD(Title),
             VM_FIELD(Description), VM_FIELD(NotificationType), VM_COMMAND(OnClick))

  // Closes the popup, then opens the bank's storage tab.
  void OnClick();

 protected:
  void OnEnabled() override;

 private:
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
