/*
 * Finishes a chest-opening order when its time comes: the chest's items go to the target storage,
 * then the chest and the order are removed. The order holds routes, not objects, so chest and
 * storages are looked up in the model as it is now. If a lookup throws, the order alone is
 * dropped. Both paths queue the raid part's OnChanged.
 */
#include "game/models/gameplay/modules/raids/events/n_event_pvp_chest_opened.h"

#include <exception>
#include <memory>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/raids/empty_pvp_chest_opened_notification.h"
#include "game/models/gameplay/modules/raids/raid_chest_open_order.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& PvpChestOpenedLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("NEventPvpChestOpened");
  return log;
}

}  // namespace

void NEventPvpChestOpened::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  SpUserWrapper& user = model.User();
  SpRaidsWrapper* raids = user.Raids();
  if (!raids) throw base::InvalidOperationException("The player's model has no raids part.");
  std::shared_ptr<InventoryItem> chest;
  std::shared_ptr<InventoryStorageWrapper> from;
  std::shared_ptr<InventoryStorageWrapper> to;
  // All three lookups come before any change, so a failed one leaves the storages as they were.
  try {
    chest = _order->OpeningChestRoute.Item(model);
    from = _order->OpeningChestRoute.Storage(model);
    to = _order->TargetStorageRoute.Storage(model);
  } catch (const std::exception& e) {
    // A merge or a move took the chest or the table: the order can never open, and offering it
    // again would stop every later normalization.
    PvpChestOpenedLog().Warn(base::Format(
        "Chest-opening order [ {0} ] is removed without opening: {1}", _order->Id, e.what()));
    (void)raids->Orders().Remove(_order);
    raids->OnChanged.Enqueue();
    return;
  }
  const std::shared_ptr<PvpChestInfo> info = chest->PvpChest;
  // Decided before the items are moved, so the move cannot affect the answer. A chest without PvP
  // info also counts as empty.
  const bool empty = !info || !info->Items || info->Items->empty();
  // The items are put away while the chest is still in its storage; removal follows.
  if (info) info->PutItemsTo(*to, *Static);
  (void)from->Remove(chest->Id);
  (void)raids->Orders().Remove(_order);
  if (empty) {
    // Without a notification wrapper the empty chest is still removed, just with no message.
    if (GameNotificationWrapper* notifications = user.Notifications()) {
      notifications->Enqueue(std::make_shared<EmptyPvpChestOpenedNotification>());
    }
  }
  raids->OnChanged.Enqueue();
}

}  // namespace game
