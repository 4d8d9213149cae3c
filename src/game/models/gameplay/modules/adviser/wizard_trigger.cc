/*
 * Supplies the JSON definitions for the records that the header declares with JSON_RECORD_DECL,
 * one macro line per record, with nested records ahead of those that hold them. A new kind of
 * condition record needs a line here besides its declaration and its field in WizardTriggerNode.
 */
#include "game/models/gameplay/modules/adviser/wizard_trigger.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::BinaryWizardTrigger);
JSON_RECORD_DEFINE(game::ExposureTriggerInfo);
JSON_RECORD_DEFINE(game::LevelTriggerInfo);
JSON_RECORD_DEFINE(game::ParameterTriggerInfo);
JSON_RECORD_DEFINE(game::ItemTriggerInfo);
JSON_RECORD_DEFINE(game::SceneTriggerInfo);
JSON_RECORD_DEFINE(game::NearbyTriggerInfo);
JSON_RECORD_DEFINE(game::RecipeTriggerInfo);
JSON_RECORD_DEFINE(game::BuildingTriggerInfo);
JSON_RECORD_DEFINE(game::GlobalCooldownTriggerInfo);
JSON_RECORD_DEFINE(game::TreasureLootTriggerItemCheck);
JSON_RECORD_DEFINE(game::TreasureLootTriggerEmptyCheck);
JSON_RECORD_DEFINE(game::TreasureLootTriggerInfo);
JSON_RECORD_DEFINE(game::EquippedTriggerEmptyCheck);
JSON_RECORD_DEFINE(game::EquippedTriggerItemCheck);
JSON_RECORD_DEFINE(game::EquippedTriggerInfo);
JSON_RECORD_DEFINE(game::SceneObjectsCountTriggerInfo);
JSON_RECORD_DEFINE(game::WizardTriggerNode);
JSON_RECORD_DEFINE(game::WizardTrigger);
