#include "apps/local_server/player_state.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "apps/local_server/challenge_rules.h"
#include "apps/local_server/chat_rules.h"
#include "apps/local_server/daily_quest_rules.h"
#include "apps/local_server/faction_rules.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/loot_rules.h"
#include "apps/local_server/loyalty_rules.h"
#include "apps/local_server/raid_rules.h"
#include "apps/local_server/shop_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/transport_rules.h"
#include "base/exceptions.h"
#include "json/record_define.h"

namespace local_server {

namespace {

constexpr int64_t kMinuteMs = 60 * 1000;

// The home sector's objects, by type.
enum SectorType : int32_t {
  kPlayerType = 1,
  kHogType = 2,
  kDeerType = 3,
  kCarpentersBenchType = 50001,
  kSmeltingKilnType = 50003,
  kRunesmithsTablePhase1Type = 50012,
  kStableType = 50025,
  kCampfireType = 50027,
  kThiefsTableType = 50030,
  kSignalFireType = 100002,
  kHouseColorsType = 100003,
  kSmallChestLootboxType = 100006,
  kStrongboxLootboxType = 100008,
  kBedType = 150007,
  kWoodenFloorType = 200002,
  kWoodenWallsType = 200006,
  kPeddlersWagonType = 200021,
  kPineTreeSmallType = 250001,
  kRushType = 250003,
  kStoneDepositSmallType = 250005,
  kWolfTrapType = 300001,
  kSmallChestType = 400003,
};

constexpr int32_t kHomebaseSceneType = 700;
constexpr int32_t kPineForestSceneType = 1;
constexpr int32_t kSectorContainerId = 3;
constexpr int32_t kBenchRecipeId = 1;
constexpr int32_t kHorseTransportId = 1;
const Cell kHomeSectorCell{100, 100};
const Cell kForestLocationCell{104, 100};

Place At(double x, double y, double angle = 0) { return Place{Position{x, y}, angle}; }

NextObjectState NextNothingAt(int64_t time) {
  NextObjectState next;
  next.State = ObjectState::MakeNothing();
  next.FromTime = time;
  return next;
}

// Builds the sector in the order of its ids, each object of its type's creation defaults.
class SectorBuilder {
 public:
  SectorBuilder(Scene& scene, int64_t created) : _scene(scene), _created(created) {}

  // Every type of the sector has its row in the served set.
  SceneObject& Add(int32_t typeId, const Place& place) {
    return AddObject(_scene, *Rows().Object(typeId), place, _created);
  }

  int32_t AddStorage(int32_t storageTypeId) {
    ItemStorage storage;
    storage.Id = _scene.Inventory.NextStorageId++;
    storage.TypeId = storageTypeId;
    const int32_t id = storage.Id;
    _scene.Inventory.Storages.Add(id, std::move(storage));
    return id;
  }

 private:
  Scene& _scene;
  int64_t _created;
};

constexpr int32_t kPlayerContainerId = 1;
constexpr int32_t kTransportsContainerId = 2;

// Puts `count` units of `typeId` into slot `index` of `storage`, fresh from the type's factory.
Item& PutNew(ItemStorage& storage, int32_t index, int32_t typeId, int32_t count = 1) {
  return storage.Add(index, Rows().Inventory.Item(typeId)->New(count));
}

void SetDurability(Item& item, int32_t durability) { item.Equipment->Durability = durability; }

// The player's own container: pockets, equipment with the axe and the backpack linked to its
// bag (which holds the horse's saddle), the furniture storage and the workshop with a worn cap and
// a repair set.
ItemContainer NewPlayerContainer() {
  using namespace item_types;
  ItemContainer container;
  container.Id = kPlayerContainerId;
  ItemStorage& pockets = container.NewStorage(storage_types::kPockets);
  PutNew(pockets, 0, kPineLog, 35);
  PutNew(pockets, 1, kStone, 12);
  PutNew(pockets, 2, kArrow, 20);
  PutNew(pockets, 3, kCheese, 3);
  PutNew(pockets, 4, kFullWaterskin, 2);
  PutNew(pockets, 5, kFuel, 6);

  const int32_t equipmentId = container.NewStorage(storage_types::kEquipment).Id;
  ItemStorage& bag = container.NewStorage(storage_types::kBackpackBag);
  ItemStorage& equipment = *container.Find(equipmentId);
  SetDurability(PutNew(equipment, 6, kStoneAxe), 30);
  PutNew(equipment, 0, kBackpack).Equipment->Backpack = BackpackLink{bag.Id};

  PutNew(bag, 0, kPineLog, 14);
  PutNew(bag, 1, kStone, 5);
  PutNew(bag, 2, kArrow, 8);
  PutNew(bag, 3, kCheese, 2);
  PutNew(bag, 4, kSoup, 1);
  PutNew(bag, 5, kStoneAxe);
  PutNew(bag, 6, kCap);
  PutNew(bag, 7, kBlueprint);
  PutNew(bag, 8, kArmorRepairScroll);
  PutNew(bag, 9, kBasicKey, 2);
  PutNew(bag, 10, kTreasureMap);
  PutNew(bag, 16, kDefendersMedal, 2);
  PutNew(bag, 17, kDefendersNote, 2);
  PutNew(bag, 21, kAxeBlueprint);
  PutNew(bag, 22, kSaddle);

  container.NewStorage(storage_types::kFurniture);
  ItemStorage& workshop = container.NewStorage(storage_types::kWorkshop);
  SetDurability(PutNew(workshop, 0, kCap), 10);
  PutNew(workshop, 1, kRepairSet);
  return container;
}

ItemStorage& StorageOfType(Scene& scene, int32_t objectTypeId) {
  for (auto& [id, object] : scene.Objects) {
    if (object.TypeId == objectTypeId && object.Storage) {
      return *scene.Inventory.Find(object.Storage->StorageId);
    }
  }
  throw base::InvalidOperationException("The sector has no storage of " +
                                        std::to_string(objectTypeId));
}

// The contents of the sector's storages: a campfire to place, the chest's stacks (one above
// the pockets' limit, thanks to the chest's increase), the bench's ingredients for five runs
// of its recipe, the closed treasure's loot and the rush's.
void FillSectorStorages(Scene& sector) {
  using namespace item_types;
  for (auto& [id, storage] : sector.Inventory.Storages) {
    if (storage.TypeId == storage_types::kFurniture) PutNew(storage, 0, kCampfire);
  }
  ItemStorage& chest = StorageOfType(sector, kSmallChestType);
  PutNew(chest, 0, kPineLog, 53);
  PutNew(chest, 1, kStone, 20);
  PutNew(chest, 2, kCheese, 4);

  const RecipeRow& recipe = *Rows().Recipe(kBenchRecipeId);
  ItemStorage& bench = StorageOfType(sector, kCarpentersBenchType);
  int32_t index = 0;
  for (const IngredientRow& ingredient : *recipe.Price->Ingredients) {
    PutNew(bench, index++, ingredient.ItemTypeId, ingredient.Count * 5);
  }

  ItemStorage& treasure = StorageOfType(sector, kSmallChestLootboxType);
  PutNew(treasure, 1, kArrow, 10);
  PutNew(treasure, 2, kCheese, 2);
  PutNew(StorageOfType(sector, kRushType), 0, kPineLog, 2);
}

// The horse of the stable, standing at the sector: part of its charge left, its storage with the
// horse bag linked to its own storage, fuel and a stack of wood.
TransportsSection NewTransports(int64_t accountId, int64_t kept, int64_t signIn) {
  using namespace item_types;
  TransportsSection transports;
  transports.Inventory.Id = kTransportsContainerId;
  const TransportTypeRow& horseType = *Rows().Transport.Type(kHorseTransportType);
  Transport& horse =
      AddTransport(transports, horseType, TransportAtScene{PlayerState::OwnerOf(accountId), 1});
  horse.EnergyInfo = TransportEnergy{30};
  horse.ActivityInfo = TransportActivity{kept, signIn + 5 * 60 * kMinuteMs};
  const int32_t storageId = horse.StorageId;
  const int32_t bagId = transports.Inventory.NewStorage(storage_types::kHorseBag).Id;
  ItemStorage& storage = *transports.Inventory.Find(storageId);
  PutNew(storage, 0, kPineLog, 15);
  PutNew(storage, 8, kHorseBag).Equipment->Backpack = BackpackLink{bagId};
  PutNew(storage, 9, kFuel, 3);
  PutNew(*transports.Inventory.Find(bagId), 0, kStone, 6);
  return transports;
}

Scene HomeSector(int64_t accountId, int64_t kept, int64_t signIn) {
  Scene scene;
  scene.Id = 1;
  scene.TypeId = kHomebaseSceneType;
  scene.Template = SceneTemplateRef{"user_sector", "sector_default"};
  scene.SizeX = 48;
  scene.SizeY = 48;
  scene.ExitOffset = 2;
  scene.Inventory.Id = kSectorContainerId;
  SectorBuilder sector(scene, kept);

  SceneObject& player = sector.Add(kPlayerType, At(10, 10));
  player.Graphic.reset();
  player.Player = PlayerPart{accountId};

  sector.Add(kCarpentersBenchType, At(14, 10)).Building->Bench->RecipeId = kBenchRecipeId;
  sector.Add(kSmallChestType, At(17, 10)).Building->Chest->Name = "Camp chest";
  for (const Place& cell : {At(20, 20), At(21, 20), At(20, 21), At(21, 21)}) {
    sector.Add(kWoodenFloorType, cell);
  }
  UpgradeRun wallUpgrade;
  wallUpgrade.Start = kept - 10 * kMinuteMs;
  wallUpgrade.Finish = kept + 20 * kMinuteMs;
  sector.Add(kWoodenWallsType, At(20, 20, 0)).Saleable = SaleablePart{wallUpgrade};

  sector.Add(kPineTreeSmallType, At(30, 10));
  sector.Add(kRushType, At(32, 12));
  SceneObject& deposit = sector.Add(kStoneDepositSmallType, At(34, 10));
  deposit.Resource->Mining->ChopsRemains = 0;
  deposit.State.Current = ObjectState{};
  deposit.State.Current.Mined = TargetPart{deposit.Id};
  deposit.State.Next = NextNothingAt(kept + 5 * kMinuteMs);

  SceneObject& hog = sector.Add(kHogType, At(30, 30));
  hog.State.Current = ObjectState{};
  hog.State.Current.AttackEnd = AttackEndPart{0, true, false};
  hog.State.Next = NextNothingAt(kept + 1000);
  RollMobLoot(hog);
  SceneObject& deer = sector.Add(kDeerType, At(34, 30));
  deer.State.Next = NextNothingAt(signIn + 10 * kMinuteMs);
  RollMobLoot(deer);

  sector.Add(kSmallChestLootboxType, At(12, 16));
  sector.Add(kBedType, At(24, 14));
  UpgradeRun campfireUpgrade;
  campfireUpgrade.Start = signIn - 30 * kMinuteMs;
  campfireUpgrade.Finish = signIn + 30 * kMinuteMs;
  sector.Add(kCampfireType, At(18, 16)).Saleable = SaleablePart{campfireUpgrade};
  sector.Add(kWolfTrapType, At(26, 30));

  // The wagon's packs are on sale for a week; the first is for sale, the mocks stand in the rest
  // once the products are seen.
  SceneObject& wagon = sector.Add(kPeddlersWagonType, At(38, 20));
  const int64_t saleEnd = signIn + 7 * 24 * 60 * kMinuteMs;
  wagon.Trader->Packs.Add(0, ProductPack{3, 5, 3, saleEnd});
  wagon.Trader->Packs.Add(1, ProductPack{6, 10, 2, saleEnd});
  wagon.Trader->Packs.Add(2, ProductPack{3, 5, 1, saleEnd});

  sector.Add(kStableType, At(38, 30)).Building->Stable->TransportId = kHorseTransportId;
  sector.Add(kSmeltingKilnType, At(14, 30));
  sector.AddStorage(storage_types::kFurniture);
  // After the furniture storage, so the landed objects and storages keep their ids.
  sector.Add(kThiefsTableType, At(8, 22));
  // A locked treasure beside the camp chest: two basic keys open it.
  sector.Add(kStrongboxLootboxType, At(17, 12));
  // The signal fire opens the chat, the alliance's banner its room and the alliance form.
  sector.Add(kSignalFireType, At(42, 8));
  sector.Add(kHouseColorsType, At(44, 8));
  // The runesmith's table frame, an iterative workstation that assembles itself into its bench.
  sector.Add(kRunesmithsTablePhase1Type, At(28, 40));
  return scene;
}

Scene ForestLocation(int32_t id, std::optional<int64_t> activeUntil) {
  Scene scene;
  scene.Id = id;
  scene.TypeId = kPineForestSceneType;
  scene.Template = SceneTemplateRef{"pine_forest", "pine_forest_f1"};
  scene.SizeX = 32;
  scene.SizeY = 32;
  scene.ExitOffset = 2;
  scene.Inventory.Id = 100 + id;
  scene.ActiveUntil = activeUntil;
  return scene;
}

// The camp on the map: the sector and the forest location with their cells, the hero inside the
// sector, part of its energy spent on the one journey it remembers.
MapSection NewMap(int64_t accountId, int64_t kept) {
  MapSection map;
  map.MapState = static_cast<int32_t>(CampState::Active);
  map.ScenePositions.Add(
      1, ScenePosition{kHomeSectorCell, static_cast<int32_t>(PositionKind::Normal)});
  map.ScenePositions.Add(
      3, ScenePosition{kForestLocationCell, static_cast<int32_t>(PositionKind::Virtual)});
  map.Energy = 40;
  MapTrace trace;
  trace.From = kForestLocationCell;
  trace.To = kHomeSectorCell;
  map.Traces = std::vector<MapTrace>{trace};
  map.InScene = InSceneState{PlayerState::OwnerOf(accountId), 1, kept};
  return map;
}

}  // namespace

PlayerRandom PlayerRandom::Seeded(int32_t seed) {
  constexpr uint32_t kBig = 2147483647u;
  constexpr uint32_t kSeedConstant = 161803398u;
  // 32-bit two's-complement arithmetic throughout, in unsigned words.
  const uint32_t d = seed == INT32_MIN
                         ? kBig
                         : static_cast<uint32_t>(seed < 0 ? -static_cast<int64_t>(seed)
                                                          : static_cast<int64_t>(seed));
  std::vector<uint32_t> table(56, 0);
  uint32_t mj = kSeedConstant - d;
  table[55] = mj;
  uint32_t mk = 1;
  int32_t ii = 0;
  for (int32_t i = 1; i < 55; ++i) {
    ii = ii + 21 < 55 ? ii + 21 : ii - 34;
    table[static_cast<size_t>(ii)] = mk;
    mk = mj - mk;
    if (static_cast<int32_t>(mk) < 0) mk += kBig;
    mj = table[static_cast<size_t>(ii)];
  }
  for (int32_t round = 0; round < 4; ++round) {
    for (int32_t i = 1; i < 56; ++i) {
      uint32_t& word = table[static_cast<size_t>(i)];
      word -= table[static_cast<size_t>(1 + (i + 30) % 55)];
      if (static_cast<int32_t>(word) < 0) word += kBig;
    }
  }
  PlayerRandom random;
  random.Inext = 0;
  random.Inextp = 21;
  random.SeedArray.reserve(table.size());
  for (uint32_t word : table) random.SeedArray.push_back(static_cast<int32_t>(word));
  return random;
}

int32_t PlayerRandom::InternalSample() {
  constexpr int32_t kBig = 2147483647;
  constexpr auto kLength = static_cast<int32_t>(56);
  if (SeedArray.size() != static_cast<size_t>(kLength) || Inext < 0 || Inext >= kLength ||
      Inextp < 0 || Inextp >= kLength) {
    throw std::logic_error("The player's generator has no table to draw from.");
  }
  int32_t i = Inext + 1;
  if (i >= kLength) i = 1;
  int32_t p = Inextp + 1;
  if (p >= kLength) p = 1;
  // 32-bit two's-complement arithmetic, in unsigned words.
  auto r = static_cast<int32_t>(static_cast<uint32_t>(SeedArray[static_cast<size_t>(i)]) -
                                static_cast<uint32_t>(SeedArray[static_cast<size_t>(p)]));
  if (r == kBig) --r;
  if (r < 0) r = static_cast<int32_t>(static_cast<uint32_t>(r) + static_cast<uint32_t>(kBig));
  SeedArray[static_cast<size_t>(i)] = r;
  Inext = i;
  Inextp = p;
  return r;
}

int32_t PlayerRandom::Next(int32_t minValue, int32_t maxValue) {
  constexpr int32_t kBig = 2147483647;
  if (minValue > maxValue) throw std::invalid_argument("minValue > maxValue");
  const int64_t range = static_cast<int64_t>(maxValue) - minValue;
  // A step times the reciprocal of the modulus, as the client's sample is made.
  constexpr double kInvBig = 1.0 / kBig;
  if (range <= kBig) {
    const auto offset =
        static_cast<int32_t>(InternalSample() * kInvBig * static_cast<double>(range));
    return static_cast<int32_t>(offset + static_cast<int64_t>(minValue));
  }
  int32_t r = InternalSample();
  if (InternalSample() % 2 == 0) r = -r;
  double d = r;
  d += kBig - 1;
  d /= 2.0 * kBig - 1;
  return static_cast<int32_t>(static_cast<int64_t>(d * static_cast<double>(range)) + minValue);
}

Scene* PlayerState::CurrentScene(int64_t accountId) {
  if (OpenedForms.HasOpenedForms()) return nullptr;
  if (!Map.InScene || !(Map.InScene->SceneOwner == OwnerOf(accountId))) return nullptr;
  return Scenes.FindScene(Map.InScene->SceneId);
}

PlayerState NewPlayerState(int64_t accountId, int64_t signInTime) {
  const int64_t kept = signInTime - kFirstSignInGapMs;
  PlayerState state;
  state.Revision = 1;
  state.NormalizationTime = kept;
  state.Random = PlayerRandom::Seeded(static_cast<int32_t>(accountId * 7919 + 17));
  state.Account = NewAccount();
  state.Bank = NewBankStorage();
  state.Offers = NewOffers();
  state.Loyalty = NewLoyalty();
  state.Raids = NewRaids(kept);
  state.Challenges = NewPlayerChallenges(Rows().Challenges ? &*Rows().Challenges : nullptr);
  // The first faction event is due at once.
  state.Factions = NewPlayerFactions(Rows().Factions ? &*Rows().Factions : nullptr, kept);
  if (const OfferTypeRow* retention =
          OfferRows() ? OfferRows()->One(offer_types::kRetentionPack1) : nullptr) {
    state.Bank.PurchasedOffers.push_back(PurchasedOfferOf(state.Bank, *retention, kept));
  }
  // A gacha offer bought before, waiting in the bank to be opened.
  if (const OfferTypeRow* gacha =
          OfferRows() ? OfferRows()->One(offer_types::kDistantGacha1) : nullptr) {
    state.Bank.PurchasedOffers.push_back(PurchasedOfferOf(state.Bank, *gacha, kept));
  }
  // A chest given a day before the player began and none since, so that the first closing of
  // the quests window may offer the ultra premium.
  state.SessionChests.LastGivenTime = kept - 2 * 24 * 60 * kMinuteMs;
  state.Skills = NewSkills();
  state.OpenedForms.Forms = std::vector<int32_t>{};
  state.Common.RegistrationTime = kept - 24 * 60 * kMinuteMs;
  state.Common.LastActivityTime = kept;
  state.Common.LastSignInTime = kept;
  state.Common.LastSignInTimePrev = kept - 24 * 60 * kMinuteMs;
  state.Hero = NewHero(accountId);
  if (const auto& quests = Rows().DailyQuests) {
    state.DailyQuests = NewPlayerDailyQuests(*quests, state.Hero.Level);
  }
  state.GameSettings.Text = R"({"c":"en-US","i":1})";
  state.Ban.Text = R"({"s":0})";
  state.Chat = NewPlayerChat();
  state.News = NewPlayerNews();
  state.Map = NewMap(accountId, kept);

  SceneData& scenes = state.Scenes;
  scenes.Sector = HomeSector(accountId, kept, signInTime);
  scenes.StartPlayerPlace = At(10, 10);
  scenes.PveScenes.push_back(ForestLocation(2, kept + 30 * kMinuteMs));
  scenes.PveScenes.push_back(ForestLocation(3, std::nullopt));
  scenes.NextSceneId = 4;
  FillSectorStorages(scenes.Sector);
  state.Inventory.Inventory = NewPlayerContainer();
  state.Transports = NewTransports(accountId, kept, signInTime);
  // One above every container in use: the player's, the transports', the scenes'.
  int32_t nextContainer = std::max(kPlayerContainerId, kTransportsContainerId);
  nextContainer = std::max(nextContainer, scenes.Sector.Inventory.Id);
  for (const Scene& scene : scenes.PveScenes) {
    nextContainer = std::max(nextContainer, scene.Inventory.Id);
  }
  state.Inventories.NextInventoryId = nextContainer + 1;
  scenes.NextGroupId = 1;
  return state;
}

}  // namespace local_server

JSON_RECORD_DEFINE(local_server::PlayerState);
