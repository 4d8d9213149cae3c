/*
 * Turns the compiled-in static data text into typed rows and builds scene objects from them. The
 * text, its hash and the parsed rows are each made on first use and kept in function-local
 * statics, so callers share one copy by reference. Lookups by id go through one linear search and
 * give null for an unknown id. AddObject builds on CreateObject: the latter fills in the parts
 * from the type's row, the former gives ids and storage from the scene's counters. RemoveObject
 * takes both entries out again but does not turn the counters back.
 */
#include "apps/local_server/static_set.h"

#include <span>
#include <string_view>

#include "base/exceptions.h"
#include "json/json_main.h"
#include "json/utils/hash_stream.h"

namespace local_server {

extern const std::string_view kStaticDataText;

namespace {

template <class Row>
const Row* RowById(const std::vector<Row>& rows, int32_t id) {
  // Of rows with equal ids the first wins. The pointer leads into the vector itself, so it holds
  // only while the vector is unchanged.
  for (const Row& row : rows) {
    if (row.Id == id) return &row;
  }
  return nullptr;
}

StaticRows ReadStaticRows() {
  std::optional<StaticRows> rows = json::FromJsonStr<StaticRows>(StaticDataText());
  if (!rows) throw base::InvalidOperationException("The local server's static data set is empty");
  return *std::move(rows);
}

LiveBattleNumbers FullHealth(const BattleRow& row, int64_t now) {
  LiveBattleNumbers numbers;
  numbers.Health = row.MaxHealth;
  numbers.LastPositionChangedAt = now;
  return numbers;
}

}  // namespace

const std::string& StaticDataText() {
  static const std::string text(kStaticDataText);
  return text;
}

const std::string& StaticDataHash() {
  static const std::string hash = [] {
    const std::string& text = StaticDataText();
    const std::vector<uint8_t> digest = json::Digest::Md5()->Final(
        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return "sd-" + json::HashStream::GetHexString(digest).substr(0, 8);
  }();
  return hash;
}

const StaticRows& Rows() {
  // If reading throws, the static stays uninitialised and the next call tries again.
  static const StaticRows rows = ReadStaticRows();
  return rows;
}

const BlueprintRow* CraftingRows::Blueprint(int32_t id) const { return RowById(Blueprints, id); }

const ObjectTypeRow* StaticRows::Object(int32_t typeId) const {
  return RowById(Scene.Objects, typeId);
}

const SceneTypeRow* StaticRows::SceneType(int32_t typeId) const {
  return RowById(Scene.Scenes, typeId);
}

const GroupTypeRow* StaticRows::Group(int32_t groupTypeId) const {
  return RowById(Scene.Groups, groupTypeId);
}

const RecipeRow* StaticRows::Recipe(int32_t recipeId) const {
  return RowById(Crafting.Recipes, recipeId);
}

SceneObject CreateObject(const ObjectTypeRow& row, const Place& place, int64_t now) {
  SceneObject object;
  object.TypeId = row.Id;
  object.At = place;
  object.Graphic = GraphicPart{};
  if (row.Resource) {
    object.Resource = ResourcePart{};
    // A resource without a mining row keeps Mining unset, and a mining hit then does nothing to
    // it.
    if (row.Resource->Mining) {
      object.Resource->Mining = MiningLeft{};
      object.Resource->Mining->ChopsRemains = row.Resource->Mining->TotalChopsCount;
    }
  }
  if (row.Treasure) object.Treasure = TreasurePart{};
  if (row.Mob) {
    MobPart mob;
    // Without a battle row the mob keeps default numbers: Battle is a plain member in a mob but
    // optional in a building.
    if (row.Mob->Battle) mob.Battle = FullHealth(*row.Mob->Battle, now);
    mob.SpawnPlace = place;
    object.Mob = mob;
  }
  if (row.Corpse) object.Corpse = EmptyPart{};
  if (row.Building) {
    const BuildingRow& type = *row.Building;
    BuildingPart building;
    if (type.Battle) building.Battle = FullHealth(*type.Battle, now);
    if (type.Bench) building.Bench = BenchPart{};
    if (type.Facade) building.Facade = FacadePart{};
    if (type.Trap) building.Trap = TrapPart{type.Trap->AttacksCount};
    if (type.Spawner) building.Spawner = SpawnerPart{type.Spawner->ChargesCount};
    if (type.Chest) building.Chest = ChestPart{};
    if (type.IterativeWorkstation) building.IterativeWorkstation = EmptyPart{};
    if (type.Recycler) building.Recycler = RecyclerPart{};
    if (type.Stable) building.Stable = StablePart{};
    object.Building = std::move(building);
  }
  if (row.Trader) object.Trader = TraderPart{};
  if (row.Portal) object.Portal = EmptyPart{};
  return object;
}

SceneObject& AddObject(Scene& scene, const ObjectTypeRow& row, const Place& place, int64_t now) {
  SceneObject object = CreateObject(row, place, now);
  object.Id = scene.NextObjectId++;
  if (row.Storage) {
    ItemStorage storage;
    storage.Id = scene.Inventory.NextStorageId++;
    storage.TypeId = row.Storage->StorageTypeId;
    object.Storage = StoragePart{storage.Id};
    // The id is copied out first, because the order in which a call's arguments are evaluated is
    // not fixed and the storage is moved in the same call.
    const int32_t storageId = storage.Id;
    scene.Inventory.Storages.Add(storageId, std::move(storage));
  }
  const int32_t id = object.Id;
  scene.Objects.Add(id, std::move(object));
  // Looked up again, as the local object has been moved from; the reference leads into the scene's
  // own container.
  return *scene.Find(id);
}

void RemoveObject(Scene& scene, int32_t id) {
  SceneObject* object = scene.Find(id);
  if (!object) return;
  // The storage goes first, while the object that names it still exists.
  if (object->Storage) scene.Inventory.Storages.Remove(object->Storage->StorageId);
  scene.Objects.Remove(id);
}

}  // namespace local_server
