/*
 * Carries out scene commands and the scene side of preliminary actions by changing a PlayerState
 * in place. ApplySceneCommand picks a handler by method name; the handler reads its input, finds
 * the current scene and the objects, checks its rules and then changes the records and answers
 * with JSON text. A broken rule throws RuleFault, and since nothing here restores a half-changed
 * state, the command handlers make their own checks before their changes.
 * ApplyScenePreliminaryAction works from the time stored in the action and tells the caller
 * whether the action was a scene matter.
 */
#include "apps/local_server/scene_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/event_tracking.h"
#include "apps/local_server/hero_rules.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/loot_rules.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/recycling_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "base/utf16.h"
#include "json/json_main.h"

namespace local_server {

namespace {

// Codes of the game's faults.
constexpr int32_t kUnknownCode = 0;
constexpr int32_t kObjectNotFound = 1;
constexpr int32_t kObjectTypeMismatch = 2;
constexpr int32_t kObjectInvalidState = 3;
constexpr int32_t kInvalidItemForBench = 102;
constexpr int32_t kNotEnoughIngredients = 104;
constexpr int32_t kBenchContainsItems = 111;
constexpr int32_t kBedNotRefreshed = 8;
constexpr int32_t kHeroNeedsNoBed = 169;
// Two codes stand for a missing object: RequiredObject throws this one, while MoveFurnitureCommand
// and UpgradeObjectCommand throw kObjectNotFound.
constexpr int32_t kCannotFindSceneObject = 171;

// A tick is 100 nanoseconds. Some durations in the rows are in ticks while the records keep
// milliseconds, so 3 seconds are 30,000,000 ticks there and 3000 here.
constexpr int64_t kTicksPerMs = 10000;

struct NameChestInput {
  int32_t ChestId = 0;
  // Optional so that a missing name can be refused with the same fault as one of the wrong length.
  std::optional<std::string> Name;
  JSON_RECORD(NameChestInput, JF(ChestId, "i"), JF(Name, "n"));
};

struct OpenTreasureInput {
  // When sent, it updates the player's recorded place as part of the command; when absent, the
  // place stays as it is.
  std::optional<Place> PlayerPlace;
  int32_t SceneObjectId = 0;
  JSON_RECORD(OpenTreasureInput, JF(PlayerPlace, "p"), JF(SceneObjectId, "c"));
};

struct SeeProductsInput {
  int32_t TraderId = 0;
  std::optional<Place> PlayerPlace;
  JSON_RECORD(SeeProductsInput, JF(TraderId, "o"), JF(PlayerPlace, "p"));
};

struct UseBedInput {
  int32_t BedId = 0;
  std::optional<Place> PlayerPlace;
  JSON_RECORD(UseBedInput, JF(BedId, "i"), JF(PlayerPlace, "p"));
};

struct BuildFacadePartInput {
  int32_t TypeId = 0;
  Place At;
  JSON_RECORD(BuildFacadePartInput, JF(TypeId, "b"), JF(At, "p"));
};

struct MoveFurnitureInput {
  int32_t Id = 0;
  Place At;
  JSON_RECORD(MoveFurnitureInput, JF(Id, "i"), JF(At, "p"));
};

struct ObjectIdInput {
  int32_t Id = 0;
  JSON_RECORD(ObjectIdInput, JF(Id, "i"));
};

struct UpgradeObjectInput {
  int32_t ObjectId = 0;
  JSON_RECORD(UpgradeObjectInput, JF(ObjectId, "t"));
};

struct SelectRecipeInput {
  int32_t BenchId = 0;
  int32_t RecipeId = 0;
  JSON_RECORD(SelectRecipeInput, JF(BenchId, "i"), JF(RecipeId, "r"));
};

struct AddObjectInput {
  int32_t TypeId = 0;
  int32_t X = 0;
  int32_t Y = 0;
  JSON_RECORD(AddObjectInput, JF(TypeId, "s"), JF(X, "x"), JF(Y, "y"));
};

struct UsePortalInput {
  int32_t ObjectId = 0;
  std::optional<Place> PlayerPlace;
  JSON_RECORD(UsePortalInput, JF(ObjectId, "s"), JF(PlayerPlace, "p"));
};

struct SwitchSceneInput {
  int32_t TypeId = 0;
  std::optional<std::string> MapId;
  JSON_RECORD(SwitchSceneInput, JF(TypeId, "s"), JF(MapId, "m"));
};

// The scene parts of a preliminary action record.
struct AttackActionPart {
  int32_t OwnerId = 0;
  std::optional<Place> OwnerPlace;
  int32_t TargetId = 0;
  std::optional<Place> TargetPlace;
  std::optional<double> Damage;
  std::optional<bool> Missed;
  std::optional<bool> Critical;
  JSON_RECORD(AttackActionPart, JF(OwnerId, "o"), JF(OwnerPlace, "op"), JF(TargetId, "t"),
              JF(TargetPlace, "tp"), JF(Damage, "d"), JF(Missed, "m"), JF(Critical, "c"));
};

struct BattleStateActionPart {
  int32_t MobId = 0;
  bool IsEnter = false;
  JSON_RECORD(BattleStateActionPart, JF(MobId, "o"), JF(IsEnter, "s"));
};

struct PositionActionPart {
  int32_t ObjectId = 0;
  std::optional<Place> ObjectPlace;
  JSON_RECORD(PositionActionPart, JF(ObjectId, "i"), JF(ObjectPlace, "p"));
};

struct AutoBattleActionPart {
  bool Enabled = false;
  JSON_RECORD(AutoBattleActionPart, JF(Enabled, "b"));
};

// One action whose kind is given by the part that is present. ApplyScenePreliminaryAction tests
// the parts in a fixed order and handles the first one it finds, so a record should carry a single
// part.
struct PreliminaryActionRecord {
  int64_t Time = 0;
  std::optional<AttackActionPart> Attack;
  std::optional<BattleStateActionPart> BattleState;
  // Kept as raw text because it is not interpreted here; a record with this part alone is reported
  // as not handled.
  std::optional<RawJson> MineResource;
  std::optional<PositionActionPart> Position;
  std::optional<EmptyPart> ResetState;
  std::optional<EmptyPart> Sneak;
  std::optional<AutoBattleActionPart> AutoBattleState;
  JSON_RECORD(PreliminaryActionRecord, JF(Time, "t"), JF(Attack, "z"), JF(BattleState, "b"),
              JF(MineResource, "m"), JF(Position, "p"), JF(ResetState, "o"), JF(Sneak, "s"),
              JF(AutoBattleState, "ab"));
};

// Type names as the game's messages print them; a type without a name prints as its number.
std::string TypeName(int32_t typeId) {
  struct Named {
    int32_t id;
    const char* name;
  };
  // These names serve message text, so a type that is missing here still works in the rules.
  static constexpr Named kNames[] = {
      {1, "Player"},
      {2, "Hog"},
      {3, "Deer"},
      {25001, "PlayerCorpse"},
      {25002, "HogCorpse"},
      {25003, "DeerCorpse"},
      {50001, "CarpentersBench"},
      {50003, "SmeltingKiln"},
      {50012, "RunesmithsTablePhase1"},
      {50013, "RunesmithsTablePhase2"},
      {50025, "Stable"},
      {50027, "Campfire"},
      {50031, "Campfire2"},
      {100006, "SmallChestLootbox"},
      {100008, "StrongboxLootbox"},
      {150007, "Bed"},
      {200002, "WoodenFloor"},
      {200006, "WoodenWalls"},
      {200007, "StoneWalls"},
      {200021, "PeddlersWagonPh1"},
      {250001, "PineTreeSmall"},
      {250003, "Rush"},
      {250005, "StoneDepositSmall"},
      {300001, "WolfTrap"},
      {400003, "SmallChest"},
      {400006, "SmallChest2"},
      {500002, "DungeonEntrance"},
      {500005, "DungeonExit"},
  };
  for (const Named& named : kNames) {
    if (named.id == typeId) return named.name;
  }
  return std::to_string(typeId);
}

// Besides messages, the name goes into Template.FileId of a newly made scene, so changing a string
// here changes stored and sent data and not just wording.
std::string SceneTypeName(int32_t typeId) {
  switch (typeId) {
    case 1:
      return "PineForestF1";
    case 500:
      return "DungeonD1";
    case 501:
      return "DungeonD2";
    case 700:
      return "Homebase";
    default:
      return std::to_string(typeId);
  }
}

// Gives handlers a reference instead of a pointer to test. It leads into the player's state and
// can dangle once PveScenes grows, so code that adds a scene must be done with it by then.
Scene& CurrentRequired(PlayerState& state, int64_t accountId) {
  Scene* scene = state.CurrentScene(accountId);
  if (!scene) throw RuleFault(kUnknownCode, "Current scene was not found.");
  return *scene;
}

SceneObject& RequiredObject(Scene& scene, int32_t id) {
  SceneObject* object = scene.Find(id);
  if (!object) {
    throw RuleFault(kCannotFindSceneObject,
                    "Object with '" + std::to_string(id) + "' was not found.");
  }
  return *object;
}

SceneObject& RequiredPlayer(Scene& scene, int64_t accountId) {
  SceneObject* player = scene.PlayerOf(accountId);
  if (!player) {
    throw RuleFault(kUnknownCode,
                    "Player with id '" + std::to_string(accountId) + "' was not found.");
  }
  return *player;
}

// The same two conditions as StatePart::IsIdle, tested apart so that the message tells whether the
// current or the scheduled state stood in the way.
void EnsureIdle(const SceneObject& object) {
  if (!object.State.Current.IsNothing()) {
    throw RuleFault(kObjectInvalidState, "Invalid object state: must be nothing.");
  }
  if (object.State.Next) {
    throw RuleFault(kObjectInvalidState, "Invalid object state: must be without next.");
  }
}

// Compares scene ids and not types: the sector is the one scene held in state.Scenes.Sector, and
// another scene of the same type would be refused.
void EnsureIsSector(const PlayerState& state, const Scene& scene) {
  if (scene.Id != state.Scenes.Sector.Id) {
    throw RuleFault(kObjectInvalidState,
                    "Scene " + SceneTypeName(scene.TypeId) + " is not a sector.");
  }
}

// For handlers that cannot go on without the type's row. Handlers with their own wording for an
// unknown type ask Rows().Object directly and test for null.
const ObjectTypeRow& RowOf(const SceneObject& object) {
  const ObjectTypeRow* row = Rows().Object(object.TypeId);
  if (!row) {
    throw RuleFault(kUnknownCode, "Did not find object '" + TypeName(object.TypeId) + "'.");
  }
  return *row;
}

// The caller makes the test and passes its result as `holds`; this only turns a failed one into
// the common type fault.
void EnsureType(const SceneObject& object, bool holds) {
  if (!holds) {
    throw RuleFault(kObjectTypeMismatch, "Invalid object type: '" + TypeName(object.TypeId) + "'.");
  }
}

// The place an object moves to at `now`, its position time stamped.
void SetPlace(SceneObject& object, const Place& place, int64_t now) {
  object.At = place;
  if (object.Mob) object.Mob->Battle.LastPositionChangedAt = now;
  if (object.Building && object.Building->Battle)
    object.Building->Battle->LastPositionChangedAt = now;
}

// Puts the object into `current` at once and schedules Nothing for `nextAt`, in milliseconds. It
// overwrites whatever state was there, so callers run EnsureIdle first.
void StartState(SceneObject& object, ObjectState current, int64_t nextAt) {
  object.State.Current = current;
  NextObjectState next;
  next.State = ObjectState::MakeNothing();
  next.FromTime = nextAt;
  object.State.Next = next;
}

std::string TimeJson(int64_t time) { return R"({"f":)" + std::to_string(time) + "}"; }

CommandAnswer NameChestCommand(PlayerState& state, int64_t accountId, const RawJson& raw) {
  const NameChestInput input = ReadRuleInput<NameChestInput>(raw);
  const SceneSectionRows& rows = Rows().Scene;
  // A missing name gets -1 only to have a value; the test below refuses it by itself. The length
  // counts UTF-16 units, so a character outside the basic plane counts as 2.
  const int64_t length = input.Name ? static_cast<int64_t>(base::Utf16Length(*input.Name)) : -1;
  if (!input.Name || length < rows.MinChestNameLength || length > rows.MaxChestNameLength) {
    throw RuleFault(kUnknownCode, "Invalid chest name.");
  }
  SceneObject& chest = RequiredObject(CurrentRequired(state, accountId), input.ChestId);
  EnsureType(chest, chest.Building && chest.Building->Chest);
  chest.Building->Chest->Name = *input.Name;
  return {};
}

CommandAnswer OpenTreasureCommand(PlayerState& state, int64_t accountId, const RawJson& raw,
                                  int64_t now) {
  const OpenTreasureInput input = ReadRuleInput<OpenTreasureInput>(raw);
  Scene& scene = CurrentRequired(state, accountId);
  SceneObject& treasure = RequiredObject(scene, input.SceneObjectId);
  const std::string name = TypeName(treasure.TypeId);
  if (!treasure.Treasure)
    throw RuleFault(kUnknownCode, "Cannot open: '" + name + "' is not a treasure.");
  if (treasure.Treasure->IsOpened) {
    throw RuleFault(kUnknownCode, "Cannot open: '" + name + "' has already been opened.");
  }
  SceneObject& player = RequiredPlayer(scene, accountId);
  // Tested before the way of opening is chosen, so a busy player is refused even for the keyed
  // opening, which leaves the player's state alone.
  EnsureIdle(player);
  const ObjectTypeRow& row = RowOf(treasure);
  // With the opening fix a treasure whose type lists its keys opens at once: the keys leave its
  // keyhole slots and the player stays as it is. Otherwise the player opens it for its time.
  std::optional<int64_t> until;
  // The presence of the key list decides, not its length: an empty list also opens the treasure at
  // once and takes nothing.
  if (kTreasureOpeningFixEnabled && row.Treasure && row.Treasure->RequiredKeys) {
    ItemStorage* storage =
        treasure.Storage ? scene.Inventory.Find(treasure.Storage->StorageId) : nullptr;
    // Every key it lists lies in its keyholes, or it stays locked.
    for (const RequiredKeyRow& key : *row.Treasure->RequiredKeys) {
      // This pass only counts and the next one withdraws, so a missing key does not cost the
      // player the others. With one of key A and two of key B required and one of each in the
      // keyholes, B fails as 1 < 2 and A stays where it is. A count of 0 is met even without a
      // storage.
      if (key.Count > 0 &&
          (!storage || UnitsIn({storage}, slot_types::kKeyhole, key.TypeId) < key.Count)) {
        throw RuleFault(kUnknownCode, "Cannot open: '" + name + "' is locked.");
      }
    }
    if (storage) {
      for (const RequiredKeyRow& key : *row.Treasure->RequiredKeys) {
        WithdrawUnits({storage}, slot_types::kKeyhole, key.TypeId, key.Count);
      }
    }
    treasure.Treasure->IsOpened = true;
  } else {
    ObjectState opening;
    opening.Opening = OpeningPart{treasure.Id};
    // A treasure type without a treasure row takes 0 seconds, but the player still passes through
    // the Opening state. IsOpened is not set on this path.
    until = TimeAfter(now, row.Treasure ? row.Treasure->OpeningTimeSeconds : 0);
    StartState(player, opening, *until);
  }
  if (input.PlayerPlace) SetPlace(player, *input.PlayerPlace, now);
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Looted, treasure.TypeId));
  std::string output = "{";
  if (until) output += R"("f":)" + std::to_string(*until);
  // `until` also decides the comma: a timed opening with loot gives "f" and then "l", an instant
  // one gives "l" alone, and an instant one without loot gives an empty object.
  if (const std::optional<std::string> loot = RollTreasureLoot(scene, treasure)) {
    output += std::string(until ? "," : "") + R"("l":)" + *loot;
  }
  return {output + "}"};
}

CommandAnswer SeeProductsCommand(PlayerState& state, int64_t accountId, const RawJson& raw,
                                 int64_t now) {
  const SeeProductsInput input = ReadRuleInput<SeeProductsInput>(raw);
  Scene& scene = CurrentRequired(state, accountId);
  SceneObject& trader = RequiredObject(scene, input.TraderId);
  const ObjectTypeRow& row = RowOf(trader);
  // Both sides are needed: the type row supplies the mocks and the limits, the object's own record
  // the packs and the seen flag.
  EnsureType(trader, row.Trader.has_value() && trader.Trader.has_value());
  if (trader.Trader->WereProductsSeen) {
    throw RuleFault(kObjectInvalidState, "Products have already been seen.");
  }
  if (input.PlayerPlace) {
    // Here a player without a body in the scene is no fault: the sent place is dropped and the
    // products are still shown.
    if (SceneObject* player = scene.PlayerOf(accountId)) SetPlace(*player, *input.PlayerPlace, now);
  }
  trader.Trader->WereProductsSeen = true;
  // The positions for sale keep their packs; the mocks, in their row's order, stand in the
  // positions after them that hold a pack.
  trader.Trader->Mocks.Clear();
  auto mock = row.Trader->Mocks.begin();
  int32_t placed = 0;
  // Only the position of a pack matters here, not its content. With MaxPacks 3, MaxMocks 2, packs
  // at positions 0 to 5 and three mocks in the row, positions 3 and 4 get the first two mocks and
  // the loop stops.
  for (const auto& [position, pack] : trader.Trader->Packs) {
    (void)pack;
    if (mock == row.Trader->Mocks.end() || placed >= row.Trader->MaxMocks) break;
    if (position < row.Trader->MaxPacks) continue;
    trader.Trader->Mocks.Add(position, ProductMock{mock->TypeId, mock->Count});
    ++mock;
    ++placed;
  }
  return {R"({"o":)" + json::ToJsonStr(trader.Trader->Mocks) + "}"};
}

CommandAnswer UseBedCommand(PlayerState& state, int64_t accountId, const RawJson& raw,
                            int64_t now) {
  const UseBedInput input = ReadRuleInput<UseBedInput>(raw);
  Scene& scene = CurrentRequired(state, accountId);
  EnsureIsSector(state, scene);
  SceneObject& bed = RequiredObject(scene, input.BedId);
  if (bed.TypeId != kBedObjectType) {
    throw RuleFault(kObjectInvalidState, "Specified scene object type is " + TypeName(bed.TypeId) +
                                             " but expected " + TypeName(kBedObjectType) + ".");
  }
  SceneObject& player = RequiredPlayer(scene, accountId);
  EnsureIdle(player);
  const SceneSectionRows& rows = Rows().Scene;
  if (state.Scenes.BedLastUseTime) {
    // Turned into ticks to match BedRefreshTicks. With a refresh of one hour (36,000,000,000
    // ticks) and a last use 20 minutes ago, elapsedTicks is 12,000,000,000 and the message names
    // the remaining 24,000,000,000.
    const int64_t elapsedTicks = (now - *state.Scenes.BedLastUseTime) * kTicksPerMs;
    if (elapsedTicks < rows.BedRefreshTicks) {
      throw RuleFault(kBedNotRefreshed, "Bed is not refreshed yet. You should wait at least " +
                                            SpanText(rows.BedRefreshTicks - elapsedTicks) + ".");
    }
  }
  // A hero with nothing to restore has no need to sleep.
  const HeroSection& hero = state.Hero;
  const HeroLevelRow& level = LevelRowOf(hero);
  // The bed is refused only when the four conditions hold together, so a single need is enough to
  // use it. Curse runs the other way from the rest: a value above 0 is the need.
  if (hero.BattleParameters.Health >= level.Battle.MaxHealth && hero.Hunger >= level.MaxHunger &&
      hero.Thirst >= level.MaxThirst && hero.Curse <= 0) {
    throw RuleFault(kHeroNeedsNoBed,
                    "Couldn't use bed: user has full health, hunger and thirst and also no curse.");
  }
  // The trailing underscore is there because `using` is a C++ keyword.
  ObjectState using_;
  using_.Using = UsingPart{bed.Id};
  const int64_t until = TimeAfter(now, rows.BedUseTimeSeconds);
  StartState(player, using_, until);
  if (input.PlayerPlace) SetPlace(player, *input.PlayerPlace, now);
  return {TimeJson(until)};
}

CommandAnswer BuildFacadePartCommand(PlayerState& state, int64_t accountId, const RawJson& raw,
                                     int64_t now) {
  const BuildFacadePartInput input = ReadRuleInput<BuildFacadePartInput>(raw);
  const ObjectTypeRow* row = Rows().Object(input.TypeId);
  Scene& scene = CurrentRequired(state, accountId);
  if (!row || !row->IsFacadePart()) {
    throw RuleFault(kUnknownCode,
                    "Cannot build: '" + TypeName(input.TypeId) + "' is not a facade part.");
  }
  EnsureIsSector(state, scene);
  // PlacementFault hands its fault back instead of throwing, so the caller decides what to do with
  // it; here it is thrown unchanged.
  if (std::optional<RuleFault> fault = PlacementFault(scene, *row, input.At)) throw *fault;
  if (const std::optional<int32_t> required = Rows().Scene.RequiredBuildingForFacadeParts) {
    // The building or any of its higher levels.
    bool present = false;
    for (const auto& [id, object] : scene.Objects) {
      // Climbs from the required type along NextTypeId and compares each level with the object's
      // type: if 10 leads to 11 and 11 to 12, an object of type 12 satisfies a requirement of 10.
      // A row that names itself as its next type ends the climb, which would otherwise run
      // forever. Once `present` is true, the remaining objects are passed over without a climb.
      for (const ObjectTypeRow* level = Rows().Object(*required); level && !present;
           level = level->NextTypeId && *level->NextTypeId != level->Id
                       ? Rows().Object(*level->NextTypeId)
                       : nullptr) {
        present = object.TypeId == level->Id;
      }
    }
    if (!present) {
      throw RuleFault(kUnknownCode,
                      "Cannot build: '" + TypeName(*required) + "' is not present on scene.");
    }
  }
  // A part without a price list is refused rather than built for free. An existing but empty list
  // passes and costs nothing.
  if (!row->Saleable || !row->Saleable->Ingredients || !row->Saleable->Ingredients->Ingredients) {
    throw RuleFault(kUnknownCode,
                    "Cannot build: '" + TypeName(input.TypeId) + "' does not have a price.");
  }
  const std::vector<IngredientRow>& price = *row->Saleable->Ingredients->Ingredients;
  const std::vector<ItemStorage*> carried = PocketsWithBackpack(state);
  for (const IngredientRow& ingredient : price) {
    // Pockets and backpack are counted together, so a price may be split between them. Nothing is
    // withdrawn until the whole list has passed, which keeps a refused build from taking part of
    // the price.
    if (UnitsIn(carried, slot_types::kRegular, ingredient.ItemTypeId) < ingredient.Count) {
      throw RuleFault(kUnknownCode,
                      "Cannot build: not enough ingredients for '" + TypeName(input.TypeId) + "'.");
    }
  }
  for (const IngredientRow& ingredient : price) {
    WithdrawUnits(carried, slot_types::kRegular, ingredient.ItemTypeId, ingredient.Count);
  }
  AddObject(scene, *row, input.At, now);
  GainPlayerExperience(state, row->Saleable->Experience);
  return {};
}

CommandAnswer MoveFurnitureCommand(PlayerState& state, int64_t accountId, const RawJson& raw) {
  const MoveFurnitureInput input = ReadRuleInput<MoveFurnitureInput>(raw);
  Scene& scene = CurrentRequired(state, accountId);
  SceneObject* object = scene.Find(input.Id);
  if (!object) {
    throw RuleFault(kObjectNotFound,
                    "Object with id " + std::to_string(input.Id) + " was not found.");
  }
  const ObjectTypeRow* row = Rows().Object(object->TypeId);
  if (!row || !row->Furniture) {
    throw RuleFault(kObjectInvalidState,
                    "Cannot move " + TypeName(object->TypeId) + ": it is not a furniture.");
  }
  // A new piece's placement rule, over the scene without the moved piece.
  Scene without = scene;
  // The piece is taken out of a copy because its old place could otherwise block the new one, for
  // example when it moves by less than its own size. The real scene is touched only after the rule
  // has passed.
  without.Objects.Remove(input.Id);
  if (std::optional<RuleFault> fault = PlacementFault(without, *row, input.At)) throw *fault;
  // Written directly and not through SetPlace, so no position time is stamped.
  object->At = input.At;
  return {};
}

CommandAnswer RemoveObjectCommand(PlayerState& state, const RawJson& raw) {
  const ObjectIdInput input = ReadRuleInput<ObjectIdInput>(raw);
  // Works on the sector whichever scene the player is in, which is why the command needs no
  // account id.
  Scene& sector = state.Scenes.Sector;
  if (std::optional<RuleFault> fault = RemovalFault(sector, input.Id)) throw *fault;
  RemoveObject(sector, input.Id);
  return {};
}

// Starts the object's upgrade from the kept data's time, which the request brought to now.
UpgradeRun StartUpgrade(const PlayerState& state, SceneObject& object, const ObjectTypeRow& row) {
  UpgradeRun run;
  run.Start = state.NormalizationTime;
  // Whole-number division turns ticks into milliseconds: a 60-second upgrade has 600,000,000 ticks
  // and finishes at Start + 60,000. Saleable and Upgrade are used without a test, so callers must
  // have checked that the row has both, as the two upgrade commands do.
  run.Finish = run.Start + row.Saleable->Upgrade->DurationTicks / kTicksPerMs;
  if (!object.Saleable) object.Saleable = SaleablePart{};
  object.Saleable->Upgrade = run;
  return run;
}

// Where an upgrade's ingredients lie: a facade part's in the pockets and backpack, a
// workstation's in its own storage, any other building's in its storage's upgrade slots.
std::pair<std::vector<ItemStorage*>, int32_t> UpgradeIngredientSource(PlayerState& state,
                                                                      Scene& scene,
                                                                      const SceneObject& object,
                                                                      const ObjectTypeRow& row) {
  if (row.Building && row.Building->Facade)
    return {PocketsWithBackpack(state), slot_types::kRegular};
  std::vector<ItemStorage*> own;
  // An object without a storage leaves the list empty; any ingredient with a count above 0 is then
  // missing.
  if (ItemStorage* storage =
          object.Storage ? scene.Inventory.Find(object.Storage->StorageId) : nullptr) {
    own.push_back(storage);
  }
  if (row.Building && row.Building->IterativeWorkstation) return {own, slot_types::kRegular};
  return {own, slot_types::kUpgrade};
}

CommandAnswer UpgradeObjectCommand(PlayerState& state, int64_t accountId, const RawJson& raw) {
  const UpgradeObjectInput input = ReadRuleInput<UpgradeObjectInput>(raw);
  Scene& scene = CurrentRequired(state, accountId);
  SceneObject* object = scene.Find(input.ObjectId);
  if (!object) {
    throw RuleFault(kObjectNotFound,
                    "Object with id " + std::to_string(input.ObjectId) + " was not found.");
  }
  const ObjectTypeRow* row = Rows().Object(object->TypeId);
  // The next type is required as well, because an upgrade with nothing to turn into cannot be
  // finished.
  if (!row || !row->Saleable || !row->Saleable->Upgrade || !row->NextTypeId) {
    throw RuleFault(kUnknownCode, "Object " + TypeName(object->TypeId) + " (id: " +
                                      std::to_string(object->Id) + ") cannot be upgraded.");
  }
  // The upgrade takes its ingredients, all or none.
  const auto [storages, slotType] = UpgradeIngredientSource(state, scene, *object, *row);
  const std::optional<IngredientsRow>& ingredients = row->Saleable->Upgrade->Ingredients;
  // An upgrade without an ingredient list costs nothing: the price is empty and both loops below
  // do nothing.
  const std::vector<IngredientRow> price = ingredients && ingredients->Ingredients
                                               ? *ingredients->Ingredients
                                               : std::vector<IngredientRow>{};
  for (const IngredientRow& ingredient : price) {
    if (UnitsIn(storages, slotType, ingredient.ItemTypeId) < ingredient.Count) {
      throw RuleFault(kNotEnoughIngredients, "Not enough ingredients.");
    }
  }
  for (const IngredientRow& ingredient : price) {
    WithdrawUnits(storages, slotType, ingredient.ItemTypeId, ingredient.Count);
  }
  return {R"({"p":)" + json::ToJsonStr(StartUpgrade(state, *object, *row)) + "}"};
}

// The bank good's dollar value of one item of `itemTypeId`; 0 when no good stands for it.
double DollarsOfItem(int32_t itemTypeId) {
  // The first good that matches wins, so the order of the rows matters if two goods carry the same
  // item. An item without a good adds 0 to both sums in CrystalPrice and so does not affect the
  // price.
  for (const BankGoodRow& good : Rows().Bank.Items) {
    if (good.InventoryData && good.InventoryData->ItemTypeId == itemTypeId) return good.Dollars;
  }
  return 0;
}

// The crystal price of an instant upgrade: the upgrade's price for the dollar value of the
// ingredients not yet in the upgrade slots, at least the least price; the least price when the
// ingredients have no value. Rounded to four places, then up.
double CrystalPrice(Scene& scene, const SceneObject& object, const UpgradeRow& upgrade) {
  double full = 0;
  if (upgrade.Ingredients && upgrade.Ingredients->Ingredients) {
    for (const IngredientRow& ingredient : *upgrade.Ingredients->Ingredients) {
      full += DollarsOfItem(ingredient.ItemTypeId) * ingredient.Count;
    }
  }
  double present = 0;
  ItemStorage* storage = object.Storage ? scene.Inventory.Find(object.Storage->StorageId) : nullptr;
  const StorageTypeRow* storageType = storage ? Rows().Inventory.Storage(storage->TypeId) : nullptr;
  if (storageType) {
    for (int32_t index : storageType->SlotsOf(slot_types::kUpgrade)) {
      // Adds up whatever lies in the upgrade slots, without matching it against the ingredients.
      // The sum can exceed `full`, and then the least price applies.
      if (const Item* item = storage->At(index))
        present += DollarsOfItem(item->TypeId) * item->Count();
    }
  }
  const double least = Rows().Scene.MinUpgradeCrystals;
  // With `full` 10, `present` 4, a crystal price of 50 and a least price of 5, this gives 6 * 50 /
  // 10 = 30; with `present` 10 it gives 0, raised to 5. The test on `full` also avoids a division
  // by zero.
  const double price =
      full > 0 ? std::max(least, (full - present) * upgrade.CrystalsPrice / full) : least;
  // Rounding to four places first keeps floating-point noise from costing a crystal: 30.00000001
  // becomes 30 and not 31, while 30.2 still goes up to 31.
  return std::ceil(std::round(price * 10000) / 10000);
}

// Empties the object's upgrade slots, whatever they hold: the crystal price counted them, and the
// client's answer to the upgrade empties them too.
void EmptyUpgradeSlots(Scene& scene, const SceneObject& object) {
  ItemStorage* storage = object.Storage ? scene.Inventory.Find(object.Storage->StorageId) : nullptr;
  const StorageTypeRow* storageType = storage ? Rows().Inventory.Storage(storage->TypeId) : nullptr;
  if (!storageType) return;
  // The items are spent on the upgrade and not handed to another storage.
  for (int32_t index : storageType->SlotsOf(slot_types::kUpgrade)) storage->Take(index);
}

CommandAnswer UpgradeWithCrystalsCommand(PlayerState& state, int64_t accountId,
                                         const RawJson& raw) {
  const ObjectIdInput input = ReadRuleInput<ObjectIdInput>(raw);
  Scene& scene = CurrentRequired(state, accountId);
  SceneObject& object = RequiredObject(scene, input.Id);
  const ObjectTypeRow* row = Rows().Object(object.TypeId);
  if (!row || !row->Saleable || !row->Saleable->Upgrade || !row->NextTypeId) {
    throw RuleFault(kUnknownCode, "Object " + TypeName(object.TypeId) + " (id: " +
                                      std::to_string(object.Id) + ") cannot be upgraded.");
  }
  // A crystal price of 0 or less marks an upgrade that cannot be bought this way, although it may
  // still be possible with ingredients.
  if (row->Saleable->Upgrade->CrystalsPrice <= 0) {
    throw RuleFault(kUnknownCode, "Cannot upgrade '" + TypeName(object.TypeId) +
                                      "': resource upgrade is not available.");
  }
  // The order matters: the price depends on what is in the upgrade slots, so it is worked out
  // before they are emptied, and charging comes first so that a fault there leaves the items in
  // place.
  const PriceRow price = CrystalsOf(CrystalPrice(scene, object, *row->Saleable->Upgrade));
  Charge(state.Account, price);
  EmptyUpgradeSlots(scene, object);
  const UpgradeRun run = StartUpgrade(state, object, *row);
  return {R"({"p":)" + json::ToJsonStr(run) + R"(,"r":)" + json::ToJsonStr(price) + "}"};
}

CommandAnswer SelectRecipeCommand(PlayerState& state, int64_t accountId, const RawJson& raw) {
  const SelectRecipeInput input = ReadRuleInput<SelectRecipeInput>(raw);
  if (!Rows().Recipe(input.RecipeId)) {
    throw RuleFault(kObjectNotFound,
                    "Recipe with id " + std::to_string(input.RecipeId) + " was not found!");
  }
  Scene& scene = CurrentRequired(state, accountId);
  SceneObject& bench = RequiredObject(scene, input.BenchId);
  if (!bench.Building || !bench.Building->Bench) {
    throw RuleFault(kObjectTypeMismatch, "Specified object is not a bench!");
  }
  const RecipeRow& recipe = *Rows().Recipe(input.RecipeId);
  // The recipe names no bench, the bench's own type, or one of its lower levels.
  bool fits = !recipe.Bench;
  // Climbs from the bench the recipe names along NextTypeId until it meets this bench. A recipe
  // for level 1 therefore fits a level 3 bench, but a recipe for level 3 does not fit a level 1
  // bench.
  for (const ObjectTypeRow* level = recipe.Bench ? Rows().Object(*recipe.Bench) : nullptr;
       level && !fits; level = level->NextTypeId && *level->NextTypeId != level->Id
                                   ? Rows().Object(*level->NextTypeId)
                                   : nullptr) {
    fits = level->Id == bench.TypeId;
  }
  if (!fits) {
    throw RuleFault(kInvalidItemForBench, "Recipe with id " + std::to_string(input.RecipeId) +
                                              " is not supported for specified bench.");
  }
  if (bench.Building->Bench->OrderId) {
    throw RuleFault(kObjectInvalidState, "Cannot switch recipe since bench has an order.");
  }
  // Nothing in its Regular slots, and what waits in its Crafting slot is the recipe's product.
  const ItemStorage* storage =
      bench.Storage ? scene.Inventory.Find(bench.Storage->StorageId) : nullptr;
  const StorageTypeRow* storageType = storage ? Rows().Inventory.Storage(storage->TypeId) : nullptr;
  if (storage && storageType) {
    bool holds = false;
    for (int32_t index : storageType->SlotsOf(slot_types::kRegular))
      holds |= storage->At(index) != nullptr;
    for (int32_t index : storageType->SlotsOf(slot_types::kCrafting)) {
      // Only the first occupied crafting slot is compared. Finished goods of the chosen recipe do
      // not stand in the way, so a recipe can be selected again while its products still wait.
      if (const Item* crafted = storage->At(index)) {
        holds |= crafted->TypeId != recipe.ProductId;
        break;
      }
    }
    if (holds) throw RuleFault(kBenchContainsItems, "The bench contains items.");
  }
  bench.Building->Bench->RecipeId = input.RecipeId;
  return {};
}

CommandAnswer AddObjectAdmin(PlayerState& state, int64_t accountId, const RawJson& raw,
                             int64_t now) {
  const AddObjectInput input = ReadRuleInput<AddObjectInput>(raw);
  const ObjectTypeRow* row = Rows().Object(input.TypeId);
  if (!row) throw RuleFault(kUnknownCode, "Did not find object '" + TypeName(input.TypeId) + "'.");
  Scene& scene = CurrentRequired(state, accountId);
  const Place place{Position{static_cast<double>(input.X), static_cast<double>(input.Y)}, 0};
  // Adds the object without the placement check and the price that BuildFacadePartCommand applies.
  AddObject(scene, *row, place, now);
  return {std::nullopt, true};
}

CommandAnswer SwitchSceneAdmin(PlayerState& state, int64_t accountId, const RawJson& raw,
                               int64_t now) {
  const SwitchSceneInput input = ReadRuleInput<SwitchSceneInput>(raw);
  const SceneTypeRow* type = Rows().SceneType(input.TypeId);
  // PveInfo is required because the new scene is stored among the PvE scenes.
  if (!type || !type->PveInfo) {
    throw RuleFault(kUnknownCode,
                    "Scene type '" + SceneTypeName(input.TypeId) + "' was not found.");
  }
  Scene* from = state.CurrentScene(accountId);
  // Stays a default object when the player has no current scene or no body in it, so the switch
  // works from there too; the lines below then fill in what a body needs.
  SceneObject player;
  if (from) {
    if (SceneObject* body = from->PlayerOf(accountId)) {
      player = *body;
      from->Objects.Remove(body->Id);
    }
  }
  if (!player.Player) player.Player = PlayerPart{accountId};
  // 1 is the Player type in TypeName's table; a default object would have 0.
  player.TypeId = 1;
  Scene scene;
  scene.Id = state.Scenes.NextSceneId++;
  scene.TypeId = input.TypeId;
  scene.Template = SceneTemplateRef{SceneTypeName(input.TypeId), input.MapId.value_or("")};
  scene.SizeX = 32;
  scene.SizeY = 32;
  scene.ExitOffset = 2;
  // Derives the inventory id from the scene id, so scene 7 gets inventory 107. GroupScene uses the
  // same formula, and the two should stay alike.
  scene.Inventory.Id = 100 + scene.Id;
  player.Id = scene.NextObjectId++;
  const int32_t centerX = scene.SizeX / 2;
  const int32_t centerY = scene.SizeY / 2;
  player.At = Place{Position{static_cast<double>(centerX), static_cast<double>(centerY)}, 0};
  // The copied body may still be in the middle of an action that refers to objects of the old
  // scene, so it starts idle here.
  player.State = StatePart{};
  // Kept aside so that the key does not depend on when `player` is moved from in the next call.
  const int32_t playerId = player.Id;
  scene.Objects.Add(playerId, std::move(player));
  state.Map.InScene = InSceneState{PlayerState::OwnerOf(accountId), scene.Id, now};
  // Growing the vector can move its scenes, so `from` must not be used after this.
  state.Scenes.PveScenes.push_back(std::move(scene));
  return {std::nullopt, true};
}

std::string NodeName(int32_t node) {
  static constexpr const char* kNodes[] = {"I",  "II",  "III",  "IV", "V",
                                           "VI", "VII", "VIII", "IX", "X"};
  // Node ids count from 0 and the numerals from I, so node 3 prints as IV; an id outside 0 to 9
  // prints as a plain number.
  return node >= 0 && node < 10 ? kNodes[node] : std::to_string(node);
}

// Like SceneTypeName, this is more than message text: GroupScene stores the result as
// Template.MapId of the scenes it makes.
std::string GroupTypeName(int32_t typeId) {
  return typeId == 500 ? "DungeonD1" : std::to_string(typeId);
}

// What a scene keeps when the player leaves it: the empty corpses go (a player's stays) and the
// mobs are back at their spawn places, calm.
void LeaveScene(Scene& scene) {
  std::vector<int32_t> corpses;
  for (const auto& [id, object] : scene.Objects) {
    // 25001 is the PlayerCorpse type. A corpse without a storage, or with a storage id that is not
    // found below, stays too, because it is not known to be empty.
    if (!object.Corpse || !object.Storage || object.TypeId == 25001) continue;
    auto storage = scene.Inventory.Storages.find(object.Storage->StorageId);
    if (storage != scene.Inventory.Storages.end() && storage->second.Items.empty()) {
      // Ids are collected first and the corpses removed afterwards, since removing from Objects
      // inside this loop would disturb the iteration.
      corpses.push_back(id);
    }
  }
  for (auto corpse = corpses.rbegin(); corpse != corpses.rend(); ++corpse) {
    RemoveObject(scene, *corpse);
  }
  for (auto& [id, object] : scene.Objects) {
    if (!object.Mob) continue;
    object.At = object.Mob->SpawnPlace;
    // Only an attack is cut short. A mob in another state, such as Dying, keeps that state and
    // what is scheduled after it.
    if (object.State.Current.AttackHit || object.State.Current.AttackEnd)
      object.State = StatePart{};
  }
}

// The scene of a group's node: the player's scene the group holds there, or a new one of the
// node's type, entered into the group.
Scene& GroupScene(PlayerState& state, ScenesGroup& group, const GroupTypeRow& type,
                  const GroupNodeRow& node, std::optional<Scene>& made) {
  auto held = group.Scenes.find(node.Id);
  if (held != group.Scenes.end()) {
    // A scene id that no longer leads to a scene is not a fault: a new scene is made below and
    // takes over the node's entry.
    if (Scene* scene = state.Scenes.FindScene(held->second)) return *scene;
  }
  Scene scene;
  scene.Id = state.Scenes.NextSceneId++;
  scene.TypeId = node.SceneTypeId;
  scene.Template = SceneTemplateRef{SceneTypeName(node.SceneTypeId), GroupTypeName(type.Id)};
  scene.SizeX = 32;
  scene.SizeY = 32;
  scene.ExitOffset = 2;
  scene.Inventory.Id = 100 + scene.Id;
  scene.GroupId = group.Id;
  group.Scenes.Set(node.Id, scene.Id);
  if (node.IsEntrance) {
    // When the entrance scene is made anew, the group must name the new id; the old one would lead
    // to no scene.
    group.EntranceId = scene.Id;
    group.ActiveUntil = scene.ActiveUntil;
  }
  // This copy goes to the client. It is taken before the traveller is added, so the sent scene
  // does not contain the player, who is sent separately under "p".
  made = scene;
  state.Scenes.PveScenes.push_back(std::move(scene));
  // The push above can invalidate references to other PvE scenes, including the caller's `from`,
  // and this result is good only until the next push.
  return state.Scenes.PveScenes.back();
}

CommandAnswer UsePortalCommand(PlayerState& state, int64_t accountId, const RawJson& raw,
                               int64_t now) {
  const UsePortalInput input = ReadRuleInput<UsePortalInput>(raw);
  Scene& from = CurrentRequired(state, accountId);
  const SceneObject& portal = RequiredObject(from, input.ObjectId);
  SceneObject& player = RequiredPlayer(from, accountId);
  EnsureType(portal, portal.Portal.has_value());
  EnsureIdle(player);

  // The group of the scene, or the first group type that enters through its type.
  ScenesGroup* group = nullptr;
  for (ScenesGroup& held : state.Scenes.PveGroups) {
    // A GroupId that matches no held group leaves `group` null, and the scene is then tried as an
    // entrance like one without a group.
    if (from.GroupId && held.Id == *from.GroupId) group = &held;
  }
  const GroupTypeRow* type = group ? Rows().Group(group->TypeId) : nullptr;
  const GroupNodeRow* node = nullptr;
  if (!type) {
    for (const GroupTypeRow& candidate : Rows().Scene.Groups) {
      for (const auto& [id, entrance] : candidate.Nodes) {
        // The first fitting entrance wins, and the break below stops at its group type, so the
        // order of the rows decides when several groups share an entrance scene type.
        if (!node && entrance.IsEntrance && entrance.SceneTypeId == from.TypeId) node = &entrance;
      }
      if (node) {
        type = &candidate;
        break;
      }
    }
    if (!type) {
      throw RuleFault(kUnknownCode, "Group with entrance of type '" + SceneTypeName(from.TypeId) +
                                        "' was not found.");
    }
  } else {
    for (const auto& [nodeId, sceneId] : group->Scenes) {
      // The group maps node to scene, so finding the node of the current scene takes a scan by
      // value; the first match is kept.
      if (sceneId != from.Id || node) continue;
      auto found = type->Nodes.find(nodeId);
      if (found == type->Nodes.end()) {
        throw RuleFault(kUnknownCode, "Node with id '" + NodeName(nodeId) + "' was not found in '" +
                                          GroupTypeName(type->Id) + "'.");
      }
      node = &found->second;
    }
    if (!node) {
      throw RuleFault(kUnknownCode, "Node for scene with id '" + std::to_string(from.Id) +
                                        "' was not found in group '" + GroupTypeName(type->Id) +
                                        "'.");
    }
  }
  // Transitions are keyed by the portal's object type and not its id, so two portals of the same
  // type in one scene lead to the same node.
  auto transition = node->Transitions.find(portal.TypeId);
  if (transition == node->Transitions.end()) {
    throw RuleFault(kUnknownCode, "Transition with id '" + TypeName(portal.TypeId) +
                                      "' was not found in node '" + NodeName(node->Id) + "'.");
  }
  auto target = type->Nodes.find(transition->second.NodeId);
  if (target == type->Nodes.end()) {
    throw RuleFault(kUnknownCode, "Node with id '" + NodeName(transition->second.NodeId) +
                                      "' was not found in '" + GroupTypeName(type->Id) + "'.");
  }

  // The route is fully checked by now, and the records change from here on. The body and the scene
  // id are copied first because RemoveObject takes the original away and `from` can dangle once
  // GroupScene adds a scene.
  SceneObject traveller = player;
  const int32_t fromId = from.Id;
  RemoveObject(from, player.Id);
  LeaveScene(from);
  if (!group) {
    // On the first trip through an entrance, the group is built around the scene the player is
    // leaving: that scene is filed under the entrance node and gets the new group's id, so later
    // portal uses find the group through GroupId.
    ScenesGroup made;
    made.Id = state.Scenes.NextGroupId++;
    made.TypeId = type->Id;
    made.EntranceId = fromId;
    made.ActiveUntil = state.Scenes.FindScene(fromId)->ActiveUntil;
    made.Scenes.Add(node->Id, fromId);
    state.Scenes.FindScene(fromId)->GroupId = made.Id;
    state.Scenes.PveGroups.push_back(std::move(made));
    // Stays valid for the rest of the command, because PveGroups does not grow again.
    group = &state.Scenes.PveGroups.back();
  }
  std::optional<Scene> made;
  Scene& destination = GroupScene(state, *group, *type, target->second, made);
  traveller.State = StatePart{};
  const int32_t centerX = destination.SizeX / 2;
  const int32_t centerY = destination.SizeY / 2;
  traveller.At = Place{Position{static_cast<double>(centerX), static_cast<double>(centerY)}, 0};
  const std::string travellerJson = json::ToJsonStr(traveller);
  // Object ids belong to a scene, so the traveller takes a fresh one from the destination's
  // counter; the old id may already be another object's there.
  traveller.Id = destination.NextObjectId++;
  destination.Objects.Add(traveller.Id, traveller);
  state.Map.InScene = InSceneState{PlayerState::OwnerOf(accountId), destination.Id, now};
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Visited, destination.TypeId));
  std::string output = "{";
  // The full scene is sent only when it was made just now; for a scene the group already held, "s"
  // is left out.
  if (made) output += R"("s":)" + json::ToJsonStr(*made) + ",";
  output += R"("p":)" + travellerJson + R"(,"f":)" + std::to_string(now) + "}";
  return {output};
}

// The type of the item in the player's weapon slot; none when the slot is empty.
std::optional<int32_t> WeaponTypeOf(const PlayerState& state) {
  for (const auto& [id, storage] : state.Inventory.Inventory.Storages) {
    if (storage.TypeId != storage_types::kEquipment) continue;
    const StorageTypeRow* type = Rows().Inventory.Storage(storage.TypeId);
    // An equipment storage whose type has no row gives an empty slot list and is passed over.
    // Otherwise the first occupied weapon slot decides.
    for (int32_t index : type ? type->SlotsOf(slot_types::kWeapon) : std::vector<int32_t>{}) {
      if (const Item* weapon = storage.At(index)) return weapon->TypeId;
    }
  }
  return std::nullopt;
}

// Records an attack as two states of the attacker, the hit now and its end later. The target's
// health is not changed here; the damage is only noted in the states. Places are stamped with the
// action's own `time`.
void ApplyAttack(PlayerState& state, int64_t accountId, const AttackActionPart& attack,
                 int64_t time) {
  Scene& scene = CurrentRequired(state, accountId);
  SceneObject& owner = RequiredObject(scene, attack.OwnerId);
  SceneObject& target = RequiredObject(scene, attack.TargetId);
  if (attack.OwnerPlace) SetPlace(owner, *attack.OwnerPlace, time);
  if (attack.TargetPlace) SetPlace(target, *attack.TargetPlace, time);
  // Both periods stay 0 when no battle row is found, and the end state is then due at the time of
  // the attack itself.
  double hitPeriod = 0;
  double endPeriod = 0;
  if (owner.Player) {
    if (!Rows().Hero.Levels.empty()) {
      hitPeriod = Rows().Hero.Levels.front().Battle.AttackHitPeriodSec;
      endPeriod = Rows().Hero.Levels.front().Battle.AttackEndPeriodSec;
    }
  } else {
    const ObjectTypeRow& row = RowOf(owner);
    const BattleRow* battle = row.Mob && row.Mob->Battle             ? &*row.Mob->Battle
                              : row.Building && row.Building->Battle ? &*row.Building->Battle
                                                                     : nullptr;
    if (battle) {
      hitPeriod = battle->AttackHitPeriodSec;
      endPeriod = battle->AttackEndPeriodSec;
    }
  }
  ObjectState hit;
  // Filled by position, so the values must follow the field order of AttackHitPart. The end period
  // goes into the hit while the hit period sets the change below: an attack at 1000 with periods
  // 0.4 and 0.6 stores AttackEndSeconds 0.6 and turns into AttackEnd at 1400.
  hit.AttackHit = AttackHitPart{target.Id,
                                endPeriod,
                                attack.Damage.value_or(0),
                                attack.Missed.value_or(false),
                                attack.Critical.value_or(false),
                                owner.Player ? WeaponTypeOf(state) : std::nullopt};
  // Replaces the attacker's state without EnsureIdle, so a new attack cuts off one that is still
  // running.
  owner.State.Current = hit;
  NextObjectState next;
  // Set on a default ObjectState, which has no parts. Starting from MakeNothing would leave two
  // parts set and break the one-part rule.
  next.State.AttackEnd = AttackEndPart{attack.Damage.value_or(0), attack.Missed.value_or(false),
                                       attack.Critical.value_or(false)};
  next.FromTime = TimeAfter(time, hitPeriod);
  owner.State.Next = next;
}

}  // namespace

std::string ObjectTypeName(int32_t typeId) { return TypeName(typeId); }

// This list and the chain in ApplySceneCommand must name the same methods: one missing here is not
// recognized as a scene command, and one missing there ends in the "Unknown method" fault.
bool IsSceneCommand(std::string_view serverMethod) {
  static constexpr std::string_view kMethods[] = {
      "Scene.NameChest",
      "Scene.OpenTreasure",
      "Scene.SeeProducts",
      "Scene.UseBed",
      "Scene.BuildFacadePart",
      "Scene.MoveFurniture",
      "Scene.RemoveObject",
      "Scene.UpgradeObject",
      "Crafting.SelectRecipe",
      "Scene.Admin.AddObject",
      "Scene.Admin.SwitchScene",
      "Scene.UsePortal",
      "Scene.UpgradeObjectWithCrystals",
  };
  for (std::string_view method : kMethods) {
    if (method == serverMethod) return true;
  }
  return IsRecyclingCommand(serverMethod);
}

CommandAnswer ApplySceneCommand(PlayerState& state, int64_t accountId,
                                std::string_view serverMethod, const RawJson& input, int64_t now) {
  // Recycling methods are handed on before the names below are compared, just as IsSceneCommand
  // accepts them without listing them.
  if (IsRecyclingCommand(serverMethod)) {
    return ApplyRecyclingCommand(state, accountId, serverMethod, input, now);
  }
  if (serverMethod == "Scene.NameChest") return NameChestCommand(state, accountId, input);
  if (serverMethod == "Scene.OpenTreasure")
    return OpenTreasureCommand(state, accountId, input, now);
  if (serverMethod == "Scene.SeeProducts") return SeeProductsCommand(state, accountId, input, now);
  if (serverMethod == "Scene.UseBed") return UseBedCommand(state, accountId, input, now);
  if (serverMethod == "Scene.UsePortal") return UsePortalCommand(state, accountId, input, now);
  if (serverMethod == "Scene.BuildFacadePart")
    return BuildFacadePartCommand(state, accountId, input, now);
  if (serverMethod == "Scene.MoveFurniture") return MoveFurnitureCommand(state, accountId, input);
  if (serverMethod == "Scene.RemoveObject") return RemoveObjectCommand(state, input);
  if (serverMethod == "Scene.UpgradeObject") return UpgradeObjectCommand(state, accountId, input);
  if (serverMethod == "Scene.UpgradeObjectWithCrystals") {
    return UpgradeWithCrystalsCommand(state, accountId, input);
  }
  if (serverMethod == "Crafting.SelectRecipe") return SelectRecipeCommand(state, accountId, input);
  if (serverMethod == "Scene.Admin.AddObject") return AddObjectAdmin(state, accountId, input, now);
  if (serverMethod == "Scene.Admin.SwitchScene") {
    return SwitchSceneAdmin(state, accountId, input, now);
  }
  throw RuleFault(kUnknownCode, "Unknown method " + std::string(serverMethod));
}

// Returns true when the action was applied or checked here, and false when it cannot be read or
// belongs elsewhere. A broken rule is neither: it throws RuleFault.
bool ApplyScenePreliminaryAction(PlayerState& state, int64_t accountId, const RawJson& raw) {
  std::optional<PreliminaryActionRecord> action;
  try {
    // Unreadable text is no fault but a plain "not handled", whether parsing throws or leaves
    // `action` empty.
    action = json::FromJsonStr<PreliminaryActionRecord>(raw.Text);
  } catch (const std::exception&) {
    return false;
  }
  if (!action) return false;
  const int64_t time = action->Time;
  if (action->Attack) {
    ApplyAttack(state, accountId, *action->Attack, time);
    return true;
  }
  if (action->Position) {
    Scene& scene = CurrentRequired(state, accountId);
    SceneObject& object = RequiredObject(scene, action->Position->ObjectId);
    // The place is required here because it is the whole point of the action; in an attack, a
    // missing place just leaves the object where it is.
    if (!action->Position->ObjectPlace) throw RuleFault(kUnknownCode, "Invalid place");
    SetPlace(object, *action->Position->ObjectPlace, time);
    return true;
  }
  if (action->ResetState) {
    Scene* scene = state.CurrentScene(accountId);
    if (!scene) throw RuleFault(kObjectNotFound, "Current scene not found");
    SceneObject* player = scene->PlayerOf(accountId);
    if (!player) throw RuleFault(kObjectNotFound, "Player not found");
    // Drops the scheduled state along with the current one, so an opening or attack that is under
    // way is abandoned.
    player->State = StatePart{};
    return true;
  }
  if (action->BattleState) {
    // Only checks that the object is a mob and not dying. Nothing in the scene changes, and
    // entering and leaving battle are treated alike.
    SceneObject& mob =
        RequiredObject(CurrentRequired(state, accountId), action->BattleState->MobId);
    if (!mob.Mob) throw RuleFault(kUnknownCode, "Cannot process battle state: owner is not mob.");
    if (mob.State.Current.Dying) {
      throw RuleFault(168, "Cannot process battle state: owner is dying.");
    }
    return true;  // the hero's watchers are the hero's records
  }
  if (action->Sneak) {
    Scene& scene = CurrentRequired(state, accountId);
    // Sneaking changes nothing in the scene, but a player who is busy or has a state scheduled is
    // refused.
    EnsureIdle(RequiredPlayer(scene, accountId));
    return true;  // the sneaking switch is the hero's records
  }
  if (action->AutoBattleState) return true;  // the hero's records
  return false;  // mining needs the inventory's rules; other kinds are not the scene's
}

}  // namespace local_server
