/*
 * Asks the server for items without touching the local model: the constructor fills the input,
 * Start hands it over unchanged and Validate can refuse it on the client.
 */
#include "game/models/gameplay/modules/inventory/commands/add_item_admin_cmd.h"

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/settings/game_settings.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::AddItemAdminIn, void);

namespace game {

AddItemAdminCmd::AddItemAdminCmd(InventoryItemTypeId typeId, int32_t count) {
  SetServerMethod("Inventory.Admin.AddItem");
  _in.TypeId = typeId;
  _in.Count = count;
}

AddItemAdminCmd::InputTuple AddItemAdminCmd::Start(IGameplayModel& /*model*/) { return _in; }

void AddItemAdminCmd::Validate(const IGameplayModelReadonly& /*model*/, const In& input) {
  // Missing common settings count as "not a developers' server", so the command stays disabled
  // without them.
  const auto common = _settings->Get<GameCommonSettings>();
  if (!common || !common->IsDevServer) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_FunctionalityIsDisabled),
                               "Method is disabled.");
  }
  // The static data is an optional dependency here; without it no type can be resolved, and the
  // item is reported as not found.
  if (!_static || !AsType(input.TypeId, *_static)) {
    throw core::LogicException("Item '{0}' was not found.", input.TypeId);
  }
  if (input.Count <= 0) {
    throw core::LogicException("Invalid count was specified, must be positive: {0}.", input.Count);
  }
}

}  // namespace game
