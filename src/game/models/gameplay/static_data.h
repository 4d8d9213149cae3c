#pragma once

// The game-design tables the game server sends at sign-in, one section per module. Read-only once
// published by the static data service; the sections' lookup caches are built before that.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/boxed.h"
#include "base/dictionary.h"
#include "json/record.h"

namespace game {

struct StaticAbTestData;
struct StaticAdsData;
struct StaticAdventureQuestsData;
struct StaticAllianceData;
struct StaticBankData;
struct StaticChallengesData;
struct StaticCraftingData;
struct StaticDailyQuestData;
struct StaticEffectData;
struct StaticFactionsData;
struct StaticInventoryData;
struct StaticLoyaltyProgramData;
struct StaticMapData;
struct StaticOfferData;
struct StaticPveSceneData;
struct StaticRaidsData;
struct StaticRatingData;
struct StaticRecyclingData;
struct StaticReportsData;
struct StaticSessionChestsData;
struct StaticSkillsData;
struct StaticTransportData;
struct StaticUserHeroData;
struct StaticUserRewardChestData;
struct StaticUserSceneData;
struct StaticWizardData;

// Each section is boxed, so that a unit reading some sections includes their headers only.
struct StaticData {
  // The server-settings walk of a sign-in reply never enters the tables.
  static constexpr bool kSettingSkip = true;

  StaticData();
  StaticData(const StaticData& other);
  StaticData(StaticData&& other) noexcept;
  StaticData& operator=(const StaticData& other);
  StaticData& operator=(StaticData&& other) noexcept;
  ~StaticData();

  // The client's text table delivered with the static data.
  std::optional<base::Dictionary<std::string, std::string>> ClientLocalization;
  base::Boxed<StaticUserSceneData> UserScene;
  base::Boxed<StaticUserHeroData> UserHero;
  base::Boxed<StaticInventoryData> Inventory;
  base::Boxed<StaticBankData> Bank;
  base::Boxed<StaticOfferData> Offers;
  base::Boxed<StaticPveSceneData> PveScene;
  base::Boxed<StaticMapData> Map;
  base::Boxed<StaticWizardData> Wizard;
  base::Boxed<StaticAbTestData> AbTests;
  base::Boxed<StaticDailyQuestData> DailyQuests;
  base::Boxed<StaticLoyaltyProgramData> LoyaltyPrograms;
  base::Boxed<StaticUserRewardChestData> UserRewardChests;
  base::Boxed<StaticEffectData> Effects;
  base::Boxed<StaticTransportData> Transport;
  base::Boxed<StaticRatingData> Ratings;
  base::Boxed<StaticCraftingData> Crafting;
  base::Boxed<StaticReportsData> Reports;
  base::Boxed<StaticChallengesData> Challenges;
  base::Boxed<StaticAdsData> Ads;
  base::Boxed<StaticAllianceData> Alliance;
  base::Boxed<StaticSkillsData> Skills;
  base::Boxed<StaticFactionsData> Factions;
  base::Boxed<StaticAdventureQuestsData> AdventureQuests;
  base::Boxed<StaticSessionChestsData> SessionChests;
  base::Boxed<StaticRaidsData> Raids;
  base::Boxed<StaticRecyclingData> Recycling;

  // Builds the lookup caches of the sections that have them, each only when present, in the
  // order UserScene, Inventory, Bank, DailyQuests, UserRewardChests, Challenges, Crafting,
  // Transport. The sections join this record with their modules.
  void BuildCaches();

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
