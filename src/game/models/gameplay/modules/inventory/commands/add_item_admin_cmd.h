#pragma once

// "Inventory.Admin.AddItem" (a developers' tool): asks the server to add units of an item type
// to the player; nothing changes locally, the items arrive with the answer's user changes.

#include <cstdint>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record.h"

namespace game {

struct AddItemAdminIn final {
  InventoryItemTypeId TypeId{};
  int32_t Count = 0;

  JSON_RECORD(AddItemAdminIn, JF(TypeId, "x"), JF(Count, "c"));
};

class AddItemAdminCmd final : public UserLogicInputCmd<AddItemAdminIn> {
 public:
  using In = AddItemAdminIn;

  AddItemAdminCmd(InventoryItemTypeId typeId, int32_t count);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // 6 "Method is disabled." off a developers' server, before the input is read; code 0 "Item
  // '{0}' was not found." for an unknown type and "Invalid count was specified, must be
  // positive: {0}." for a count below 1.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;

 private:
  In _in;
  core::Dep<ServerSettingsService> _settings = core::PullRequired<ServerSettingsService>();
  core::Dep<IStaticDataService> _static = core::Pull<IStaticDataService>();
};

}  // namespace game
