#pragma once

// The horse screen: the horse's equipment panel and fuel panel beside the hero's pockets and
// backpack panel, and the gestures on every cell of the screen. A double tap sends a horse item to
// the hero, and a hero item onto the horse (equipment tab) or into the horse's bags (bags tab); a
// drop moves between the cells by the slots' rules; divide splits a stack into a free slot. The
// transport form and the main activity form host it and hand it their panel through Set.
//
// Ownership: the host owns the screen and the panel; the screen holds the panel weakly (through
// the base) and its command callbacks hold the screen weakly. Threads: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/view_models/modules/inventory/base_inventory_view_model.h"
#include "game/view_models/modules/transports/horse_inventory_view_model.h"
#include "game/view_models/modules/transports/tab_view_model.h"
#include "game/view_models/modules/transports/transport_fuel_view_model.h"

namespace game {

struct SceneObjectPlace;
struct Transport;

class HorseViewModel final : public BaseInventoryViewModel {
 public:
  static constexpr const char* BackpackFullKey = "l10n:notification/backpack-full#label";
  static constexpr const char* InventoryFullKey = "l10n:notification/no-space-for-item#label";
  // Tab 0 is the equipment tab, tab 1 the bags tab.
  static const std::vector<int32_t>& HorseTabIds();

  std::shared_ptr<TabViewModel> Tabs = std::make_shared<TabViewModel>(HorseTabIds());
  std::shared_ptr<HorseInventoryViewModel> EquipmentInfo =
      std::make_shared<HorseInventoryViewModel>();
  std::shared_ptr<TransportFuelViewModel> Fuel = std::make_shared<TransportFuelViewModel>();

  VIEW_MODEL(HorseViewModel, BaseInventoryViewModel, VM_FIELD(Tabs), VM_FIELD(EquipmentInfo),
             VM_FIELD(Fuel))

  HorseViewModel() = default;

  // Shows the transport (none: no horse to act on) beside `inventory`, whose cells and the
  // equipment panel's report to this screen from now on.
  void Set(std::shared_ptr<SceneObjectPlace> playerPlace, std::optional<int32_t> transportId,
           const std::shared_ptr<IInventory>& inventory);

  using BaseInventoryViewModel::MoveItem;
  // A double tap: a horse item to the hero; a hero item into the bags (bags tab) or onto the
  // horse (equipment tab).
  void MoveItem(const std::shared_ptr<IItemLocation>& location) override;
  // A drop by the slot types at both ends.
  void MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                  const std::shared_ptr<IItemLocation>& to) override;
  // The equipment panel's cells that take the dragged item.
  void HighlightItem(const std::shared_ptr<IInventoryItem>& item) override;
  // Splits the selected stack into a free slot: a move of one of two pieces, the split popup from
  // three; a single piece is not divided.
  void OnDivideClick() override;

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnDisabled() override;

 private:
  // The transport shown and its storage in the transports' container; nulls without either.
  struct HorseStorage {
    const IInventoryWrapperReadonly* Container = nullptr;
    std::shared_ptr<Transport> Horse;
    std::shared_ptr<const InventoryStorageWrapperReadonly> Storage;
  };
  HorseStorage HorseStorageOf(const IGameplayModelReadonly& model) const;
  // The content storages of the bags in the horse storage's bag range, in slot order.
  static std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>> HorseBags(
      const HorseStorage& horse);
  // Whether the item type is charged into this transport.
  bool IsFuelOf(const Transport& transport, InventoryItemTypeId typeId) const;

  void SendItemToInventory(const std::shared_ptr<IItemLocation>& location);
  void SendItemToTransport(const std::shared_ptr<IItemLocation>& location);
  void SendItemToEquipment(const std::shared_ptr<IItemLocation>& location);
  // A top toast of the key.
  void Notify(const char* key);

  std::shared_ptr<SceneObjectPlace> _playerPlace;
  std::optional<int32_t> _transportId;
  // False while an equip move started by a double tap runs.
  bool _canEquipNext = true;
  // A move sent by the divide button runs: further presses are ignored.
  bool _divideRunning = false;
  core::Dep<IGameNotificationService> _gameNotificationService =
      core::PullRequired<IGameNotificationService>();
};

}  // namespace game
