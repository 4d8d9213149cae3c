/*
 * Defines the JSON code of the records that the header declares with JSON_RECORD_DECL.
 */
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::DescriptionTypeInfo);
JSON_RECORD_DEFINE(game::SaleableTypeInfo);
JSON_RECORD_DEFINE(game::PlaceRequirementsTypeInfo);
JSON_RECORD_DEFINE(game::PhysicsTypeInfo);
JSON_RECORD_DEFINE(game::TreasureTypeInfo);
