#pragma once

// The server's switches and parameters for all modules, delivered with the sign-in reply. Nobody
// holds it as one object: the server settings service files it and each of its sections by type,
// and a module reads its own section (which may be absent). The sections of the other modules
// join with them, under their keys.
//
// The transport's sections live in game/models/settings, below both the transport and the
// gameplay model.

#include <optional>
#include <string>
#include <string_view>

#include "game/models/common/localization_settings.h"
#include "game/models/gameplay/auto_refresh_settings.h"
#include "game/models/gameplay/modules/ads/ads_settings.h"
#include "game/models/gameplay/modules/adviser/wizard_settings.h"
#include "game/models/gameplay/modules/alliances/alliance_settings.h"
#include "game/models/gameplay/modules/app_rate/app_rate_settings.h"
#include "game/models/gameplay/modules/bank_storage/bank_settings.h"
#include "game/models/gameplay/modules/challenges/challenges_settings.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_settings.h"
#include "game/models/gameplay/modules/factions/factions_settings.h"
#include "game/models/gameplay/modules/hero/hero_settings.h"
#include "game/models/gameplay/modules/inventory/inventory_settings.h"
#include "game/models/gameplay/modules/loyalty_programs/loyalty_program_settings.h"
#include "game/models/gameplay/modules/map/map_settings.h"
#include "game/models/gameplay/modules/map/tracked_map_settings.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/rating/rating_settings.h"
#include "game/models/gameplay/modules/scenes/battle_settings.h"
#include "game/models/gameplay/modules/scenes/loot_settings.h"
#include "game/models/gameplay/modules/scenes/scene_settings.h"
#include "game/models/gameplay/modules/scenes/sound_package_settings.h"
#include "game/models/gameplay/modules/session_chests/session_chests_settings.h"
#include "game/models/gameplay/modules/skills/skills_settings.h"
#include "game/models/gameplay/modules/transactions/billing_settings.h"
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"
#include "game/models/login/sign_in_settings.h"
#include "game/models/settings/bad_connection_settings.h"
#include "game/models/settings/network_failover_settings.h"
#include "json/record.h"

namespace game {

struct GameCommonSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "GameCommonSettings";

  // A developers' server: the developers' add-item command runs only there.
  bool IsDevServer = false;
  // The application key of payment requests to the billing server.
  std::string AppKey;

  JSON_RECORD_DECL(GameCommonSettings, JF(IsDevServer, "t"), JF(AppKey, "a"));
};

struct GameSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "GameSettings";

  std::optional<GameCommonSettings> Common;
  std::optional<BillingSettings> Billing;
  std::optional<NormalizationSettings> Normalization;
  std::optional<NetworkFailoverSettings> NetworkFailover;
  std::optional<BankSettings> Bank;
  std::optional<TrackedMapSettings> TrackedMap;
  std::optional<MapSettings> Map;
  std::optional<game::WizardSettings> Wizard;
  std::optional<LocalizationSettings> Localization;
  std::optional<game::DailyQuestsSettings> DailyQuests;
  std::optional<LoyaltyProgramSettings> LoyaltyProgram;
  std::optional<SoundPackageSettings> SoundPackages;
  std::optional<BattleSettings> Battle;
  std::optional<RatingSettings> Rating;
  std::optional<AppRateSettings> AppRate;
  std::optional<SignInSettings> SignIn;
  std::optional<game::ChallengesSettings> Challenges;
  std::optional<LootSettings> Loot;
  std::optional<SceneSettings> Scene;
  std::optional<AutoRefreshSettings> AutoRefresh;
  std::optional<HeroSettings> Hero;
  std::optional<InventorySettings> Inventory;
  std::optional<AllianceSettings> Alliance;
  std::optional<SkillsSettings> Skills;
  std::optional<game::SessionChestsSettings> SessionChests;
  std::optional<game::FactionsSettings> Factions;
  std::optional<BadConnectionSettings> BadConnection;
  std::optional<game::RaidsSettings> Raids;
  std::optional<game::AdsSettings> Ads;

  JSON_RECORD_DECL(GameSettings, JF(Common, "c"), JF(Billing, "b"), JF(Normalization, "n"),
                   JF(NetworkFailover, "f"), JF(Bank, "g"), JF(TrackedMap, "t"), JF(Map, "m"),
                   JF(Wizard, "w"), JF(Localization, "l"), JF(DailyQuests, "d"),
                   JF(LoyaltyProgram, "y"), JF(SoundPackages, "s"), JF(Battle, "a"),
                   JF(Rating, "z"), JF(AppRate, "u"), JF(SignIn, "k"), JF(Challenges, "h"),
                   JF(Loot, "j"), JF(Scene, "e"), JF(AutoRefresh, "p"), JF(Hero, "o"),
                   JF(Inventory, "i"), JF(Alliance, "r"), JF(Skills, "x"), JF(SessionChests, "q"),
                   JF(Factions, "fa"), JF(BadConnection, "bc"), JF(Raids, "ra"), JF(Ads, "ad"));
};

}  // namespace game
