/*
 * Setting a row reads the stored list of disabled groups once and derives the switch from it, then
 * looks up the group's text. Later clicks change Active alone, so whoever saves the settings has
 * to read Active together with GroupId.
 */
#include "game/view_models/modules/settings/notification_group_item_view_model.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {

const std::map<int32_t, std::string_view>& NotificationGroupItemViewModel::LocalizationByGroupId() {
  static const std::map<int32_t, std::string_view> keys = {
      {0, "l10n:local-group/desctiption/energy#label"},
      {1, "l10n:local-group/desctiption/craft#label"},
      {2, "l10n:local-group/desctiption/locations#label"},
      {3, "l10n:local-group/desctiption/reward#label"},
      {4, "l10n:local-group/desctiption/reminder#label"},
  };
  return keys;
}

void NotificationGroupItemViewModel::Set(const Params& value) {
  _groupId = value.GroupId;
  // Rows 0, 2 and 4 count as even.
  IsEvenIndex.Set(value.Index % 2 == 0);
  const std::vector<int32_t> disabled = _localNotificationService->Disabled();
  Active.Set(std::find(disabled.begin(), disabled.end(), value.GroupId) == disabled.end());
  const auto& keys = LocalizationByGroupId();
  if (const auto key = keys.find(value.GroupId); key != keys.end()) {
    Description.Set(_localization->Localize(std::string(key->second)));
  } else {
    // Clears the text, so a reused row does not keep the description of its former group.
    Description.Set(std::nullopt);
  }
}

void NotificationGroupItemViewModel::OnClick() { Active.Set(!Active.Value()); }

}  // namespace game
