/*
 * Gives StaticData its special members, its cache pass and its JSON record in a unit that includes
 * the full section definitions. The header only forward-declares those types, so whatever copies,
 * destroys or parses a boxed section is compiled here. BuildCaches works on sections that are
 * already filled, and StaticDataService::Set calls it just before publishing.
 */
#include "game/models/gameplay/static_data.h"

#include "game/models/gameplay/modules/ab_tests/static_ab_test_data.h"
#include "game/models/gameplay/modules/ads/static_ads_data.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/adviser/static_wizard_data.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/bank_storage/static_bank_data.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/daily_quests/static_daily_quest_data.h"
#include "game/models/gameplay/modules/effects/static_effect_data.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/loyalty_programs/static_loyalty_program_data.h"
#include "game/models/gameplay/modules/map/static_map_data.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/raids/static_raids_data.h"
#include "game/models/gameplay/modules/rating/static_rating_data.h"
#include "game/models/gameplay/modules/recycling/static_recycling_data.h"
#include "game/models/gameplay/modules/reports/static_reports_data.h"
#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/session_chests/static_session_chests_data.h"
#include "game/models/gameplay/modules/skills/static_skills_data.h"
#include "game/models/gameplay/modules/transports/static_transport_data.h"
#include "json/record_define.h"

namespace game {

// Defaulted here rather than in the class, because these members may create, copy or destroy boxed
// sections whose types are incomplete in the header. A new section needs its include above.
StaticData::StaticData() = default;
StaticData::StaticData(const StaticData& other) = default;
StaticData::StaticData(StaticData&& other) noexcept = default;
StaticData& StaticData::operator=(const StaticData& other) = default;
StaticData& StaticData::operator=(StaticData&& other) noexcept = default;
StaticData::~StaticData() = default;

// Changes the sections in place, so it must finish before other threads can read the data. An
// exception from one section leaves the later ones without caches.
void StaticData::BuildCaches() {
  if (UserScene) UserScene->Cache();
  if (Inventory) Inventory->Cache();
  if (Bank) Bank->Cache();
  if (DailyQuests) DailyQuests->Cache();
  if (UserRewardChests) UserRewardChests->Cache();
  if (Challenges) Challenges->Cache();
  if (Crafting) Crafting->Cache();
  if (Transport) Transport->Cache();
  // Skills and Factions follow the eight sections above. A section that gains a cache needs its
  // own guarded call here.
  if (Skills) Skills->Cache();
  if (Factions) Factions->Cache();
}

}  // namespace game

// Stands outside the namespace, hence the qualified name.
JSON_RECORD_DEFINE(game::StaticData);
