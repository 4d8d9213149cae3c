/*
 * Fills the popup's switches when it is enabled and writes the player's answer back through the
 * service. Each write starts from a fresh copy of the stored record, so fields it doesn't set
 * survive.
 */
#include "game/view_models/modules/notifications/local/notification_permission_view_model.h"

#include <cstdint>
#include <vector>

#include "base/date_time.h"
#include "core/view_models/collection_setters.h"

namespace game {

void NotificationPermissionViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  const auto settings = _localNotificationService->Settings();
  // Runs before the switches are built, so they are created against an applied record.
  if (!settings || !settings->Applied) _localNotificationService->EnableAll();
  std::vector<NotificationGroupItemViewModel::Params> items;
  int32_t index = 0;
  for (const int32_t group : _localNotificationService->Groups()) {
    // Pairs the group id with its zero-based position in the list.
    items.push_back({group, index++});
  }
  core::CollectionSetterExtensions::Set(NotificationGroupItems, items);
}

void NotificationPermissionViewModel::OnApply() {
  bool anyOn = false;
  for (const auto& item : NotificationGroupItems.AsEnumerable()) {
    anyOn = anyOn || item->Active.Value();
  }
  if (anyOn) {
    _pushNotificationService->RegisterForNotifications();
    const auto& navigation = Navigation();
    if (navigation && navigation->OnOkCallback) navigation->OnOkCallback();
  }
  // Read after the callback, so changes it made to the record are kept.
  const auto stored = _localNotificationService->Settings();
  LocalNotificationSettings settings = stored ? *stored : LocalNotificationSettings();
  settings.Applied = true;
  _localNotificationService->SaveSettings(settings);
  Close();
}

void NotificationPermissionViewModel::OnClose() {
  const auto stored = _localNotificationService->Settings();
  LocalNotificationSettings settings = stored ? *stored : LocalNotificationSettings();
  settings.LastShownTime = base::DateTime::Now();
  // Takes the full group list whatever the switches show, and leaves Applied as stored.
  settings.DisabledNotificationGroupIds = _localNotificationService->Groups();
  _localNotificationService->SaveSettings(settings);
}

}  // namespace game
