#pragma once

// The player data the local server keeps for each account, in the world file: made at the
// account's first sign-in, then brought forward and changed by the account's requests. The
// same record is the sign-in's player data and a full reply's "g".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/account_rules.h"
#include "apps/local_server/ads_records.h"
#include "apps/local_server/adventure_quest_records.h"
#include "apps/local_server/adviser_rules.h"
#include "apps/local_server/bank_rules.h"
#include "apps/local_server/challenge_records.h"
#include "apps/local_server/crafting_records.h"
#include "apps/local_server/daily_quest_records.h"
#include "apps/local_server/effect_rules.h"
#include "apps/local_server/faction_records.h"
#include "apps/local_server/hero_rules.h"
#include "apps/local_server/loyalty_records.h"
#include "apps/local_server/map_rules.h"
#include "apps/local_server/news_rules.h"
#include "apps/local_server/offer_rules.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_records.h"
#include "apps/local_server/skill_rules.h"
#include "apps/local_server/social_records.h"
#include "apps/local_server/transport_rules.h"
#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

// The storage types of the local server's static set.
namespace storage_types {
constexpr int32_t kPockets = 1;
constexpr int32_t kEquipment = 2;
constexpr int32_t kPlayerCorpse = 3;
constexpr int32_t kFurniture = 4;
constexpr int32_t kMobCorpse = 5;
constexpr int32_t kTreasure = 6;
constexpr int32_t kResource = 7;
constexpr int32_t kWorkshop = 8;
constexpr int32_t kHorse = 100000;
constexpr int32_t kSmallChest = 250000;
constexpr int32_t kCarpentersBench = 250001;
constexpr int32_t kSmeltingKiln = 250002;
constexpr int32_t kSmallChestLootbox = 250007;
constexpr int32_t kThiefsTable = 250030;
constexpr int32_t kCampfire = 250047;
constexpr int32_t kBackpackBag = 250300;
constexpr int32_t kHorseBag = 250301;
}  // namespace storage_types

// The player's random generator (Knuth's subtractive generator, a lag table of 56 words of which
// the first is unused): the client and the server draw the same outcomes from it.
struct PlayerRandom {
  int32_t Inext = 0;
  int32_t Inextp = 21;
  std::vector<int32_t> SeedArray;

  // A fresh generator seeded with `seed`.
  static PlayerRandom Seeded(int32_t seed);
  // One step: an integer in 0 .. 2147483646. A generator without its table throws
  // std::logic_error.
  int32_t InternalSample();
  // In [minValue, maxValue), as the client draws it: one step, or two when the range exceeds
  // 2147483647. minValue above maxValue throws std::invalid_argument without a step.
  int32_t Next(int32_t minValue, int32_t maxValue);
  JSON_RECORD(PlayerRandom, JF(Inext, "i"), JF(Inextp, "p"), JF(SeedArray, "a"));
};

// The player's preliminary actions ("pd"): the id of the last one applied, which the client
// numbers on from after a full update.
struct PreliminarySection {
  int32_t LastAppliedId = 0;
  JSON_RECORD(PreliminarySection, JF(LastAppliedId, "r"));
};

// The player's statistics ("st"): deaths by reason, journeys by destination scene type, the
// hero's look changes, the popups shown.
struct StatsSection {
  base::Dictionary<int32_t, int32_t> Deaths;
  base::Dictionary<int32_t, int32_t> SceneMovements;
  int32_t GenderChanges = 0;
  // "Popups.LogOnShow": shows by popup type.
  base::Dictionary<int32_t, int32_t> PopupShows;
  JSON_RECORD(StatsSection, JF(Deaths, "t"), JF(SceneMovements, "m"), JF(GenderChanges, "g"),
              JF(PopupShows, "ps"));
};

// The player's crafting ("cr"): the next order's id, its orders, the recipes its upgrades opened
// and the blueprints it learnt.
struct CraftingSection {
  int32_t NextOrderId = 1;
  std::vector<CraftingOrder> Orders;
  std::vector<int32_t> Recipes;
  std::vector<int32_t> Blueprints;
  JSON_RECORD_DECL(CraftingSection, JF(NextOrderId, "r"), JF(Orders, "o"), JF(Recipes, "c"),
                   JF(Blueprints, "b"));
};

// A purchase the billing server credited ("td"."t"): its store order id.
struct TransactionRecord {
  int32_t Id = 0;
  std::optional<std::string> ClientTransactionId;
  JSON_RECORD(TransactionRecord, JF(Id, "i"), JF(ClientTransactionId, "c"));
};

struct TransactionsSection {
  std::optional<std::vector<TransactionRecord>> Transactions;
  JSON_RECORD(TransactionsSection, JF(Transactions, "t"));
};

// The forms the player has open ("of"): while one is, the player counts as away from its scene.
struct OpenedFormsSection {
  std::optional<std::vector<int32_t>> Forms;  // kinds in opening order
  bool HasOpenedForms() const { return Forms && !Forms->empty(); }
  JSON_RECORD(OpenedFormsSection, JF(Forms, "i"));
};

// The player's common data ("cd"): registration, last activity and sign-in times and the
// client's description. The player counts as active until its last activity plus the active
// window.
struct CommonSection {
  int64_t RegistrationTime = 0;
  int64_t LastActivityTime = 0;
  int64_t LastSignInTime = 0;
  std::optional<int64_t> LastSignInTimePrev;
  RawJson ClientInfo;
  JSON_RECORD(CommonSection, JF(RegistrationTime, "r"), JF(LastActivityTime, "e"),
              JF(LastSignInTime, "v"), JF(LastSignInTimePrev, "v2"), JF(ClientInfo, "ci"));
};

// The active window after the last activity, as the served settings give it ("n"."x", minutes).
constexpr int64_t kActiveWindowMs = 60 * 60 * 1000;

struct PlayerState {
  int64_t Revision = 1;
  int64_t NormalizationTime = 0;  // what the kept data has been brought forward to
  std::optional<PlayerRandom> Random;
  AccountSection Account;
  CommonSection Common;
  InventorySection Inventory;
  InventoriesSection Inventories;
  MapSection Map;
  SceneData Scenes;
  HeroSection Hero;
  TransportsSection Transports;
  SkillsSection Skills;
  EffectsSection Effects;
  OpenedFormsSection OpenedForms;
  CraftingSection Crafting;
  BankStorageSection Bank;
  OffersSection Offers;
  LoyaltySection Loyalty;
  SessionChestsSection SessionChests;
  AdsSection Ads;
  TransactionsSection Transactions;
  StatsSection Stats;
  PreliminarySection Preliminary;
  RaidsSection Raids;
  RawJson GameSettings;
  RawJson Ban;
  PlayerChatSection Chat;
  PlayerRatingsSection Ratings;
  // The challenges; none for a player who has received none.
  std::optional<ChallengesSection> Challenges;
  // The daily quests; none for a player the server has handed none.
  std::optional<DailyQuestsSection> DailyQuests;
  // The adviser's counts; none until the player's client hands the first over.
  std::optional<WizardSection> Wizard;
  // The alliance membership; none for a player who never had one.
  std::optional<PlayerAllianceSection> Alliance;
  // The factions; none for a player the static data gave none.
  std::optional<FactionsSection> Factions;
  // The adventure quests; none until the player is handed the first.
  std::optional<AdventureQuestsSection> AdventureQuests;
  // The news read marks; none for a player kept before the server served news.
  std::optional<NewsSection> News;

  // The account's own entity id, the owner of its scenes.
  static OwnerId OwnerOf(int64_t accountId) { return OwnerId{accountId, 0}; }
  // The scene the player stands in (its map's in-scene state, of its own scenes); none when it
  // stands in none or has a form open.
  Scene* CurrentScene(int64_t accountId);

  JSON_RECORD_DECL(PlayerState, JF(Revision, "r"), JF(NormalizationTime, "t"), JF(Random, "v"),
                   JF(Account, "cc"), JF(Common, "cd"), JF(Inventory, "in"), JF(Inventories, "ii"),
                   JF(Map, "md"), JF(Scenes, "sd"), JF(Hero, "ac"), JF(Transports, "tr"),
                   JF(Skills, "sk"), JF(Effects, "ef"), JF(OpenedForms, "of"), JF(Crafting, "cr"),
                   JF(Bank, "bs"), JF(Offers, "od"), JF(Loyalty, "lp"), JF(SessionChests, "sc"),
                   JF(Ads, "ad"), JF(Transactions, "td"), JF(Stats, "st"), JF(Preliminary, "pd"),
                   JF(Raids, "ra"), JF(GameSettings, "gs"), JF(Ban, "bn"), JF(Chat, "z"),
                   JF(Ratings, "rd"), JF(Challenges, "ch"), JF(DailyQuests, "dq"), JF(Wizard, "wz"),
                   JF(Alliance, "ld"), JF(Factions, "fc"), JF(AdventureQuests, "aq"),
                   JF(News, "nd"));
};

// An hour away, in milliseconds: a new player's data is kept this long before its first
// sign-in, so the client brings it forward over that gap.
constexpr int64_t kFirstSignInGapMs = 60 * 60 * 1000;

// The data of a new player signing in at `signInTime` (milliseconds on the 100 ms grid): the
// home sector with its objects and timed states, two forest locations, a hero that is alive and
// not dying, standing in its sector.
PlayerState NewPlayerState(int64_t accountId, int64_t signInTime);

}  // namespace local_server
