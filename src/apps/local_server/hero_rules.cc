/*
 * Applies the hero's rules to the player's state: revival after death, changes of name and look,
 * the vitals that rise and fall, experience and levels. A command arrives as raw JSON, is read
 * into a small input struct and checked, and a broken rule is thrown as a RuleFault before the
 * hero changes. ReviveHero takes the whole PlayerState because a revival also touches items,
 * scenes, transports, the map and the raid; the other commands need just the hero and the map's
 * energy. Caps and prices come from the Rows() tables, with LevelRowOf choosing the hero's row.
 * Item moves look storages up by id again after a removal, because removing one may move the
 * others.
 */
#include "apps/local_server/hero_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/account_rules.h"
#include "apps/local_server/event_tracking.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/raid_rules.h"
#include "apps/local_server/scene_rules.h"
#include "base/exceptions.h"
#include "json/json_main.h"
#include "json/record_define.h"

namespace local_server {

namespace {

// Moves `value` by `delta` within [0, cap]; false when the hero is dead or nothing changed.
bool ClampedChange(const HeroSection& hero, double& value, double delta, double cap) {
  if (hero.BattleParameters.IsDead) return false;
  // The inner max keeps the bounds in order, since std::clamp is undefined when the upper one is
  // below the lower. A value already above the cap is pulled down even by a gain: 500 with a cap
  // of 100 and a delta of 1 becomes 100.
  const double next = std::clamp(value + delta, 0.0, std::max(cap, 0.0));
  // A value resting at its bound counts as unchanged, so hunger that is already 0 does not set
  // IsDying again on every further reduction.
  if (next == value) return false;
  value = next;
  return true;
}

constexpr int32_t kHeroUnknownCode = 0;
constexpr int32_t kInvalidName = 353;
constexpr int32_t kCannotRevive = 354;

struct ReviveInput {
  bool Paid = false;
  JSON_RECORD(ReviveInput, JF(Paid, "p"));
};

struct ChangeNameInput {
  std::string Name;
  JSON_RECORD(ChangeNameInput, JF(Name, "n"));
};

struct ChangeAppearanceInput {
  int32_t Gender = 0;
  int32_t Avatar = 0;
  int32_t Skin = 0;
  int32_t Haircut = 0;
  int32_t HaircutColor = 0;
  int32_t Tattoo = 0;
  int32_t TattooColor = 0;
  JSON_RECORD(ChangeAppearanceInput, JF(Gender, "g"), JF(Avatar, "a"), JF(Skin, "s"),
              JF(Haircut, "h"), JF(HaircutColor, "c"), JF(Tattoo, "t"), JF(TattooColor, "o"));
};

// Energy is the one value here that the hero does not hold: ApplyHeroCommand writes it to the
// map's energy.
struct SetParametersInput {
  double Health = 0;
  double Hunger = 0;
  double Thirst = 0;
  double Energy = 0;
  double Curse = 0;
  JSON_RECORD(SetParametersInput, JF(Health, "h"), JF(Hunger, "u"), JF(Thirst, "t"),
              JF(Energy, "e"), JF(Curse, "c"));
};

// Used in fault texts; a gender other than 0 or 1 is printed as its number.
std::string GenderName(int32_t gender) {
  return gender == 0 ? "Male" : gender == 1 ? "Female" : std::to_string(gender);
}

void EnsureListed(const std::vector<int32_t>& values, int32_t value, int32_t gender) {
  if (std::find(values.begin(), values.end(), value) == values.end()) {
    throw RuleFault(kHeroUnknownCode, "Cannot change appearance of '" + GenderName(gender) +
                                          "' with '" + std::to_string(value) + "'.");
  }
}

// Every choice is checked against the row of the requested gender, not the hero's present one, and
// all checks come before the first assignment. One unlisted value therefore leaves the whole look
// as it was.
void ChangeAppearance(HeroSection& hero, const ChangeAppearanceInput& input) {
  const auto& byGender = Rows().Hero.Appearances.ByGender;
  auto entry = byGender.find(input.Gender);
  if (entry == byGender.end()) {
    throw RuleFault(kHeroUnknownCode,
                    "Appearances for '" + GenderName(input.Gender) + "' were not found.");
  }
  const AppearanceRow& row = entry->second;
  EnsureListed(row.Avatars, input.Avatar, input.Gender);
  EnsureListed(row.Skins, input.Skin, input.Gender);
  EnsureListed(row.Haircuts, input.Haircut, input.Gender);
  EnsureListed(row.HaircutColors, input.HaircutColor, input.Gender);
  EnsureListed(row.Tattoos, input.Tattoo, input.Gender);
  EnsureListed(row.TattooColors, input.TattooColor, input.Gender);
  hero.Gender = input.Gender;
  hero.Avatar = input.Avatar;
  hero.Skin = input.Skin;
  hero.Haircut = input.Haircut;
  hero.HaircutColor = input.HaircutColor;
  hero.Tattoo = input.Tattoo;
  hero.TattooColor = input.TattooColor;
}

bool IsBlank(const std::string& text) {
  // An empty name is blank too, as all_of is true for an empty range. The unsigned char parameter
  // matters: std::isspace is undefined for the negative values a plain char can take from UTF-8
  // bytes.
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// Moves every item of the storage `sourceId` of `container` into the Regular slots of `target`,
// in slot-list order; a bag's content goes first, then the bag without its storage. An item
// without a free slot stays.
void MoveItemsToRegular(ItemContainer& container, int32_t sourceId, ItemStorage& target) {
  // The target must live in another container than the source: the loop removes storages from
  // `container`, which could leave a `target` inside it dangling.
  const StorageTypeRow* targetType = Rows().Inventory.Storage(target.TypeId);
  ItemStorage* source = container.Find(sourceId);
  if (!targetType || !source) return;
  // A copy, because taking items out changes the storage while the loop runs.
  const std::vector<ItemSlot> slots = source->Slots;
  for (const ItemSlot& slot : slots) {
    // Looked up anew on each round, as an earlier round may have removed a bag's storage and moved
    // this one.
    source = container.Find(sourceId);
    Item* item = source ? source->At(slot.Index) : nullptr;
    if (!item) continue;
    std::optional<int32_t> owned;
    if (item->Equipment && item->Equipment->Backpack &&
        container.Find(item->Equipment->Backpack->StorageId)) {
      owned = item->Equipment->Backpack->StorageId;
      // Content goes first so that a bag never loses items with its storage: an item stays inside
      // only when no Regular slot is free, and then the bag finds none either. With 2 free slots
      // and a bag of 3 items, two items move, and the third stays in the bag, which stays too.
      MoveItemsToRegular(container, *owned, target);
    }
    const std::optional<int32_t> free = FreeIndex(target, *targetType, slot_types::kRegular);
    if (!free) continue;
    // From here on `item` and `source` may dangle, so neither is used again in this round.
    if (owned) container.Storages.Remove(*owned);
    // The storages may have moved: look the slot up again.
    std::optional<Item> taken = container.Find(sourceId)->Take(slot.Index);
    // The link would name a storage that has just been removed.
    if (owned) taken->Equipment->Backpack.reset();
    target.Add(*free, *std::move(taken));
  }
}

// Gives the first storage of that type in the container's order, or null. The pointer holds only
// until the container's storages change.
ItemStorage* PlayerStorageOf(ItemContainer& container, int32_t storageType) {
  for (auto& [id, storage] : container.Storages) {
    if (storage.TypeId == storageType) return &storage;
  }
  return nullptr;
}

// The storage the worn backpack links to; none without a backpack.
std::optional<int32_t> BackpackStorageOf(ItemContainer& container) {
  ItemStorage* equipment = PlayerStorageOf(container, storage_types::kEquipment);
  if (!equipment) return std::nullopt;
  for (auto& [id, item] : equipment->Items) {
    // A link to a storage that is not in the container is passed over, so the id returned can be
    // looked up at once.
    if (item.Equipment && item.Equipment->Backpack &&
        container.Find(item.Equipment->Backpack->StorageId)) {
      return item.Equipment->Backpack->StorageId;
    }
  }
  return std::nullopt;
}

// An item worn once: its type's delta off its durability, never below 0.
void WearOnce(Item& item) {
  const ItemTypeRow* type = Rows().Inventory.Item(item.TypeId);
  // Items without a durability do not wear. At 0 the item stays where it is: a durability of 3
  // with a delta of 5 ends at 0, not -2.
  if (!type || !type->Equipment || !item.Equipment || !item.Equipment->Durability) return;
  *item.Equipment->Durability =
      std::max(0, *item.Equipment->Durability - type->Equipment->DurabilityDelta);
}

// The worn backpack wears once, as a death wears it.
void WearBackpack(ItemContainer& own) {
  ItemStorage* equipment = PlayerStorageOf(own, storage_types::kEquipment);
  const StorageTypeRow* type = equipment ? Rows().Inventory.Storage(equipment->TypeId) : nullptr;
  // Goes by the slots meant for backpacks in the storage type's row, so a bag lying in another
  // equipment slot does not wear. It must run before the equipment is emptied, or there is no
  // backpack left to find.
  for (int32_t index : type ? type->SlotsOf(slot_types::kBackpack) : std::vector<int32_t>{}) {
    if (Item* backpack = equipment->At(index)) WearOnce(*backpack);
  }
}

// The storages of the transports standing where the corpse lies, none in the home sector, each
// transport's backpack worn once: what a free revival empties besides the hero's own storages.
std::vector<int32_t> CorpseTransportStorages(PlayerState& state, const CorpseLocation& location) {
  std::vector<int32_t> storages;
  if (location.SceneId == state.Scenes.Sector.Id) return storages;
  ItemContainer& carried = state.Transports.Inventory;
  for (Transport& transport : state.Transports.Transports) {
    // The scene's id alone is not enough: its owner must match as well.
    if (!transport.AtSceneState || transport.AtSceneState->SceneId != location.SceneId ||
        !(transport.AtSceneState->SceneOwner == location.SceneOwner)) {
      continue;
    }
    ItemStorage* storage = carried.Find(transport.StorageId);
    const StorageTypeRow* type = storage ? Rows().Inventory.Storage(storage->TypeId) : nullptr;
    if (!type) continue;
    for (int32_t index : type->SlotsOf(slot_types::kTransportBackpack)) {
      // The wear happens while the list is gathered, so a second call for the same revival would
      // wear the bags twice.
      if (Item* bag = storage->At(index)) WearOnce(*bag);
    }
    storages.push_back(transport.StorageId);
  }
  return storages;
}

// A free revival leaves the player's pockets, backpack and equipment in its corpse, and the
// transports' storages too when the corpse lies outside the home sector.
void LeaveItemsInCorpse(PlayerState& state, const CorpseLocation& location) {
  // Both lookups that can fail come before the first move, so a refusal leaves the items where
  // they were.
  Scene* scene = state.Scenes.FindScene(location.SceneId);
  SceneObject* corpse = scene ? scene->Find(location.SceneObjectId) : nullptr;
  if (!corpse || !corpse->Storage) {
    throw RuleFault(kCannotRevive, "Cannot revive: corpse was not found.");
  }
  ItemStorage* target = scene->Inventory.Find(corpse->Storage->StorageId);
  if (!target) {
    throw RuleFault(
        kHeroUnknownCode,
        "Storage with id '" + std::to_string(corpse->Storage->StorageId) + "' was not found.");
  }
  ItemContainer& own = state.Inventory.Inventory;
  // The order decides who gets the corpse's free slots: pockets, then the backpack's content, then
  // equipment, then transports. When the corpse fills up, the later ones keep their items.
  if (ItemStorage* pockets = PlayerStorageOf(own, storage_types::kPockets)) {
    MoveItemsToRegular(own, pockets->Id, *target);
  }
  // Has to come before the equipment, since the backpack's storage is found through the worn item,
  // which moves away with the equipment below.
  if (const std::optional<int32_t> bag = BackpackStorageOf(own)) {
    MoveItemsToRegular(own, *bag, *target);
    // Backpacks wear rather than vanish in this world's inventory settings.
    WearBackpack(own);
  }
  if (ItemStorage* equipment = PlayerStorageOf(own, storage_types::kEquipment)) {
    MoveItemsToRegular(own, equipment->Id, *target);
  }
  for (int32_t storageId : CorpseTransportStorages(state, location)) {
    MoveItemsToRegular(state.Transports.Inventory, storageId, *target);
  }
}

// Every item of the storage `storageId` of `container` lost to the raid's defender, in the
// storage's item order; a bag's content goes first, then the bag and its storage.
void LoseStorageItems(ItemContainer& container, int32_t storageId, RaidsSection& raids, int64_t now,
                      std::vector<int32_t>& walking) {
  // `walking` holds the ids of the storages being emptied now, from the outermost in. It stops
  // endless recursion when a bag's link leads back to a storage that contains it.
  walking.push_back(storageId);
  // Ids are gathered first because taking items out changes the map they come from.
  std::vector<int32_t> ids;
  if (const ItemStorage* storage = container.Find(storageId)) {
    for (const auto& [id, item] : storage->Items) ids.push_back(id);
  }
  for (int32_t id : ids) {
    ItemStorage* storage = container.Find(storageId);
    if (!storage || !storage->Items.ContainsKey(id)) continue;
    const Item& item = storage->Items[id];
    if (item.Equipment && item.Equipment->Backpack) {
      const int32_t bag = item.Equipment->Backpack->StorageId;
      // A bag linking to a storage still being emptied is neither entered nor has its storage
      // removed, since an outer call is using it. The bag itself is still lost below. For example,
      // a bag in storage 7 that links to 7 is taken and storage 7 remains.
      if (container.Find(bag) && std::find(walking.begin(), walking.end(), bag) == walking.end()) {
        LoseStorageItems(container, bag, raids, now, walking);
        container.Storages.Remove(bag);
      }
    }
    // The storages may have moved: look the item up again.
    storage = container.Find(storageId);
    // The storage is sure to be found: its id is in `walking`, so no nested call has removed it.
    // Take works by slot index, so the item's slot is searched for by its id, and an item that no
    // slot holds stays.
    const auto slot = std::find_if(storage->Slots.begin(), storage->Slots.end(),
                                   [id](const ItemSlot& held) { return held.ItemId == id; });
    if (slot == storage->Slots.end()) continue;
    const std::optional<Item> taken = storage->Take(slot->Index);
    if (taken) RecordStolenItem(raids, *taken, now);
  }
  // The list is left as it was on entry, which lets LoseItemsInPvp share one list between its
  // calls.
  walking.pop_back();
}

// A free revival in the raid's PvP scene loses the player's pockets, backpack and equipment, and
// the storages of the transports standing where the corpse lies, to the defender: each item an
// entry of the stolen items. The backpack wears once, as it does for a corpse.
void LoseItemsInPvp(PlayerState& state, const std::optional<CorpseLocation>& location,
                    int64_t now) {
  ItemContainer& own = state.Inventory.Inventory;
  std::vector<int32_t> walking;
  if (ItemStorage* pockets = PlayerStorageOf(own, storage_types::kPockets)) {
    LoseStorageItems(own, pockets->Id, state.Raids, now, walking);
  }
  if (const std::optional<int32_t> bag = BackpackStorageOf(own)) {
    LoseStorageItems(own, *bag, state.Raids, now, walking);
    // Worn before the equipment is lost, so the backpack's stolen entry is made from the already
    // worn item.
    WearBackpack(own);
  }
  if (ItemStorage* equipment = PlayerStorageOf(own, storage_types::kEquipment)) {
    LoseStorageItems(own, equipment->Id, state.Raids, now, walking);
  }
  if (!location) return;
  for (int32_t storageId : CorpseTransportStorages(state, *location)) {
    LoseStorageItems(state.Transports.Inventory, storageId, state.Raids, now, walking);
  }
}

// ClearLeftScene keeps corpses of this type even when they are empty; ReviveHero removes the
// hero's own corpse itself after a paid revival.
constexpr int32_t kRevivalPlayerCorpseType = 25001;

// The scene the hero left by dying: its empty corpses go and its mobs return to where they
// spawned, those that were fighting idle.
void ClearLeftScene(Scene& scene) {
  // Ids are gathered here and removed after the loop, as removing an object would change the map
  // being walked.
  std::vector<int32_t> empty;
  for (auto& [id, object] : scene.Objects) {
    if (object.Mob) {
      object.At = object.Mob->SpawnPlace;
      // Dropping Next as well keeps a queued state from following the idle one. A mob that was not
      // attacking keeps its state and is only put back in place.
      if (object.State.Current.AttackHit || object.State.Current.AttackEnd) {
        object.State.Current = ObjectState::MakeNothing();
        object.State.Next.reset();
      }
    }
    if (!object.Corpse || object.TypeId == kRevivalPlayerCorpseType || !object.Storage) continue;
    const ItemStorage* storage = scene.Inventory.Find(object.Storage->StorageId);
    // A corpse whose storage cannot be found is kept; only one known to be empty goes.
    if (storage && storage->Items.empty()) empty.push_back(id);
  }
  for (auto id = empty.rbegin(); id != empty.rend(); ++id) RemoveObject(scene, *id);
}

}  // namespace

// Hero.Revive is listed here but ApplyHeroCommand throws on it as an unknown method, so a caller
// must send it to ReviveHero.
bool IsHeroCommand(std::string_view serverMethod) {
  return serverMethod == "Hero.ChangeName" || serverMethod == "Hero.ChangeAppearance" ||
         serverMethod == "Hero.Admin.SetParameters" || serverMethod == "Hero.Revive";
}

// The refusals come first, then payment or the loss of items, then the hero's vitals, then the
// move to the destination, then the clean-up of the scene left behind. The item step must stay
// ahead of the move, because it finds the transports by the scene they still stand in.
CommandAnswer ReviveHero(PlayerState& state, int64_t accountId, const RawJson& raw, int64_t now) {
  const ReviveInput input = ReadRuleInput<ReviveInput>(raw);
  HeroSection& hero = state.Hero;
  if (!hero.BattleParameters.IsDead) {
    throw RuleFault(kCannotRevive, "Cannot revive: hero is not dead.");
  }
  Scene* current = state.CurrentScene(accountId);
  if (!current) throw RuleFault(kHeroUnknownCode, "Current scene was not found.");
  // Remembered now because the raid's end below may clear Scenes.Pvp, after which it could no
  // longer be told.
  const bool inPvp = state.Scenes.Pvp && state.Scenes.Pvp->Id == current->Id;
  if (const SceneObject* player = current->PlayerOf(accountId);
      player && player->State.Current.Dying) {
    throw RuleFault(kCannotRevive, "Cannot revive: hero is still dying.");
  }
  // A copy, since Scenes.Corpse is reset further down while the answer still needs the corpse's
  // place.
  const std::optional<CorpseLocation> corpse = state.Scenes.Corpse;
  PriceRow price;
  if (input.Paid) {
    // The price is the corpse's scene's: the PvP scene's own row, else its type's.
    const Scene* corpseScene = corpse ? state.Scenes.FindScene(corpse->SceneId) : nullptr;
    const bool pvpCorpse =
        corpseScene && state.Scenes.Pvp && corpseScene->Id == state.Scenes.Pvp->Id;
    const HeroSectionRows& rows = Rows().Hero;
    // Checked here because RevivalPrice throws a general exception, not a RuleFault, when there is
    // no row. It also proves for the paid path that `corpse` has a value, as a corpse scene is
    // only found through one.
    if (!corpseScene || (pvpCorpse ? !rows.PvpSceneRevivalPrice
                                   : !rows.RevivalPrices.ContainsKey(corpseScene->TypeId))) {
      throw RuleFault(kHeroUnknownCode, "Cannot revive: paid revival is not available.");
    }
    price = CrystalsOf(RevivalPrice(hero, corpseScene->TypeId, pvpCorpse));
    // Funds are checked before anything changes; the charge itself waits until the destination is
    // known.
    EnsureHasEnough(state.Account, price);
  } else if (!corpse) {
    throw RuleFault(kCannotRevive, "Cannot revive: corpse was not found.");
  }

  // The destination: the current location's entrance for a paid revival, else the home sector.
  // A paid revival in the PvP scene ends the raid, which takes the hero home.
  int32_t destination = state.Scenes.Sector.Id;
  if (input.Paid) {
    destination = current->Id;
    for (const ScenesGroup& group : state.Scenes.PveGroups) {
      // A scene that belongs to a group sends the hero to the group's entrance: dying in scene 12
      // of a group whose EntranceId is 10 leads to 10. A scene without a group is its own
      // destination.
      if (current->GroupId && group.Id == *current->GroupId) destination = group.EntranceId;
    }
    Charge(state.Account, price);
  } else if (inPvp) {
    LoseItemsInPvp(state, corpse, now);
  } else {
    LeaveItemsInCorpse(state, *corpse);
  }
  const HeroLevelRow& level = LevelRowOf(hero);
  // Health, hunger and thirst are filled to the level's maximum whether or not the revival was
  // paid.
  hero.BattleParameters.Health = level.Battle.MaxHealth;
  hero.BattleParameters.IsDead = false;
  hero.Hunger = level.MaxHunger;
  hero.Thirst = level.MaxThirst;
  hero.Curse = 0;
  hero.IsSneaking = false;
  hero.IsDying = false;
  hero.WatchedBySceneObjects.reset();

  const OwnerId owner = PlayerState::OwnerOf(accountId);
  // The id is copied because `current` may dangle once the raid is finished or Scenes.Pvp is
  // reset; past that point only the path outside PvP uses the pointer.
  const int32_t left = current->Id;
  if (inPvp && input.Paid) {
    FinishRaid(state, accountId, now);
  } else {
    state.Map.Reset();
    state.Map.OutScene = OutSceneState{owner, destination, std::nullopt};
    // Transports in the scene being left follow the hero to the destination; those standing
    // elsewhere or under another owner stay.
    for (Transport& transport : state.Transports.Transports) {
      if (transport.AtSceneState && transport.AtSceneState->SceneOwner == owner &&
          transport.AtSceneState->SceneId == left) {
        transport.AtSceneState = TransportAtScene{owner, destination};
      }
    }
  }
  state.Transports.MountedTransportId.reset();
  if (inPvp && !input.Paid) {
    // The PvP scene goes and the raid is dropped without a cooldown; its end time stays until it
    // passes.
    state.Scenes.Pvp.reset();
    state.Map.ScenePositions.Remove(left);
    state.Raids.Outcome.reset();
  } else if (!inPvp) {
    ClearLeftScene(*current);
  }
  // A corpse in the PvP scene goes with it.
  if (inPvp) state.Scenes.Corpse.reset();

  std::string output = "{";
  if (input.Paid) {
    // Counted after the price was taken, so the first paid revival costs the plain Base.
    ++hero.PaidRevivalsCount;
    // Set only when absent, so further paid revivals do not push the refresh time back.
    if (!hero.PaidRevivalsRefreshTime) hero.PaidRevivalsRefreshTime = now + kPaidRevivalsRefreshMs;
    output += R"("r":)" + std::to_string(*hero.PaidRevivalsRefreshTime) + ",";
    if (!inPvp) {
      // The hero kept the items, so the corpse goes. Its scene is looked up by id because it need
      // not be the one the hero left.
      if (Scene* corpseScene = state.Scenes.FindScene(corpse->SceneId)) {
        RemoveObject(*corpseScene, corpse->SceneObjectId);
      }
      state.Scenes.Corpse.reset();
    }
  }
  return {output + R"("n":)" + std::to_string(now) + "}"};
}

CommandAnswer ApplyHeroCommand(HeroSection& hero, double& mapEnergy, std::string_view serverMethod,
                               const RawJson& input) {
  if (serverMethod == "Hero.ChangeName") {
    const ChangeNameInput name = ReadRuleInput<ChangeNameInput>(input);
    // Only a wholly blank name is refused; any other is stored as sent, outer spaces included.
    if (IsBlank(name.Name)) throw RuleFault(kInvalidName, "Name cannot be empty.");
    hero.Name = name.Name;
    return {};
  }
  if (serverMethod == "Hero.ChangeAppearance") {
    ChangeAppearance(hero, ReadRuleInput<ChangeAppearanceInput>(input));
    return {};
  }
  if (serverMethod == "Hero.Admin.SetParameters") {
    // The developers' values are taken as given; the whole state goes back to the client.
    const SetParametersInput values = ReadRuleInput<SetParametersInput>(input);
    // The death and dying flags are not touched, so setting Health above 0 does not revive a dead
    // hero.
    hero.BattleParameters.Health = values.Health;
    hero.Hunger = values.Hunger;
    hero.Thirst = values.Thirst;
    hero.Curse = values.Curse;
    mapEnergy = values.Energy;
    return {std::nullopt, true};
  }
  throw RuleFault(kHeroUnknownCode, "Unknown method " + std::string(serverMethod));
}

const HeroLevelRow& LevelRowOf(const HeroSection& hero) {
  const std::vector<HeroLevelRow>& levels = Rows().Hero.Levels;
  if (levels.empty()) throw base::InvalidOperationException("The hero has no level rows");
  // Levels count from 1 and rows from 0. The max runs before the cast, where a negative number
  // would become a huge index. With 30 rows, level 2 reads index 1, level 0 reads index 0 and
  // level 35 reads index 29, the last.
  const size_t index = static_cast<size_t>(std::max(hero.Level, 1) - 1);
  return levels[std::min(index, levels.size() - 1)];
}

// Health reaching 0 does not set IsDead here.
void ChangeHealth(HeroSection& hero, double delta) {
  ClampedChange(hero, hero.BattleParameters.Health, delta, LevelRowOf(hero).Battle.MaxHealth);
}

void ReduceHunger(HeroSection& hero, double delta) {
  // Dying starts when the first of hunger and thirst runs out. With hunger 3, thirst 10 and a
  // delta of 5, hunger becomes 0 and IsDying is set; when thirst later reaches 0 too, the flag is
  // left as it is.
  if (ClampedChange(hero, hero.Hunger, -delta, LevelRowOf(hero).MaxHunger) && hero.Hunger == 0 &&
      hero.Thirst != 0) {
    hero.IsDying = true;
  }
}

void ReduceThirst(HeroSection& hero, double delta) {
  if (ClampedChange(hero, hero.Thirst, -delta, LevelRowOf(hero).MaxThirst) && hero.Thirst == 0 &&
      hero.Hunger != 0) {
    hero.IsDying = true;
  }
}

void RestoreHunger(HeroSection& hero, double delta, bool hungerFix) {
  if (!ClampedChange(hero, hero.Hunger, delta, LevelRowOf(hero).MaxHunger)) return;
  // Food alone ends dying only while some thirst is left. With thirst at 0 the hero keeps dying
  // unless `hungerFix` is set, in which case any hunger above 0 is enough.
  if (hero.Thirst > 0 || (hungerFix && hero.Hunger > 0)) hero.IsDying = false;
}

void RestoreThirst(HeroSection& hero, double delta) {
  // Unlike RestoreHunger there is no exception: with hunger at 0, drinking does not end dying.
  if (ClampedChange(hero, hero.Thirst, delta, LevelRowOf(hero).MaxThirst) && hero.Hunger > 0) {
    hero.IsDying = false;
  }
}

void ChangeCurse(HeroSection& hero, double delta) {
  ClampedChange(hero, hero.Curse, delta, LevelRowOf(hero).MaxCurse);
}

// Experience is a running total that a new level does not reset, and the return value is what was
// really added. With totals of 100 and 250 for levels 1 and 2, a hero of level 1 at 80 who gains
// 50 takes 20 to reach level 2, then 30 more, and ends at 130.
double GainExperience(HeroSection& hero, double experience) {
  if (experience < 0) throw base::InvalidOperationException("'experience' must be non-negative.");
  const std::vector<HeroLevelRow>& levels = Rows().Hero.Levels;
  double remaining = experience;
  while (remaining > 0) {
    const HeroLevelRow& row = LevelRowOf(hero);
    const double step = std::min(row.RequiredTotalExperience - hero.Experience, remaining);
    // Ends the loop at the last level, where the total is full and no next row exists. At 990 of a
    // final 1000, a gain of 50 adds 10 and returns 10.
    if (step <= 0) break;
    hero.Experience += step;
    remaining -= step;
    if (hero.Experience >= row.RequiredTotalExperience &&
        static_cast<size_t>(hero.Level) < levels.size()) {
      // The level before the increment is the zero-based index of the next level's row, so health
      // fills to the new level's maximum. Moving the increment above this line would read one row
      // too far.
      hero.BattleParameters.Health = levels[static_cast<size_t>(hero.Level)].Battle.MaxHealth;
      ++hero.Level;
    }
  }
  return experience - remaining;
}

// Two different amounts leave here: the hero and the caller get the one changed by effects and
// limited by the last level, the goals get the requested one. A request of 10.9 is tracked as 10
// even if the hero gained nothing.
double GainPlayerExperience(PlayerState& state, double experience) {
  const double gained = GainExperience(state.Hero, AffectedExperience(state.Effects, experience));
  // The goals count the whole points asked for, before the effects, as the client reports them.
  const double points = experience > 0 ? std::trunc(std::min(experience, double{INT32_MAX})) : 0;
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::GainedXp, 0, 1, points));
  return gained;
}

double RevivalPrice(const HeroSection& hero, int32_t sceneTypeId, bool pvp) {
  const HeroSectionRows& rows = Rows().Hero;
  const RevivalPriceRow* price = nullptr;
  if (pvp) {
    if (rows.PvpSceneRevivalPrice) price = &*rows.PvpSceneRevivalPrice;
  } else if (auto found = rows.RevivalPrices.find(sceneTypeId); found != rows.RevivalPrices.end()) {
    price = &found->second;
  }
  if (!price) {
    throw base::InvalidOperationException("No revival price for scene type " +
                                          std::to_string(sceneTypeId));
  }
  // The increase grows with the paid revivals counted so far, up to its own limit. With Base 10,
  // Increase 5 and MaxIncrease 20, counts of 0, 1, 4 and 9 give 10, 15, 30 and 30.
  return price->Base + std::min(price->Increase * hero.PaidRevivalsCount, price->MaxIncrease);
}

HeroSection NewHero(int64_t accountId) {
  HeroSection hero;
  hero.Gender = 0;
  hero.Avatar = 1;
  hero.Haircut = 1;
  hero.Name = "Guest" + std::to_string(accountId);
  // Level and Experience belong together, as Experience is a total over all levels: changing one
  // means checking both against RequiredTotalExperience in the level rows. The vitals below are
  // fixed numbers too and do not follow the rows' maxima.
  hero.Level = 2;
  hero.Experience = 140;
  hero.BattleParameters.Health = 90;
  hero.Hunger = 60;
  hero.Thirst = 45;
  hero.Curse = 5;
  return hero;
}

}  // namespace local_server

JSON_RECORD_DEFINE(local_server::HeroSection);
