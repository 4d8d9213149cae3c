#include "game/view_models/modules/settings/notification_group_item_view_model.h"

#include <algorithm>
#include <array>
#include <vector>

namespace game {
namespace {

constexpr std::array<const char*, 5> kNotificationGroupDescriptionKeys = {
    "l10n:local-group/desctiption/energy#label",    "l10n:local-group/desctiption/craft#label",
    "l10n:local-group/desctiption/locations#label", "l10n:local-group/desctiption/reward#label",
    "l10n:local-group/desctiption/reminder#label",
};

}  // namespace

void NotificationGroupItemViewModel::Set(const Params& value) {
  _groupId = value.GroupId;
  IsEvenIndex.Set(value.Index % 2 == 0);
  const std::vector<int32_t> disabled = _localNotificationService->Disabled();
  Active.Set(std::find(disabled.begin(), disabled.end(), value.GroupId) == disabled.end());
  if (value.GroupId >= 0 &&
      value.GroupId < static_cast<int32_t>(kNotificationGroupDescriptionKeys.size())) {
    Description.Set(_localization->Localize(
        kNotificationGroupDescriptionKeys[static_cast<size_t>(value.GroupId)]));
  } else {
    Description.Set(std::nullopt);
  }
}

void NotificationGroupItemViewModel::OnClick() { Active.Set(!Active.Value()); }

}  // namespace game
