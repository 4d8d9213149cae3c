/*
 * Defines the plain data kept for a player's scenes and ties the fields to short JSON keys.
 * SceneData is the root and owns the scenes and PvE groups; a Scene owns its objects by id and the
 * Inventory that their storage ids point into. What an object is shows in which optional parts it
 * has, and what it is doing shows in its StatePart. New ids come from the counters stored beside
 * the data, which must be advanced whenever one is taken.
 */
#pragma once

// The local server's own records of the player's scenes, with the wire keys of the game's
// scene section: the states of scene objects, their info parts, the objects, the scenes and
// their groups. Times are milliseconds since the Unix epoch.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/inventory_records.h"
#include "apps/local_server/raw_json.h"
#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

// Carries no data: as an optional field, its presence is the whole information.
struct EmptyPart {
  JSON_RECORD(EmptyPart);
};

struct AttackHitPart {
  int32_t TargetId = 0;
  // A length in seconds taken from the attacker's end period, not a point in time.
  double AttackEndSeconds = 0;
  double Damage = 0;
  bool Missed = false;
  bool Critical = false;
  // Filled from the weapon slot when the attacker is a player; unset for an empty slot or another
  // attacker.
  std::optional<int32_t> WeaponTypeId;
  JSON_RECORD(AttackHitPart, JF(TargetId, "t"), JF(AttackEndSeconds, "x"), JF(Damage, "d"),
              JF(Missed, "m"), JF(Critical, "c"), JF(WeaponTypeId, "w"));
};

// Repeats the damage and flags of the hit it follows, since the hit state is gone once this one is
// current.
struct AttackEndPart {
  double Damage = 0;
  bool Missed = false;
  bool Critical = false;
  JSON_RECORD(AttackEndPart, JF(Damage, "d"), JF(Missed, "m"), JF(Critical, "c"));
};

struct TargetPart {
  int32_t TargetId = 0;
  JSON_RECORD(TargetPart, JF(TargetId, "t"));
};

struct DyingPart {
  std::optional<int32_t> KillerTypeId;
  // "i" and "l" were members once: skipped when read, never written.
  JSON_REMOVED("i", "l");
  JSON_RECORD(DyingPart, JF(KillerTypeId, "k"));
};

struct OpeningPart {
  // The scene object id of the treasure being opened, not its type id.
  int32_t ChestId = 0;
  JSON_RECORD(OpeningPart, JF(ChestId, "c"));
};

struct UsingPart {
  // The scene object id of the thing in use, such as the bed.
  int32_t SceneObjectId = 0;
  JSON_RECORD(UsingPart, JF(SceneObjectId, "i"));
};

struct MiningPart {
  int32_t TargetId = 0;
  int32_t InstrumentStorageId = 0;
  int32_t InstrumentId = 0;
  int32_t Power = 0;
  JSON_RECORD(MiningPart, JF(TargetId, "t"), JF(InstrumentStorageId, "s"), JF(InstrumentId, "i"),
              JF(Power, "e"));
};

struct MountPart {
  int32_t TransportId = 0;
  JSON_RECORD(MountPart, JF(TransportId, "t"));
};

// One state: exactly one part is set.
struct ObjectState {
  std::optional<EmptyPart> Nothing;
  std::optional<AttackHitPart> AttackHit;
  std::optional<AttackEndPart> AttackEnd;
  // Collect and Mined share TargetPart, so the wire key alone ("c" or "e") tells them apart.
  std::optional<TargetPart> Collect;
  std::optional<DyingPart> Dying;
  std::optional<OpeningPart> Opening;
  std::optional<UsingPart> Using;
  std::optional<MiningPart> Mining;
  std::optional<TargetPart> Mined;
  std::optional<MountPart> Mount;
  std::optional<EmptyPart> Dismount;

  static ObjectState MakeNothing();
  bool IsNothing() const { return Nothing.has_value(); }

  JSON_RECORD(ObjectState, JF(Nothing, "n"), JF(AttackHit, "h"), JF(AttackEnd, "x"),
              JF(Collect, "c"), JF(Dying, "d"), JF(Opening, "o"), JF(Using, "u"), JF(Mining, "m"),
              JF(Mined, "e"), JF(Mount, "t"), JF(Dismount, "i"));
};

// The state due to replace the current one at FromTime.
struct NextObjectState {
  ObjectState State;
  int64_t FromTime = 0;
  JSON_RECORD(NextObjectState, JF(State, "i"), JF(FromTime, "t"));
};

// What an object does now and what it turns into later. A player who starts a 3-second opening at
// 1000 has Opening as Current and Nothing as Next from 4000.
struct StatePart {
  // Starts as Nothing and not as an empty ObjectState, so that assigning StatePart{} is enough to
  // make an object idle.
  ObjectState Current = ObjectState::MakeNothing();
  std::optional<NextObjectState> Next;
  // Idle: nothing now and nothing scheduled.
  bool IsIdle() const { return Current.IsNothing() && !Next; }
  JSON_RECORD(StatePart, JF(Current, "i"), JF(Next, "n"));
};

struct Position {
  double X = 0;
  double Y = 0;
  JSON_RECORD(Position, JF(X, "x"), JF(Y, "y"));
};

struct Place {
  // Scene objects hold their Place in a field that is also called At, so a coordinate reads as
  // object.At.At.X.
  Position At;
  double Angle = 0;
  JSON_RECORD(Place, JF(At, "p"), JF(Angle, "a"));
};

struct GraphicPart {
  double ScaleMultiplier = 0;
  JSON_RECORD(GraphicPart, JF(ScaleMultiplier, "v"));
};

struct StoragePart {
  // Key into the Inventory of the scene the object is in; the items are not part of the object.
  int32_t StorageId = 0;
  JSON_RECORD(StoragePart, JF(StorageId, "i"));
};

struct UpgradeRun {
  int64_t Start = 0;
  // An absolute time, worked out from Start and the upgrade's duration when the upgrade begins.
  int64_t Finish = 0;
  std::vector<int32_t> AdditionalRecyclerOffers;
  JSON_RECORD(UpgradeRun, JF(Start, "s"), JF(Finish, "f"), JF(AdditionalRecyclerOffers, "r"));
};

struct SaleablePart {
  std::optional<UpgradeRun> Upgrade;
  JSON_RECORD(SaleablePart, JF(Upgrade, "u"));
};

struct MiningLeft {
  int32_t ChopsRemains = 0;
  base::Dictionary<int32_t, int32_t> ChopsCountByTool;
  JSON_RECORD(MiningLeft, JF(ChopsRemains, "c"), JF(ChopsCountByTool, "t"));
};

struct ResourcePart {
  std::optional<MiningLeft> Mining;
  JSON_RECORD(ResourcePart, JF(Mining, "m"));
};

struct TreasurePart {
  bool IsLootGenerated = false;
  // Once set, another opening is refused. It stays false when a timed opening merely starts.
  bool IsOpened = false;
  JSON_RECORD(TreasurePart, JF(IsLootGenerated, "b"), JF(IsOpened, "o"));
};

struct LiveBattleNumbers {
  double Health = 0;
  bool IsDead = false;
  // Stamped when the rules move the object through SetPlace; unset means no such move is recorded.
  std::optional<int64_t> LastPositionChangedAt;
  JSON_RECORD(LiveBattleNumbers, JF(Health, "hp"), JF(IsDead, "id"),
              JF(LastPositionChangedAt, "lp"));
};

// A loot the server rolled, as counts by item type: the wire form of a generated loot without
// item modifications.
struct RolledLoot {
  base::Dictionary<int32_t, int32_t> Items;
  JSON_RECORD(RolledLoot, JF(Items, "i"));
};

struct MobPart {
  LiveBattleNumbers Battle;
  // The mob is put back here when the player leaves the scene through a portal.
  Place SpawnPlace;
  std::optional<RolledLoot> Loot;  // what the mob leaves in its corpse
  JSON_RECORD(MobPart, JF(Battle, "b"), JF(SpawnPlace, "s"), JF(Loot, "l"));
};

// Marks the object as a player's body. Scene::PlayerOf returns the first match on UserId, so a
// scene should hold one body per user.
struct PlayerPart {
  int64_t UserId = 0;
  JSON_RECORD(PlayerPart, JF(UserId, "i"));
};

struct FacadePart {
  int32_t Level = 1;
  JSON_RECORD(FacadePart, JF(Level, "l"));
};

struct BenchPart {
  // While an order is set, the bench's recipe cannot be switched.
  std::optional<int32_t> OrderId;
  std::optional<int32_t> RecipeId;
  JSON_RECORD(BenchPart, JF(OrderId, "o"), JF(RecipeId, "r"));
};

struct TrapPart {
  int32_t AttacksLeft = 0;
  JSON_RECORD(TrapPart, JF(AttacksLeft, "a"));
};

struct ChestPart {
  // The rules limit its length in UTF-16 units, not in the bytes of this string.
  std::string Name;
  JSON_RECORD(ChestPart, JF(Name, "n"));
};

struct RecyclingRun {
  int32_t TypeId = 0;
  int32_t SoftCurrency = 0;
  int64_t From = 0;
  int64_t Until = 0;
  int32_t Completed = 0;
  JSON_RECORD(RecyclingRun, JF(TypeId, "i"), JF(SoftCurrency, "t"), JF(From, "f"), JF(Until, "u"),
              JF(Completed, "c"));
};

struct RecyclerPart {
  int32_t SoftCurrency = 0;
  std::optional<RecyclingRun> Progress;
  // The optional keeps a missing list of offers apart from an empty one.
  std::optional<std::vector<int32_t>> Offers;
  JSON_RECORD(RecyclerPart, JF(SoftCurrency, "r"), JF(Progress, "p"), JF(Offers, "i"));
};

struct StablePart {
  int32_t TransportId = 0;
  JSON_RECORD(StablePart, JF(TransportId, "i"));
};

struct SpawnerPart {
  int32_t ChargesLeft = 0;
  JSON_RECORD(SpawnerPart, JF(ChargesLeft, "s"));
};

// Unlike in ObjectState, the parts are not alternatives: the rules test the one they need and
// ignore the rest.
struct BuildingPart {
  std::optional<LiveBattleNumbers> Battle;
  std::optional<FacadePart> Facade;
  std::optional<BenchPart> Bench;
  std::optional<TrapPart> Trap;
  std::optional<ChestPart> Chest;
  std::optional<EmptyPart> IterativeWorkstation;
  std::optional<RecyclerPart> Recycler;
  std::optional<StablePart> Stable;
  std::optional<SpawnerPart> Spawner;
  JSON_RECORD(BuildingPart, JF(Battle, "p"), JF(Facade, "f"), JF(Bench, "b"), JF(Trap, "d"),
              JF(Chest, "c"), JF(IterativeWorkstation, "i"), JF(Recycler, "n"), JF(Stable, "s"),
              JF(Spawner, "w"));
};

struct ProductPack {
  int32_t TypeId = 0;
  int32_t Count = 0;
  int32_t RemainingSize = 0;
  std::optional<int64_t> ExpirationTime;
  JSON_RECORD(ProductPack, JF(TypeId, "i"), JF(Count, "c"), JF(RemainingSize, "s"),
              JF(ExpirationTime, "e"));
};

struct ProductMock {
  int32_t TypeId = 0;
  int32_t Count = 0;
  JSON_RECORD(ProductMock, JF(TypeId, "i"), JF(Count, "c"));
};

struct TraderPart {
  bool WereProductsSeen = false;
  // Keyed by position. Positions below the type row's MaxPacks are for sale; the later ones can be
  // covered by a mock.
  base::Dictionary<int32_t, ProductPack> Packs;
  base::Dictionary<int32_t, ProductMock> Mocks;
  JSON_RECORD(TraderPart, JF(WereProductsSeen, "s"), JF(Packs, "p"), JF(Mocks, "m"));
};

struct SceneObject {
  // Must equal the object's key in Scene::Objects, so both change together when an object enters
  // another scene.
  int32_t Id = 0;
  int32_t TypeId = 0;
  Place At;
  std::optional<GraphicPart> Graphic;
  std::optional<StoragePart> Storage;
  StatePart State;
  std::optional<SaleablePart> Saleable;
  std::optional<ResourcePart> Resource;
  std::optional<TreasurePart> Treasure;
  std::optional<MobPart> Mob;
  std::optional<EmptyPart> Corpse;
  std::optional<PlayerPart> Player;
  std::optional<BuildingPart> Building;
  std::optional<TraderPart> Trader;
  std::optional<EmptyPart> Portal;
  JSON_RECORD(SceneObject, JF(Id, "i"), JF(TypeId, "t"), JF(At, "p"), JF(Graphic, "g"),
              JF(Storage, "st"), JF(State, "si"), JF(Saleable, "sa"), JF(Resource, "r"),
              JF(Treasure, "tr"), JF(Mob, "m"), JF(Corpse, "c"), JF(Player, "x"), JF(Building, "b"),
              JF(Trader, "d"), JF(Portal, "o"));
};

struct SceneTemplateRef {
  std::string FileId;
  std::string MapId;
  JSON_RECORD(SceneTemplateRef, JF(FileId, "i"), JF(MapId, "m"));
};

struct Scene {
  int32_t Id = 0;
  int32_t TypeId = 0;
  SceneTemplateRef Template;
  int32_t SizeX = 0;
  int32_t SizeY = 0;
  int32_t ExitOffset = 0;
  // The next free object id in this scene. Ids are unique within one scene only, so an object id
  // means nothing without its scene.
  int32_t NextObjectId = 1;
  base::Dictionary<int32_t, SceneObject> Objects;
  ItemContainer Inventory;
  std::optional<int64_t> ActiveUntil;
  // Set when the scene joins a ScenesGroup; for an entrance scene that already exists, this
  // happens on the first use of its portal.
  std::optional<int32_t> GroupId;

  // The pointer leads into Objects, so do not keep it across adding or removing objects.
  SceneObject* Find(int32_t id);
  const SceneObject* Find(int32_t id) const;
  // The object of the player `userId`; none when it is not in the scene.
  SceneObject* PlayerOf(int64_t userId);
  // Only declared here, unlike the smaller records: the reads are defined in scene_records.cc and
  // the writes in scene_records_write.cc.
  JSON_RECORD_DECL(Scene, JF(Id, "i"), JF(TypeId, "t"), JF(Template, "tm"), JF(SizeX, "sx"),
                   JF(SizeY, "sy"), JF(ExitOffset, "sc"), JF(NextObjectId, "n"), JF(Objects, "so"),
                   JF(Inventory, "ic"), JF(ActiveUntil, "u"), JF(GroupId, "h"));
};

struct OwnerId {
  int64_t Id = 0;
  int32_t Type = 0;
  // Compares both fields, so equal ids of different owner types are different owners.
  friend bool operator==(const OwnerId&, const OwnerId&) = default;
  JSON_RECORD(OwnerId, JF(Id, "i"), JF(Type, "t"));
};

struct ScenesGroup {
  int32_t Id = 0;
  int32_t TypeId = 0;
  // A scene id, not a node id: the scene that stands at the group's entrance node.
  int32_t EntranceId = 0;
  std::optional<int64_t> ActiveUntil;
  base::Dictionary<int32_t, int32_t> Scenes;  // node id to scene id
  JSON_RECORD(ScenesGroup, JF(Id, "i"), JF(TypeId, "t"), JF(EntranceId, "e"), JF(ActiveUntil, "a"),
              JF(Scenes, "r"));
};

// The scene id is needed beside the object id because object ids repeat from scene to scene.
struct CorpseLocation {
  OwnerId SceneOwner;
  int32_t SceneId = 0;
  int32_t SceneObjectId = 0;
  JSON_RECORD(CorpseLocation, JF(SceneOwner, "o"), JF(SceneId, "i"), JF(SceneObjectId, "s"));
};

struct SceneData {
  int32_t NextSceneId = 1;
  int32_t NextGroupId = 1;
  std::optional<Place> StartPlayerPlace;
  // Present for any player, unlike the optional scenes. Commands bound to the sector compare the
  // current scene's id with this one's.
  Scene Sector;
  std::optional<Scene> Wizard;
  std::optional<Scene> Pvp;
  std::vector<Scene> PveScenes;
  std::vector<ScenesGroup> PveGroups;
  std::optional<CorpseLocation> Corpse;
  // Unset means no use is recorded, and then the bed has no refresh wait.
  std::optional<int64_t> BedLastUseTime;

  // The player's scene of `id` (the sector, a PvE scene or the PvP scene); none when it has no
  // such scene.
  Scene* FindScene(int32_t id);
  const Scene* FindScene(int32_t id) const;
  JSON_RECORD_DECL(SceneData, JF(NextSceneId, "i"), JF(NextGroupId, "s"), JF(StartPlayerPlace, "p"),
                   JF(Sector, "so"), JF(Wizard, "ws"), JF(Pvp, "pv"), JF(PveScenes, "sp"),
                   JF(PveGroups, "sc"), JF(Corpse, "cl"), JF(BedLastUseTime, "bu"));
};

}  // namespace local_server
