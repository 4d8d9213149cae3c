#include "apps/local_server/player_state.h"

#include <string>
#include <utility>

#include "apps/local_server/static_set.h"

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
  kStableType = 50025,
  kCampfireType = 50027,
  kSmallChestLootboxType = 100006,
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
  sector.Add(kDeerType, At(34, 30)).State.Next = NextNothingAt(signIn + 10 * kMinuteMs);

  sector.Add(kSmallChestLootboxType, At(12, 16));
  sector.Add(kBedType, At(24, 14));
  UpgradeRun campfireUpgrade;
  campfireUpgrade.Start = signIn - 30 * kMinuteMs;
  campfireUpgrade.Finish = signIn + 30 * kMinuteMs;
  sector.Add(kCampfireType, At(18, 16)).Saleable = SaleablePart{campfireUpgrade};
  sector.Add(kWolfTrapType, At(26, 30));

  SceneObject& wagon = sector.Add(kPeddlersWagonType, At(38, 20));
  ProductPack pack;
  pack.TypeId = 3;
  pack.Count = 5;
  pack.RemainingSize = 3;
  wagon.Trader->Packs.Add(0, pack);

  sector.Add(kStableType, At(38, 30)).Building->Stable->TransportId = kHorseTransportId;
  sector.Add(kSmeltingKilnType, At(14, 30));
  sector.AddStorage(storage_types::kFurniture);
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

}  // namespace

Scene* PlayerState::CurrentScene(int64_t accountId) {
  if (!Map.InScene || !(Map.InScene->SceneOwner == OwnerOf(accountId))) return nullptr;
  return Scenes.FindScene(Map.InScene->SceneId);
}

PlayerState NewPlayerState(int64_t accountId, int64_t signInTime) {
  const int64_t kept = signInTime - kFirstSignInGapMs;
  const std::string t = std::to_string(kept);
  const std::string dayEarlier = std::to_string(kept - 24 * 60 * kMinuteMs);
  PlayerState state;
  state.Revision = 1;
  state.NormalizationTime = kept;
  state.Common.Text = R"({"r":)" + dayEarlier + R"(,"e":)" + t + R"(,"v":)" + t + R"(,"v2":)" +
                      dayEarlier + R"(,"ci":{}})";
  state.Hero.Text = R"({"xp":0,"lv":1,"b":{"hp":100,"id":0},"th":50,"sa":50,"dy":0})";
  state.GameSettings.Text = R"({"c":"en-US","i":1})";
  state.Ban.Text = R"({"s":0})";
  state.Map.Energy = 50;
  state.Map.InScene = InSceneState{PlayerState::OwnerOf(accountId), 1, kept};

  SceneData& scenes = state.Scenes;
  scenes.Sector = HomeSector(accountId, kept, signInTime);
  scenes.StartPlayerPlace = At(10, 10);
  scenes.PveScenes.push_back(ForestLocation(2, kept + 30 * kMinuteMs));
  scenes.PveScenes.push_back(ForestLocation(3, std::nullopt));
  scenes.NextSceneId = 4;
  scenes.NextGroupId = 1;
  return state;
}

}  // namespace local_server
