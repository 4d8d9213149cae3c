/*
 * Builds a large UserGameData of a requested size and counts what such a state holds. The player's
 * own parts start as local server records, which LargeOwnParts enlarges and ReadOwnPart carries
 * over into the model through JSON text; the other parts are filled directly, with values computed
 * from loop indices. CountParts then walks a state in a fixed order and lists a name and a number
 * for each thing it looks at, which lets two states be compared part by part. Times are offsets
 * from a constant start, not from the clock.
 */
#include "model/full_state.h"

#include <string>

#include "apps/local_server/effect_rules.h"
#include "apps/local_server/player_state.h"

#include "base/date_time.h"
#include "base/exceptions.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/ab_tests/user_ab_test_data.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/ads/ads_reward.h"
#include "game/models/gameplay/modules/ads/user_ads_data.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/adviser/user_wizard_data.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/ban/user_ban_data.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/chat/user_chat_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/daily_quests/user_daily_quest_data.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/user_inventories_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/news/user_news_data.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/rating/user_rating_data.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"
#include "game/models/gameplay/modules/skills/user_skills_data.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/modules/transactions/user_transactions_data.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/preliminary/preliminary_action_dto.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/user_common_data.h"
#include "json/json_main.h"

namespace bench {
namespace {

using base::DateTime;
using base::TimeSpan;
using namespace game;

const DateTime kStart(2026, 12, 28, 10, 0, 0);

// Negative seconds reach back before the start: At(-60) is one minute earlier.
DateTime At(int64_t seconds) { return kStart + TimeSpan::FromSeconds(seconds); }

std::shared_ptr<BattleObjectParameters> Battle(int32_t i) {
  auto battle = std::make_shared<BattleObjectParameters>();
  // For i = 5 this is 10 + 5 + 0.25 * 1 = 15.25. Quarters are exact in binary, so the value can
  // pass through text without rounding.
  battle->Health = 10 + i % 90 + 0.25 * (i % 4);
  battle->IsDead = i % 17 == 0;
  return battle;
}

// The object kinds in turn: mobs, buildings, other players, decor; every third one dying towards
// a next state.
std::shared_ptr<SceneObject> MakeObject(int32_t id) {
  auto object = std::make_shared<SceneObject>();
  object->Id = id;
  // Set on every object, but left empty for two out of three.
  auto state = std::make_shared<StateObjectInfo>();
  if (id % 3 == 0) {
    auto dying = std::make_shared<SceneObjectState>();
    dying->DyingState = std::make_shared<DyingStateObjectInfo>();
    dying->DyingState->KillerTypeId = SceneObjectTypeId::Player;
    state->CurrentState = std::move(dying);
    state->NextState = std::make_shared<NextSceneObjectState>();
    state->NextState->State = SceneObjectState::CreateNothing();
    // The time differs from object to object: object 6 changes state six seconds after the start.
    state->NextState->FromTime = At(id);
  }
  object->StateInfo = std::move(state);
  // The cycle of four kinds runs across the cycle of three above, so twelve ids in a row show each
  // kind both dying and not: 12 is a dying mob, 4 a mob that is not.
  switch (id % 4) {
    case 0:
      // Object 8 gets type 10; the remainder keeps mob types within 2 to 501.
      object->TypeId = static_cast<SceneObjectTypeId>(2 + id % 500);
      object->MobInfo = std::make_shared<MobObjectInfo>();
      object->MobInfo->BattleParameters = Battle(id);
      break;
    case 1:
      // Object 5 gets type 50006. These types start far above those of the mobs, so the two ranges
      // do not meet.
      object->TypeId = static_cast<SceneObjectTypeId>(50001 + id % 300);
      object->BuildingInfo = std::make_shared<BuildingObjectInfo>();
      object->BuildingInfo->BattleParameters = Battle(id);
      break;
    case 2:
      object->TypeId = SceneObjectTypeId::Player;
      object->PlayerInfo = std::make_shared<PlayerObjectInfo>();
      // Too large for 32 bits, so the id needs a 64-bit path through the text.
      object->PlayerInfo->UserId = 1'000'000'000'000 + id;
      break;
    default:
      object->TypeId = SceneObjectTypeId::Bed;
      break;
  }
  return object;
}

std::shared_ptr<Scene> MakeScene(int32_t id, int32_t objects, bool pve) {
  auto scene = std::make_shared<Scene>();
  scene->Id = id;
  scene->TypeId = static_cast<SceneTypeId>(1 + id % 3);
  // Objects are numbered from 1 to the count, which makes this the first free id.
  scene->NextObjectId = objects + 1;
  // The map is optional, so it has to exist before space is reserved in it. A scene with no
  // objects thus still has an empty map.
  scene->SceneObjects.emplace();
  scene->SceneObjects->reserve(static_cast<size_t>(objects));
  // The key and the object's own Id are the same number.
  for (int32_t i = 1; i <= objects; ++i) scene->SceneObjects->Add(i, MakeObject(i));
  // Only these scenes expire and belong to a group. Scene 12 lasts until a day and 12 seconds
  // after the start and falls into group 2.
  if (pve) {
    scene->ActiveUntil = At(86'400 + id);
    scene->GroupId = id % 5;
  }
  return scene;
}

base::Dictionary<int32_t, int32_t> Counts(int32_t entries, int32_t salt) {
  base::Dictionary<int32_t, int32_t> counts;
  counts.reserve(static_cast<size_t>(entries));
  // Keys count up from the salt, so none repeats. For salt 2 and i = 3 the key is 5 and the value
  // 1 + 23 % 40 = 24; values stay within 1 to 40.
  for (int32_t i = 0; i < entries; ++i) counts.Add(salt + i, 1 + (i * 7 + salt) % 40);
  return counts;
}

// The remainders have different periods, so prizes vary for a long stretch. For i = 1000 there are
// 200 of soft currency, 2 crystals, a chest of type 5 and an ads reward of type 1.
std::shared_ptr<Prize> MakePrize(int32_t i) {
  auto prize = std::make_shared<Prize>();
  prize->Items.emplace();
  prize->Items->Add(BankItemTypeId::SoftCurrency, 100 + i % 900);
  prize->Items->Add(BankItemTypeId::Crystals, 1 + i % 9);
  prize->Chests.emplace();
  prize->Chests->Add(static_cast<RewardChestTypeId>(1 + i % 6), 1);
  prize->Ads.emplace();
  prize->Ads->Add(static_cast<AdsRewardTypeId>(1 + i % 4), 2);
  return prize;
}

std::shared_ptr<PrizeClaimResult> MakeClaimResult(int32_t i) {
  auto result = std::make_shared<PrizeClaimResult>();
  // The first id stays within 1000 to 1049 and the second within 2000 to 2069, so the two are
  // never equal.
  result->LearntBlueprints = std::vector<game::BlueprintId>{game::BlueprintId{1000 + i % 50},
                                                            game::BlueprintId{2000 + i % 70}};
  auto reward = std::make_shared<AdsReward>();
  reward->Id = i;
  reward->TypeId = static_cast<AdsRewardTypeId>(1 + i % 4);
  // A prize inside the result of a prize: i + 1 makes it differ from the one just claimed.
  // MakePrize adds no results of its own, so the nesting ends here.
  reward->Prize = MakePrize(i + 1);
  reward->Until = At(3'600 + i);
  result->AdsRewards = std::vector<std::shared_ptr<AdsReward>>{std::move(reward)};
  return result;
}

// Every report claimed a prize: a single prize in turn with a united one, both with results.
std::shared_ptr<Report> MakeReport(int32_t id) {
  // The type given here and PrizeClaimedInfo, set at the end, go together.
  auto report = std::make_shared<Report>(ReportTypeId::PrizeClaimed);
  report->Id = id;
  auto info = std::make_shared<PrizeClaimedReport>();
  // Even ids fill Prize and Result, odd ids the united pair; the pointers of the other pair stay
  // null.
  if (id % 2 == 0) {
    info->Prize = MakePrize(id);
    info->Result = MakeClaimResult(id);
  } else {
    info->UnitedPrize = std::make_shared<UnitedPrize>();
    info->UnitedPrize->Primary = MakePrize(id);
    // Built from id + 1, so the two halves hold different amounts. The results below follow the
    // same pattern.
    info->UnitedPrize->Secondary = MakePrize(id + 1);
    info->UnitedResult = std::make_shared<UnitedPrizeClaimResult>();
    info->UnitedResult->Primary = MakeClaimResult(id);
    info->UnitedResult->Secondary = MakeClaimResult(id + 1);
  }
  report->PrizeClaimedInfo = std::move(info);
  return report;
}

ClientInfo MakeClientInfo(int32_t accounts) {
  ClientInfo info;
  info.PlatformId = PlatformId::Web;
  info.PlatformVersion = "6.1.0-13-amd64";
  info.ClientType = core::ClientType::Web;
  // The quotes have to be escaped in JSON, as does the backslash in InputUrl, so both directions
  // meet escapes here.
  info.DeviceName = "Headless \"bench\" device";
  info.DeviceCodeName = "bench-x86_64";
  info.DeviceAdvertisingId = "00000000-0000-0000-0000-000000000000";
  info.DeviceLocale = "en-US";
  info.DeviceLocaleNormalized = "en";
  info.IpAddress = "192.0.2.10";
  info.CoresCount = 15;
  info.CpuName = "x86_64";
  info.GpuName = "none";
  info.GpuMemory = 0;
  info.DeviceMemory = 64'000;
  info.AnimationEnabled = LocalSettingState::Enabled;
  info.HdEnabled = LocalSettingState::TurnOn;
  info.Fps = 30;
  for (int32_t i = 0; i < accounts; ++i) {
    UserInfo account;
    // Accounts are spread over clusters 0 to 3; for i = 6 this is cluster 2 and the social id ends
    // in 10006.
    account.ClusterId = i % 4;
    account.UserSocialId = "social-" + std::to_string(10'000 + i);
    info.UserInfos.push_back(std::move(account));
  }
  info.DeviceUniqueIdentifier = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
  info.OsName = "Linux";
  info.ClientVersion = "1.89";
  info.ClientRevision = 18'900;
  info.IntroSceneGroup = 2;
  info.InputUrl = "https://example.test/start?ref=bench\\1";
  info.NotificationTurnedOn = true;
  info.ApplicationClientName = "headless-client";
  info.ScreenPixelsX = 1920;
  info.ScreenPixelsY = 1080;
  // A fraction that a float holds exactly, so it reads back as the same number.
  info.DPIX = 96.5f;
  info.DPIY = 96.5f;
  info.UserAgent = "headless-client/1.89 (Linux; x86_64)";
  info.InstallerPackageName = "none";
  info.VendorIdentifier = "bench-vendor";
  info.AttStatus = AttStatus::Denied;
  return info;
}

// Units of an item type in one slot of the records below: a stack, or one of a type that does not
// stack.
void PutStack(local_server::ItemStorage& storage, int32_t index, int32_t typeId, int32_t count) {
  local_server::Item item;
  item.TypeId = typeId;
  // The stack part marks the item as one that stacks, even for a count of 1.
  item.Stack = local_server::StackPart{count};
  storage.Add(index, std::move(item));
}

// The player's own parts as the local server keeps them for a new player (the records of the
// inventory, transports, hero, map, effects and skills, written as the server sends them), made
// large: full pockets and a 200-slot backpack, `entries` / 10 horses with their storages,
// `entries` effects and map traces, `entries` / 10 skills, scene positions and watchers.
local_server::PlayerState LargeOwnParts(int32_t entries) {
  constexpr int64_t kAccount = 21;
  const int64_t now = kStart.ToUnixTimeMilliseconds();
  // Everything below enlarges the state of a new player, so it relies on what that state already
  // contains: a first transport, a first skill, a trace and a scene position to copy.
  local_server::PlayerState kept = local_server::NewPlayerState(kAccount, now);
  for (auto& [id, storage] : kept.Inventory.Inventory.Storages) {
    // Storages of other types keep zero slots here, so the loop leaves them as they are.
    int32_t slots = 0;
    if (storage.TypeId == local_server::storage_types::kPockets) slots = 12;
    if (storage.TypeId == local_server::storage_types::kBackpackBag) slots = 200;
    // A new player's storage may already hold something, so each slot is emptied before its stack
    // goes in. What was taken out is not needed. Slot 45 of the backpack ends up with 46 units of
    // type 6.
    for (int32_t index = 0; index < slots; ++index) {
      (void)storage.Take(index);
      PutStack(storage, index, 1 + index % 40, 1 + index % 50);
    }
  }
  local_server::TransportsSection& transports = kept.Transports;
  // A copy, not a reference: the loop below appends to this same list, which could leave a
  // reference to its front dangling.
  const local_server::Transport horse = transports.Transports.front();
  // The new storages get the type of the original's storage. Find must succeed here, as its result
  // is used without a test.
  const int32_t horseStorageType = transports.Inventory.Find(horse.StorageId)->TypeId;
  // Starts at 1 because the original counts as the first: 100 entries give nine copies beside it.
  for (int32_t i = 1; i < entries / 10; ++i) {
    local_server::Transport copy = horse;
    // Ids come from the section's own counter, which moves along, so it stays ahead of the ids in
    // use.
    copy.Id = transports.NextTransportId++;
    // A storage for each copy; with the copied StorageId, all horses would share the items of the
    // first.
    copy.StorageId = transports.Inventory.NewStorage(horseStorageType).Id;
    copy.EnergyInfo = local_server::TransportEnergy{10.0 + i % 90};
    // Looked up only after the new storage has been made, since adding one may move the others.
    local_server::ItemStorage& storage = *transports.Inventory.Find(copy.StorageId);
    // The item types shift by one from horse to horse: horse 38 has type 1 + 41 % 40 = 2 in slot
    // 3.
    for (int32_t index = 0; index < 8; ++index) PutStack(storage, index, 1 + (i + index) % 40, 5);
    transports.Transports.push_back(copy);
  }
  // Five kinds, taken in turn by i % 5 below; the number there must match this list.
  constexpr int32_t kKinds[] = {
      local_server::effect_types::kExperienceIncrease, local_server::effect_types::kAttackIncrease,
      local_server::effect_types::kHealthRegen, local_server::effect_types::kRepairIncrease,
      local_server::effect_types::kVisibilityReduce};
  for (int32_t i = 0; i < entries; ++i) {
    // One record each: a section of its own, so that effects of one kind do not merge.
    local_server::EffectsSection made;
    // The counter is carried into the separate section and back out again, so ids keep rising
    // across effects although every section starts empty.
    made.NextId = kept.Effects.NextId;
    // Strength goes from 0.1 to 0.19 in steps of 0.01 and then starts over, while the next
    // argument grows by one each time, so the records differ from each other.
    local_server::ApplyEffect(made, kKinds[i % 5], 0.1 + 0.01 * (i % 10), 3'600'000 + i, now);
    // If nothing was added there is no front to take, and the counter in the kept state stays
    // where it was.
    if (made.All.empty()) continue;
    kept.Effects.All.push_back(made.All.front());
    kept.Effects.NextId = made.NextId;
  }
  // Copied for the same reason as the horse: the loop appends to the list it came from.
  const local_server::Skill skill = kept.Skills.Skills.front();
  // These come on top of the skills already there; 50 entries add five.
  for (int32_t i = 0; i < entries / 10; ++i) {
    local_server::Skill copy = skill;
    copy.Id = kept.Skills.NextId++;
    // Halves are exact in binary, so the experience is free of rounding: the fourth copy has 1.5.
    copy.Experience = 0.5 * i;
    kept.Skills.Skills.push_back(copy);
  }
  local_server::MapSection& map = kept.Map;
  // Traces is optional and is read here without a test, so the new player's state must hold at
  // least one trace. It is copied because the list grows next.
  const local_server::MapTrace trace = map.Traces->front();
  // Starts at 1, counting the trace already there. The added ones are identical, since only their
  // number matters to the size.
  for (int32_t i = 1; i < entries; ++i) map.Traces->push_back(trace);
  // Needs one position to copy; the loop then stores the same one under keys from 1000 up.
  const local_server::ScenePosition position = map.ScenePositions.begin()->second;
  for (int32_t i = 0; i < entries / 10; ++i) map.ScenePositions.Add(1'000 + i, position);
  // Replaces both maps with empty ones, so the keys from 100 up cannot collide with earlier
  // entries.
  map.EventsGivenTimes.emplace();
  map.EventsCreationTimes.emplace();
  for (int32_t i = 0; i < entries; ++i) {
    map.EventsGivenTimes->Add(100 + i, 1 + (i * 7) % 40);
    map.EventsCreationTimes->Add(100 + i, now - i * 60'000);
  }
  kept.Hero.WatchedBySceneObjects.emplace();
  // Scene object ids start at 1, and so do the watchers.
  for (int32_t i = 0; i < entries / 10; ++i) kept.Hero.WatchedBySceneObjects->push_back(i + 1);
  return kept;
}

// A part read from the text of its record in the local server's state; throws when the text
// does not read.
template <class Part, class Section>
std::shared_ptr<Part> ReadOwnPart(const Section& section) {
  // The section's record and Part have to agree on their JSON form, because the text is the only
  // link between them. The caller names Part, and Section follows from the argument.
  std::shared_ptr<Part> part = json::FromJsonStr<std::shared_ptr<Part>>(json::ToJsonStr(section));
  // A null part would otherwise slip into the state and show up only later, as a missing part in
  // the counts.
  if (!part) throw base::InvalidOperationException("A part of the full state did not read.");
  return part;
}

}  // namespace

std::shared_ptr<UserGameData> GenerateFullState(const FullStateSize& size) {
  // The one number that scales the lists outside the scenes; the scenes have sizes of their own.
  const int32_t n = size.Entries;
  auto data = std::make_shared<UserGameData>();
  data->Revision = 42;

  data->AccountData = std::make_shared<UserAccountData>();
  data->AccountData->Resources = std::make_shared<Resources>();
  data->AccountData->Resources->Crystals = 1'234;
  data->AccountData->Resources->SoftCurrency = 98'765.5;

  auto common = std::make_shared<UserCommonData>();
  // 86,400 seconds are a day, so this lies ninety days before the start. The times below move
  // towards the start but stay in the past.
  common->RegistrationTime = At(-90 * 86'400);
  common->LastActivityTime = At(-60);
  common->LastSignInTime = At(-3'600);
  common->LastSignInTimePrev = At(-2 * 86'400);
  common->AppRateId = AppRateId::Later;
  common->AppRateShownTime = At(-5 * 86'400);
  // The added one keeps at least one account for small sizes; 250 entries give three.
  common->ClientInfo = MakeClientInfo(n / 100 + 1);
  data->CommonData = std::move(common);

  auto scenes = std::make_shared<UserSceneData>();
  scenes->SectorScene = MakeScene(1, size.ObjectsPerScene, false);
  scenes->WizardScene = MakeScene(2, size.ObjectsPerScene, false);
  scenes->PvpScene = MakeScene(3, size.ObjectsPerScene, false);
  scenes->PveScenes.emplace();
  // Ids start at 10, clear of the three scenes above. With four PvE scenes they are 10 to 13, and
  // NextSceneId becomes 14.
  for (int32_t i = 0; i < size.PveScenes; ++i) {
    scenes->PveScenes->Add(MakeScene(10 + i, size.ObjectsPerScene, true));
  }
  scenes->NextSceneId = 10 + size.PveScenes;
  scenes->BedLastUseTime = At(-7'200);
  data->SceneData = std::move(scenes);

  data->CraftingData = std::make_shared<UserCraftingData>();
  for (int32_t i = 0; i < n; ++i) {
    auto order = std::make_shared<CraftingOrder>();
    order->Id = i + 1;
    order->RecipeId = static_cast<ItemRecipeId>(500 + i % 120);
    // Steps of a half from 0 to 299.5, exact in binary: order 601, at index 600, starts again at
    // 0.
    order->ProcessedSeconds = 0.5 * (i % 600);
    order->State = i % 2 == 0 ? OrderState::Active : OrderState::Waiting;
    // Pending and crafted counts use periods 9 and 13, so a pair of them repeats only after 117
    // orders. Zero occurs in both.
    order->PendingCount = i % 9;
    order->CraftedCount = i % 13;
    order->BenchId = 50 + i % 20;
    data->CraftingData->Orders.push_back(std::move(order));
  }

  // Built once, and all seven parts below are read from it, so ids that one part uses for another
  // come from the same state.
  const local_server::PlayerState own = LargeOwnParts(n);
  data->MapData = ReadOwnPart<UserMapData>(own.Map);
  data->HeroData = ReadOwnPart<UserHeroData>(own.Hero);
  data->InventoryData = ReadOwnPart<UserInventoryData>(own.Inventory);
  data->InventoriesData = ReadOwnPart<UserInventoriesData>(own.Inventories);
  data->EffectData = ReadOwnPart<UserEffectData>(own.Effects);
  data->TransportData = ReadOwnPart<UserTransportData>(own.Transports);
  data->SkillsData = ReadOwnPart<UserSkillsData>(own.Skills);

  auto settings = std::make_shared<UserGameSettingsData>();
  settings->LocaleName = "en";
  settings->SoundEnabled = true;
  settings->MusicEnabled = true;
  settings->BloodEnabled = true;
  settings->PushNotificationsEnabled = true;
  settings->InGameNotificationsEnabled = true;
  data->GameSettingsData = std::move(settings);

  // Left at their defaults, these parts are still present: CountParts reports 1 for them, not 0.
  data->BankStorageData = std::make_shared<UserBankStorageData>();
  data->TransactionsData = std::make_shared<UserTransactionsData>();
  data->OffersData = std::make_shared<UserOffersData>();

  auto stats = std::make_shared<UserStatsData>();
  // The salts differ from map to map, so the maps of this state differ in keys as well as in
  // values: deaths start at key 1, movements at key 2.
  stats->Deaths = Counts(n, 1);
  stats->SceneMovements = Counts(n, 2);
  stats->GenderChanges = 3;
  data->StatsData = std::move(stats);

  data->PreliminaryData = std::make_shared<UserPreliminaryData>();
  data->PreliminaryData->LastAppliedId = 77;

  auto wizard = std::make_shared<UserWizardData>();
  wizard->TriggerExposures = Counts(n, 3);
  wizard->TriggerCompletions = Counts(n, 4);
  data->WizardData = std::move(wizard);

  auto news = std::make_shared<UserNewsData>();
  // The unread ids below run from 10,000 to 9,999 + n, so all of them are lower than this one.
  news->LastKnownId = 10'000 + n;
  for (int32_t i = 0; i < n; ++i) news->UnreadIds.push_back(10'000 + i);
  data->NewsData = std::move(news);

  data->DailyQuestData = std::make_shared<UserDailyQuestData>();
  data->LoyaltyProgramData = std::make_shared<UserLoyaltyProgramData>();

  data->OpenedFormsData = std::make_shared<UserOpenedFormsData>();
  // Creates the optional list, so with no entries it is present and empty and counts as 0; left
  // unset it would count as -1.
  data->OpenedFormsData->Forms.emplace();
  for (int32_t i = 0; i < n; ++i) {
    // Types repeat after 25 forms, so longer lists hold duplicates.
    data->OpenedFormsData->Forms->push_back(static_cast<OpenedFormTypeId>(1 + i % 25));
  }

  data->AbTestData = std::make_shared<UserAbTestData>();
  data->AbTestData->Tests.emplace();
  for (int32_t i = 0; i < n; ++i) {
    AbTest test;
    // Four tests against three groups: the pairs repeat after twelve entries, so entry 12 matches
    // entry 0 except for its time.
    test.Id = static_cast<AbTestId>(1 + i % 4);
    test.GroupId = i % 3;
    // Starts a day before the start and moves on by a second for each test.
    test.Time = At(-86'400 + i);
    data->AbTestData->Tests->push_back(test);
  }

  data->ChatData = std::make_shared<UserChatData>();
  data->RatingData = std::make_shared<UserRatingData>();

  auto reports = std::make_shared<UserReportsData>();
  // Report ids run from 1 to n, which makes this the next free one.
  reports->NextId = n + 1;
  reports->All.emplace();
  for (int32_t i = 0; i < n; ++i) reports->All->push_back(MakeReport(i + 1));
  data->ReportsData = std::move(reports);

  data->ChallengesData = std::make_shared<UserChallengesData>();
  data->RaidsData = std::make_shared<UserRaidsData>();
  data->AdsData = std::make_shared<UserAdsData>();
  data->AllianceData = std::make_shared<UserAllianceData>();
  // Beyond 32 bits, like the user ids of the player objects.
  data->AllianceData->AllianceId = 900'000'000'123;
  data->Factions = std::make_shared<UserFactionsData>();

  // All is filled without being created first, unlike the optional lists above.
  data->AdventureQuests = std::make_shared<UserAdventureQuestsData>();
  for (int32_t i = 0; i < n; ++i) {
    auto quest = std::make_shared<AdventureQuest>();
    quest->Id = i + 1;
    quest->TypeId = 1 + i % 40;
    data->AdventureQuests->All.push_back(std::move(quest));
  }

  data->SessionChestsData = std::make_shared<UserSessionChestsData>();
  data->Ban = std::make_shared<UserBanData>();
  data->Ban->Status = UserBanStatus::Recommended;
  // Quotes inside the text, so this part too has to be escaped when written.
  data->Ban->Comment = "watched: \"fast\" moves";

  data->NormalizationTime = kStart;
  data->Random = std::make_shared<StatefulRandom>(20261228);
  return data;
}

namespace {

// Tells only whether the pointer is set; a part that exists but holds nothing counts as 1.
template <class T>
int64_t Present(const std::shared_ptr<T>& part) {
  return part ? 1 : 0;
}
// Chosen over the general overload for optionals because it is more specialized. The -1 keeps a
// missing list apart from an empty one, which gives 0.
template <class T>
int64_t Size(const std::optional<T>& list) {
  return list ? static_cast<int64_t>(list->size()) : -1;
}
template <class T>
int64_t Size(const T& list) {
  return static_cast<int64_t>(list.size());
}

// A missing scene and a scene without its object map both give -1.
int64_t Objects(const std::shared_ptr<Scene>& scene) {
  return scene ? Size(scene->SceneObjects) : -1;
}

// The container's storages and, over all of them, their slots and items.
void CountContainer(PartCounts& c, std::string_view storages, std::string_view items,
                    const std::shared_ptr<InventoryContainer>& container) {
  // A missing container adds one entry where a present one adds two, so the lists of two states
  // can differ in length as well as in numbers.
  if (!container) {
    c.emplace_back(storages, -1);
    return;
  }
  int64_t held = 0;
  for (const auto& [id, storage] : container->Storages) {
    // Packs two sums into one number: slots count in millions, items in units. Storages with 12
    // and 200 slots, all full, give 212,000,212. The halves stay readable while the items number
    // less than a million. Null storages add nothing here but are included in the storage count
    // below.
    if (storage) held += Size(storage->Slots) * 1'000'000 + Size(storage->Items);
  }
  c.emplace_back(storages, Size(container->Storages));
  c.emplace_back(items, held);
}

}  // namespace

PartCounts CountParts(const UserGameData& d) {
  PartCounts c;
  // Appends to the list in the order of the calls, so that order is part of the result.
  auto part = [&c](std::string_view name, int64_t count) { c.emplace_back(name, count); };
  part("AccountData", Present(d.AccountData));
  // Details are listed only for a part that exists. The test protects the dereference and also
  // leaves the name out entirely when the part is missing.
  if (d.AccountData) part("AccountData.Resources", Present(d.AccountData->Resources));
  part("CommonData", Present(d.CommonData));
  if (d.CommonData) {
    // ClientInfo can be missing while CommonData is there; the name is then still listed, with -1.
    part("CommonData.ClientInfo.UserInfos",
         d.CommonData->ClientInfo ? Size(d.CommonData->ClientInfo->UserInfos) : -1);
  }
  part("MapData", Present(d.MapData));
  if (d.MapData) {
    part("MapData.InSceneState", Present(d.MapData->InSceneState));
    part("MapData.ScenePositions", Size(d.MapData->ScenePositions));
    part("MapData.Traces", Size(d.MapData->Traces));
    part("MapData.EventsGivenTimes", Size(d.MapData->EventsGivenTimes));
    part("MapData.EventsCreationTimes", Size(d.MapData->EventsCreationTimes));
  }
  part("SceneData", Present(d.SceneData));
  if (d.SceneData) {
    part("SceneData.SectorScene", Objects(d.SceneData->SectorScene));
    part("SceneData.WizardScene", Objects(d.SceneData->WizardScene));
    part("SceneData.PvpScene", Objects(d.SceneData->PvpScene));
    part("SceneData.PveScenes", d.SceneData->PveScenes ? d.SceneData->PveScenes->Count() : -1);
    // Stays 0 when there is no PvE collection, while the entry before it shows -1 in that case.
    int64_t objects = 0;
    if (d.SceneData->PveScenes) {
      for (const auto& scene : *d.SceneData->PveScenes) objects += Objects(scene);
    }
    part("SceneData.PveScenes objects", objects);
  }
  part("HeroData", Present(d.HeroData));
  if (d.HeroData) part("HeroData.WatchedBySceneObjects", Size(d.HeroData->WatchedBySceneObjects));
  part("CraftingData", Present(d.CraftingData));
  if (d.CraftingData) part("CraftingData.Orders", Size(d.CraftingData->Orders));
  part("InventoryData", Present(d.InventoryData));
  if (d.InventoryData) {
    // One call for two entries: the number of storages, then the packed slots and items.
    CountContainer(c, "InventoryData.Inventory storages", "InventoryData.Inventory slots, items",
                   d.InventoryData->Inventory);
  }
  part("InventoriesData", Present(d.InventoriesData));
  part("GameSettingsData", Present(d.GameSettingsData));
  part("BankStorageData", Present(d.BankStorageData));
  part("TransactionsData", Present(d.TransactionsData));
  part("OffersData", Present(d.OffersData));
  part("EffectData", Present(d.EffectData));
  if (d.EffectData) part("EffectData.All", Size(d.EffectData->All));
  part("StatsData", Present(d.StatsData));
  if (d.StatsData) {
    part("StatsData.Deaths", Size(d.StatsData->Deaths));
    part("StatsData.SceneMovements", Size(d.StatsData->SceneMovements));
  }
  part("PreliminaryData", Present(d.PreliminaryData));
  part("WizardData", Present(d.WizardData));
  if (d.WizardData) {
    part("WizardData.TriggerExposures", Size(d.WizardData->TriggerExposures));
    part("WizardData.TriggerCompletions", Size(d.WizardData->TriggerCompletions));
  }
  part("NewsData", Present(d.NewsData));
  if (d.NewsData) part("NewsData.UnreadIds", Size(d.NewsData->UnreadIds));
  part("DailyQuestData", Present(d.DailyQuestData));
  part("LoyaltyProgramData", Present(d.LoyaltyProgramData));
  part("OpenedFormsData", Present(d.OpenedFormsData));
  if (d.OpenedFormsData) part("OpenedFormsData.Forms", Size(d.OpenedFormsData->Forms));
  part("AbTestData", Present(d.AbTestData));
  if (d.AbTestData) part("AbTestData.Tests", Size(d.AbTestData->Tests));
  part("TransportData", Present(d.TransportData));
  if (d.TransportData) {
    // Horses and their storages are counted apart, so a horse that lost its storage on the way
    // shows up as a difference.
    part("TransportData.Transports", Size(d.TransportData->Transports));
    CountContainer(c, "TransportData.Inventory storages", "TransportData.Inventory slots, items",
                   d.TransportData->Inventory);
  }
  part("ChatData", Present(d.ChatData));
  part("RatingData", Present(d.RatingData));
  part("ReportsData", Present(d.ReportsData));
  if (d.ReportsData) {
    part("ReportsData.All", Size(d.ReportsData->All));
    // Goes one level deeper than the size of the list: it shows whether the reports kept their
    // contents and not just their number.
    int64_t claimed = 0;
    if (d.ReportsData->All) {
      for (const auto& report : *d.ReportsData->All) {
        // A null report is passed over here, though it is part of the count of All.
        if (report && report->PrizeClaimedInfo) ++claimed;
      }
    }
    part("ReportsData.All with a claimed prize", claimed);
  }
  part("ChallengesData", Present(d.ChallengesData));
  part("RaidsData", Present(d.RaidsData));
  part("AdsData", Present(d.AdsData));
  part("AllianceData", Present(d.AllianceData));
  part("SkillsData", Present(d.SkillsData));
  if (d.SkillsData) part("SkillsData.Skills", Size(d.SkillsData->Skills));
  part("Factions", Present(d.Factions));
  part("AdventureQuests", Present(d.AdventureQuests));
  if (d.AdventureQuests) part("AdventureQuests.All", Size(d.AdventureQuests->All));
  part("SessionChestsData", Present(d.SessionChestsData));
  part("Ban", Present(d.Ban));
  // Records only that a generator exists; its position in the sequence is not part of the counts.
  part("Random", Present(d.Random));
  return c;
}

}  // namespace bench
