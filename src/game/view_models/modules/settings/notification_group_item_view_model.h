#pragma once

// The switch of one local-notification group: its text, whether it is on (the group is not
// among the stored switched-off groups when set) and the stripe of its row. A click flips the
// switch; nothing is stored here.

#include <cstdint>
#include <map>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/notifications/local_notification_service.h"

namespace game {

class NotificationGroupItemViewModel;

struct NotificationGroupItemViewModelParams {
  int32_t GroupId = 0;
  int32_t Index = 0;
};

class NotificationGroupItemViewModel final
    : public core::RootSimpleViewModel,
      public core::ISettableViewModel<NotificationGroupItemViewModelParams> {
 public:
  using Params = NotificationGroupItemViewModelParams;

  // The description key of each group id.
  static const std::map<int32_t, std::string_view>& LocalizationByGroupId();

  core::StringProperty Description;
  core::BoolProperty Active;
  core::BoolProperty IsEvenIndex;

  VIEW_MODEL(NotificationGroupItemViewModel, core::RootSimpleViewModel, VM_FIELD(Description),
             VM_FIELD(Active), VM_FIELD(IsEvenIndex), VM_COMMAND(OnClick))

  void Set(const Params& value) override;
  // Flips Active.
  void OnClick();

  int32_t GroupId() const noexcept { return _groupId; }

 private:
  int32_t _groupId = 0;
  core::Dep<ILocalNotificationService> _localNotificationService =
      core::PullRequired<ILocalNotificationService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
