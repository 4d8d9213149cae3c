#include "game/models/gameplay/modules/inventory/user_inventory_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserInventoryData);
