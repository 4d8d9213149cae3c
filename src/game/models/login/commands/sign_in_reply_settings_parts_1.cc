// The settings walk of the first third of the player's record parts, in the record's order
// (sign_in_reply_settings.cc walks the reply and leaves the parts' walks to this unit and its
// siblings): each part's walk is compiled where its header is included.

#include <memory>

#include "core/models/settings/object_settings_storage.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/user_inventories_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transactions/user_transactions_data.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/login/commands/sign_in_reply_settings_parts.h"

template SIGN_IN_PART_WALK(UserAccountData);
template SIGN_IN_PART_WALK(UserCommonData);
template SIGN_IN_PART_WALK(UserMapData);
template SIGN_IN_PART_WALK(UserSceneData);
template SIGN_IN_PART_WALK(UserHeroData);
template SIGN_IN_PART_WALK(UserCraftingData);
template SIGN_IN_PART_WALK(UserInventoryData);
template SIGN_IN_PART_WALK(UserInventoriesData);
template SIGN_IN_PART_WALK(UserGameSettingsData);
template SIGN_IN_PART_WALK(UserBankStorageData);
template SIGN_IN_PART_WALK(UserTransactionsData);
