/*
 * Queues in-game notifications first in, first out while the player's settings allow them. The
 * timed enqueue drops late entries and passes the rest to the plain one, which checks the setting,
 * stores and signals the change. The setting is read only on entry, so entries already queued can
 * still be taken out after it is turned off.
 */
#include "game/models/gameplay/notifications/game_notification_wrapper.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"

namespace game {

bool GameNotificationWrapperReadonly::Enabled() const {
  // Timed events enqueue while the normalizer runs, so an absent part drops the notification
  // rather than failing the replay.
  const auto& data = GameData();
  return data && data->GameSettingsData && data->GameSettingsData->InGameNotificationsEnabled;
}

std::shared_ptr<const IGameNotification> GameNotificationWrapperReadonly::Dequeue() const {
  if (_notifications.empty()) return nullptr;
  // Moved out before the pop destroys the slot.
  auto notification = std::move(_notifications.front());
  _notifications.pop_front();
  return notification;
}

void GameNotificationWrapper::Enqueue(std::shared_ptr<const IGameNotification> notification) {
  if (!notification) throw base::ArgumentNullException("notification");
  if (!Enabled()) return;
  _notifications.push_back(std::move(notification));
  OnChanged.Enqueue();
}

void GameNotificationWrapper::Enqueue(std::shared_ptr<const IGameNotification> notification,
                                      base::DateTime time) {
  if (!notification) throw base::ArgumentNullException("notification");
  // Only strictly earlier times are dropped; one equal to `_time` is still queued.
  if (time < _time) return;
  Enqueue(std::move(notification));
}

}  // namespace game
