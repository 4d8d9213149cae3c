#pragma once

// The game-design tables the game server sends at sign-in, one section per module. Read-only once
// published by the static data service; the sections' lookup caches are built before that.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/dictionary.h"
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
#include "json/record.h"

namespace game {

struct StaticData {
  // The server-settings walk of a sign-in reply never enters the tables.
  static constexpr bool kSettingSkip = true;

  // The client's text table delivered with the static data.
  std::optional<base::Dictionary<std::string, std::string>> ClientLocalization;
  std::optional<StaticUserSceneData> UserScene;
  std::optional<StaticUserHeroData> UserHero;
  std::optional<StaticInventoryData> Inventory;
  std::optional<StaticBankData> Bank;
  std::optional<StaticOfferData> Offers;
  std::optional<StaticPveSceneData> PveScene;
  std::optional<StaticMapData> Map;
  std::optional<StaticWizardData> Wizard;
  std::optional<StaticAbTestData> AbTests;
  std::optional<StaticDailyQuestData> DailyQuests;
  std::optional<StaticLoyaltyProgramData> LoyaltyPrograms;
  std::optional<StaticUserRewardChestData> UserRewardChests;
  std::optional<StaticEffectData> Effects;
  std::optional<StaticTransportData> Transport;
  std::optional<StaticRatingData> Ratings;
  std::optional<StaticCraftingData> Crafting;
  std::optional<StaticReportsData> Reports;
  std::optional<StaticChallengesData> Challenges;
  std::optional<StaticAdsData> Ads;
  std::optional<StaticAllianceData> Alliance;
  std::optional<StaticSkillsData> Skills;
  std::optional<StaticFactionsData> Factions;
  std::optional<StaticAdventureQuestsData> AdventureQuests;
  std::optional<StaticSessionChestsData> SessionChests;
  std::optional<StaticRaidsData> Raids;
  std::optional<StaticRecyclingData> Recycling;

  // Builds the lookup caches of the sections that have them, each only when present, in the
  // order UserScene, Inventory, Bank, DailyQuests, UserRewardChests, Challenges, Crafting,
  // Transport. The sections join this record with their modules.
  void BuildCaches() {
    if (UserScene) UserScene->Cache();
    if (Inventory) Inventory->Cache();
    if (Bank) Bank->Cache();
    if (DailyQuests) DailyQuests->Cache();
    if (UserRewardChests) UserRewardChests->Cache();
    if (Challenges) Challenges->Cache();
    if (Crafting) Crafting->Cache();
    if (Transport) Transport->Cache();
    if (Skills) Skills->Cache();
  }

  JSON_RECORD_DECL(StaticData, JF(ClientLocalization, "client_localization"), JF(UserScene, "s"),
                   JF(UserHero, "h"), JF(Inventory, "i"), JF(Bank, "d"), JF(Offers, "t"),
                   JF(PveScene, "p"), JF(Map, "m"), JF(Wizard, "w"), JF(AbTests, "a"),
                   JF(DailyQuests, "dq"), JF(LoyaltyPrograms, "lp"), JF(UserRewardChests, "ru"),
                   JF(Effects, "ef"), JF(Transport, "tr"), JF(Ratings, "rd"), JF(Crafting, "cr"),
                   JF(Reports, "nf"), JF(Challenges, "ch"), JF(Ads, "ad"), JF(Alliance, "ld"),
                   JF(Skills, "sk"), JF(Factions, "fc"), JF(AdventureQuests, "aq"),
                   JF(SessionChests, "sc"), JF(Raids, "ra"), JF(Recycling, "re"));
};

}  // namespace game
