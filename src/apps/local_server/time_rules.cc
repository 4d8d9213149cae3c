/*
 * Moves a player's state forward in time by handling timed records one after another in the order
 * they fall due. AdvanceTo asks FindNextDue for the earliest record up to the target time, charges
 * the span before it for health, online time, energy and crafting, acts on the record, and
 * searches again, since the action may have added or removed records. Object states form a chain:
 * EndState carries out what the ending state does and usually moves the object to its prepared
 * next state. Each handled record must be cleared or moved later, or the loop would find it again
 * without end.
 */
#include "apps/local_server/time_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/adventure_quest_rules.h"
#include "apps/local_server/crafting_rules.h"
#include "apps/local_server/effect_rules.h"
#include "apps/local_server/event_tracking.h"
#include "apps/local_server/hero_rules.h"
#include "apps/local_server/loot_rules.h"
#include "apps/local_server/map_rules.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/raid_rules.h"
#include "apps/local_server/static_set.h"

namespace local_server {

namespace {

constexpr int32_t kPlayerCorpseType = 25001;
// Repeated subtraction of doubles may leave a tiny rest instead of zero, so health is compared
// with this and not with 0.
constexpr double kDeadHealth = 0.001;  // health below this is none

// The order of the names carries no priority: records due at the same time are ranked by the order
// in which FindNextDue offers them.
enum class DueKind {
  Recycle,
  None,
  Stop,  // changes nothing: the steps before and after it are measured apart
  RevivalRefresh,
  Arrival,
  SceneExpiry,
  GroupExpiry,
  State,
  Upgrade,
  Effect,
  QuestClose
};

// The scene pointer leads into the player's state and is meant for the one pass that found it;
// removing scenes can invalidate it, so a record is not kept across passes.
struct DueRecord {
  DueKind kind = DueKind::None;
  int64_t time = 0;
  Scene* scene = nullptr;
  int32_t id = 0;  // the object, scene or group
  EffectDue effect;
};

// The search of the next due record at or before `bound`.
class DueSearch {
 public:
  // The bound stands in as the best time from the start, with kind None, so a later record is
  // refused and an unsuccessful search reports None.
  explicit DueSearch(int64_t bound) { _best.time = bound; }

  void Offer(DueKind kind, int64_t time, Scene* scene, int32_t id) {
    // The <= lets the later offer win a tie: of two records at 900 the second stays. FindNextDue
    // relies on this for its order of precedence.
    if (time <= _best.time) _best = DueRecord{kind, time, scene, id, {}};
  }
  void OfferObjects(Scene& scene) {
    for (auto& [id, object] : scene.Objects) {
      // A state without a next one has no end time and lasts until something else replaces it.
      if (object.State.Next) Offer(DueKind::State, object.State.Next->FromTime, &scene, id);
      if (object.Saleable && object.Saleable->Upgrade) {
        Offer(DueKind::Upgrade, object.Saleable->Upgrade->Finish, &scene, id);
      }
      // Offered last for an object, so a recycling run that ends at the very moment of the
      // object's upgrade is paid out before the object is replaced.
      if (object.Building && object.Building->Recycler && object.Building->Recycler->Progress) {
        Offer(DueKind::Recycle, object.Building->Recycler->Progress->Until, &scene, id);
      }
    }
  }
  const DueRecord& Best() const { return _best; }

 private:
  DueRecord _best;
};

// Whether the player stands in a scene with no form open: only then does a dying hero lose
// health and die of it.
bool InPlay(const PlayerState& state) {
  return state.Map.InScene && !state.OpenedForms.HasOpenedForms();
}

// When a dying hero in play runs out of health at its level's rate, counted from `now`; none
// when its health does not drain or is gone already.
std::optional<int64_t> HealthZeroTime(const PlayerState& state, int64_t now) {
  const HeroSection& hero = state.Hero;
  if (!InPlay(state) || hero.BattleParameters.IsDead || !hero.IsDying) return std::nullopt;
  const double rate = LevelRowOf(hero).HealthDecreasePerMinute;
  // Written as a negation so that a rate that is not a number is refused too.
  if (!(rate > 0)) return std::nullopt;
  // Health 50 at 2 a minute gives 50 / 2 * 60000 = 1500000 ms, a stop 25 minutes after `now`.
  const double ms = std::round(std::max(0.0, hero.BattleParameters.Health) / rate * 60000.0);
  // Below 1 ms the stop would fall on `now` itself and be found again on each pass. The upper
  // limit keeps the cast within the 64-bit range, and the negated test also refuses a value that
  // is not a number.
  if (!(ms >= 1 && ms <= 4e14)) return std::nullopt;
  return now + static_cast<int64_t>(ms);
}

DueRecord FindNextDue(PlayerState& state, int64_t accountId, int64_t now, int64_t bound) {
  DueSearch search(bound);
  // The advance stops where the active window ends and where a dying hero's health runs out.
  const int64_t activeUntil = state.Common.LastActivityTime + kActiveWindowMs;
  // The strict comparison drops this stop once `now` has reached it. Splitting here lets the span
  // functions test activity at a span's start alone, since no span crosses the end of the window.
  if (now < activeUntil) search.Offer(DueKind::Stop, activeUntil, nullptr, 0);
  if (std::optional<int64_t> zero = HealthZeroTime(state, now)) {
    search.Offer(DueKind::Stop, *zero, nullptr, 0);
  }
  // And where a crafting iteration ends, so that the next one takes its items at that time.
  if (std::optional<int64_t> end = NextIterationEnd(state, now)) {
    search.Offer(DueKind::Stop, *end, nullptr, 0);
  }
  if (state.Hero.PaidRevivalsRefreshTime) {
    search.Offer(DueKind::RevivalRefresh, *state.Hero.PaidRevivalsRefreshTime, nullptr, 0);
  }
  // The map's records come before the scenes': at one time the scenes' record goes first.
  if (std::optional<int64_t> arrival = ArrivalTime(state)) {
    search.Offer(DueKind::Arrival, *arrival, nullptr, 0);
  }
  Scene* current = state.CurrentScene(accountId);
  for (Scene& scene : state.Scenes.PveScenes) {
    // Scenes of a group go with the group, and the scene the player is in outlives its time. Once
    // the player has left, its record may lie before `now`, which AdvanceTo allows for.
    if (scene.GroupId || !scene.ActiveUntil || (current && current->Id == scene.Id)) continue;
    search.Offer(DueKind::SceneExpiry, *scene.ActiveUntil, &scene, scene.Id);
  }
  for (ScenesGroup& group : state.Scenes.PveGroups) {
    if (!group.ActiveUntil) continue;
    bool involved = false;
    // Standing in one scene of a group keeps the whole group.
    for (const auto& [node, sceneId] : group.Scenes) involved |= current && current->Id == sceneId;
    if (!involved) search.Offer(DueKind::GroupExpiry, *group.ActiveUntil, nullptr, group.Id);
  }
  // Objects are advanced only in the current scene and in the player's sector; in other scenes
  // their timers wait until one of these becomes current.
  if (current) search.OfferObjects(*current);
  // The sector is skipped when it is the current scene, whose objects have been offered already.
  if (!current || current->Id != state.Scenes.Sector.Id) search.OfferObjects(state.Scenes.Sector);
  // An adventure quest closes at its time; of equal times the later in the list first.
  if (state.AdventureQuests) {
    for (const AdventureQuestRecord& quest : state.AdventureQuests->All) {
      if (quest.WillBeClosedAt)
        search.Offer(DueKind::QuestClose, *quest.WillBeClosedAt, nullptr, quest.Id);
    }
  }
  // The effects come after the scenes: at one time the effect goes first.
  DueRecord best = search.Best();
  // The time of the best record so far is the bound here; if none was found, that is still the
  // bound of the whole search.
  if (std::optional<EffectDue> effect = NextEffectDue(state.Effects, best.time)) {
    best = DueRecord{DueKind::Effect, effect->Time, nullptr, 0, *effect};
  }
  return best;
}

void MoveOn(SceneObject& object) {
  // Without a prepared next state the object stays as it is, and its current state has no end.
  if (!object.State.Next) return;
  object.State.Current = object.State.Next->State;
  object.State.Next.reset();
}

void RemovePveScene(PlayerState& state, int32_t id) {
  SceneData& scenes = state.Scenes;
  // The player's position, the scene and the corpse's location all refer to the same id, so they
  // go together; otherwise the location would name a scene that no longer exists.
  state.Map.ScenePositions.Remove(id);
  std::erase_if(scenes.PveScenes, [id](const Scene& scene) { return scene.Id == id; });
  if (scenes.Corpse && scenes.Corpse->SceneId == id) scenes.Corpse.reset();
}

// Takes the object's storage out of the scene's container; its items go with it.
std::optional<ItemStorage> TakeStorage(Scene& scene, const SceneObject& object) {
  if (!object.Storage) return std::nullopt;
  auto found = scene.Inventory.Storages.find(object.Storage->StorageId);
  if (found == scene.Inventory.Storages.end()) return std::nullopt;
  // Moved out before the removal, which destroys the entry and would take the items with it.
  ItemStorage storage = std::move(found->second);
  scene.Inventory.Storages.Remove(object.Storage->StorageId);
  return storage;
}

LiveBattleNumbers* BattleNumbersOf(SceneObject& object) {
  if (object.Mob) return &object.Mob->Battle;
  if (object.Building && object.Building->Battle) return &*object.Building->Battle;
  return nullptr;
}

double DyingSecondsOf(const SceneObject& object) {
  if (object.Player) return Rows().Hero.TimeDyingSeconds;
  const ObjectTypeRow* row = Rows().Object(object.TypeId);
  // An unknown type takes no time to die, so its end falls on the next full tenth of a second.
  if (!row) return 0;
  if (object.Mob && row->Mob) return row->Mob->TimeDyingSeconds;
  if (object.Building && row->Building) return row->Building->TimeDestroyingSeconds;
  return 0;
}

// The live numbers of `object`: the hero's for the player's own object.
LiveBattleNumbers* NumbersOf(PlayerState& state, SceneObject& object) {
  if (object.Player) return &state.Hero.BattleParameters;
  return BattleNumbersOf(object);
}

constexpr int32_t kDeathOfHunger = 1;
constexpr int32_t kDeathInFight = 2;
constexpr int32_t kDeathOfThirst = 3;
constexpr int32_t kDeathOfHungerAndThirst = 4;

// The player's death counted by its reason: a fight with a killer, else the meters run out.
void CountPlayerDeath(PlayerState& state, const SceneObject* killer) {
  // A meter counts as empty within a thousandth on either side of zero.
  const bool hungry = std::abs(state.Hero.Hunger) <= kDeadHealth;
  const bool thirsty = std::abs(state.Hero.Thirst) <= kDeadHealth;
  int32_t reason = 0;
  if (killer) {
    reason = kDeathInFight;
  } else if (hungry && thirsty) {
    reason = kDeathOfHungerAndThirst;
  } else if (hungry) {
    reason = kDeathOfHunger;
  } else if (thirsty) {
    reason = kDeathOfThirst;
  } else {
    // A death with no killer and neither meter empty leaves the statistics as they are.
    return;
  }
  base::Dictionary<int32_t, int32_t>& deaths = state.Stats.Deaths;
  auto counted = deaths.find(reason);
  deaths.Set(reason, (counted == deaths.end() ? 0 : counted->second) + 1);
}

void ProcessDying(PlayerState& state, int64_t accountId, SceneObject& target,
                  const SceneObject* killer, int64_t now) {
  if (LiveBattleNumbers* numbers = NumbersOf(state, target)) {
    numbers->Health = 0;
    // The flag keeps LandHit from damaging the target again or counting its kill twice while it is
    // still dying.
    numbers->IsDead = true;
  }
  if (target.Player && target.Player->UserId == accountId) CountPlayerDeath(state, killer);
  // Whatever the target was doing is dropped, including a blow of its own that has not landed yet.
  target.State.Current = ObjectState{};
  target.State.Current.Dying = DyingPart{};
  if (killer) target.State.Current.Dying->KillerTypeId = killer->TypeId;
  NextObjectState next;
  next.State = ObjectState::MakeNothing();
  // Dying that starts at 10000 and takes 2.5 seconds ends at 12500. EndState then calls Die, which
  // removes the object, so the prepared state serves to carry the end time.
  next.FromTime = TimeAfter(now, DyingSecondsOf(target));
  target.State.Next = next;
}

// The player's storage of `storageType` in its own container; none when it has none.
ItemStorage* PlayerStorageOfType(PlayerState& state, int32_t storageType) {
  for (auto& [id, storage] : state.Inventory.Inventory.Storages) {
    if (storage.TypeId == storageType) return &storage;
  }
  return nullptr;
}

// The item in slot `index` wears by its type's delta; a broken one leaves, with the storage of a
// backpack.
void Wear(PlayerState& state, ItemStorage& storage, int32_t index) {
  Item* item = storage.At(index);
  const ItemTypeRow* type = item ? Rows().Inventory.Item(item->TypeId) : nullptr;
  if (!item || !type || !type->Equipment || !item->Equipment || !item->Equipment->Durability)
    return;
  int32_t& durability = *item->Equipment->Durability;
  // Subtracted as unsigned, because signed overflow is undefined in C++ while unsigned numbers
  // wrap. Durability 3 with a delta of 2 becomes 1 and the item stays; with a delta of 3 it
  // becomes 0 and the item goes.
  durability = static_cast<int32_t>(static_cast<uint32_t>(durability) -
                                    static_cast<uint32_t>(type->Equipment->DurabilityDelta));
  if (durability >= 1) return;
  if (item->Equipment->Backpack) {
    state.Inventory.Inventory.Storages.Remove(item->Equipment->Backpack->StorageId);
  }
  storage.Take(index);
}

// The hero's thirst for one attack: its weapon's cost, else the base cost.
double AttackThirstCost(PlayerState& state) {
  if (ItemStorage* equipment = PlayerStorageOfType(state, storage_types::kEquipment)) {
    const StorageTypeRow* type = Rows().Inventory.Storage(equipment->TypeId);
    // The first weapon slot that holds a weapon decides; further weapons add nothing. An unknown
    // storage type gives an empty list and so the base cost.
    for (int32_t index : type ? type->SlotsOf(slot_types::kWeapon) : std::vector<int32_t>{}) {
      const Item* weapon = equipment->At(index);
      const ItemTypeRow* row = weapon ? Rows().Inventory.Item(weapon->TypeId) : nullptr;
      if (row && row->Equipment && row->Equipment->Weapon)
        return row->Equipment->Weapon->ThirstCost;
    }
  }
  return Rows().Hero.BaseThirstCost;
}

double CursePerHitOf(const SceneObject& owner) {
  const ObjectTypeRow* row = Rows().Object(owner.TypeId);
  // An attacker with no row or no battle numbers brings no curse.
  if (!row) return 0;
  if (row->Mob && row->Mob->Battle) return row->Mob->Battle->CursePerHit;
  if (row->Building && row->Building->Battle) return row->Building->Battle->CursePerHit;
  return 0;
}

// The player killed a mob: the goals count its prototype with the weapon of the hit.
void TrackKill(PlayerState& state, const SceneObject& mob, const AttackHitPart& hit) {
  const ObjectTypeRow* row = Rows().Object(mob.TypeId);
  TrackedEvent event = TrackedEvent::Of(TrackedEventKind::Killed, mob.TypeId);
  // A type missing from the static set still counts as a kill, only without a prototype.
  event.PrototypeId = row && row->Mob ? row->Mob->PrototypeId : std::nullopt;
  event.WeaponTypeId = hit.WeaponTypeId;
  TrackEvent(state, event);
}

void LandHit(PlayerState& state, int64_t accountId, Scene& scene, SceneObject& owner,
             int64_t time) {
  // A copy, since MoveOn below overwrites the current state while the hit's numbers are still
  // needed.
  const AttackHitPart hit = *owner.State.Current.AttackHit;
  const bool byPlayer = owner.Player && owner.Player->UserId == accountId;
  SceneObject* target = scene.Find(hit.TargetId);
  const bool onPlayer = target && target->Player && target->Player->UserId == accountId;
  // A target that has left the scene, or the attacker itself, takes no damage, but the attacker's
  // states still move on below.
  if (target && target != &owner) {
    LiveBattleNumbers* numbers = NumbersOf(state, *target);
    if (numbers && !numbers->IsDead) {
      // A miss takes no health, yet the player pays thirst and stops sneaking for it all the same.
      // Striking a target that is already dead costs neither.
      numbers->Health -= hit.Missed ? 0 : hit.Damage;
      if (byPlayer) {
        ReduceThirst(state.Hero, AffectedThirstCost(state.Effects, AttackThirstCost(state)));
        state.Hero.IsSneaking = false;
      }
      if (!hit.Missed && onPlayer) {
        ChangeCurse(state.Hero, AffectedCurseIncome(state.Effects, CursePerHitOf(owner)));
        // A blow that lands interrupts opening a chest or mounting. The whole state part is
        // replaced, so the prepared end goes too and the chest is not opened.
        if (target->State.Current.Opening || target->State.Current.Mount)
          target->State = StatePart{};
      }
      if (numbers->Health < kDeadHealth) {
        ProcessDying(state, accountId, *target, &owner, time);
        if (byPlayer && target->Mob) TrackKill(state, *target, hit);
      }
    }
    // The player's armour wears with every hit it takes.
    if (!hit.Missed && onPlayer) {
      if (ItemStorage* equipment = PlayerStorageOfType(state, storage_types::kEquipment)) {
        const StorageTypeRow* type = Rows().Inventory.Storage(equipment->TypeId);
        // The slots are gathered first, because Wear may take a broken item out of the storage
        // being walked. With an unknown storage type each slot counts as regular, so its item
        // wears.
        std::vector<int32_t> worn;
        for (const ItemSlot& slot : equipment->Slots) {
          const int32_t slotType = type ? type->SlotTypeAt(slot.Index) : slot_types::kRegular;
          if (slotType != slot_types::kBelt && slotType != slot_types::kWeapon &&
              slotType != slot_types::kBackpack) {
            worn.push_back(slot.Index);
          }
        }
        for (int32_t index : worn) Wear(state, *equipment, index);
      }
    }
  }
  // MoveOn must come first: it puts the prepared state in place, and only then is the return to
  // nothing set as the next one. The other way round, the prepared state would be skipped.
  MoveOn(owner);
  NextObjectState next;
  next.State = ObjectState::MakeNothing();
  next.FromTime = TimeAfter(time, hit.AttackEndSeconds);
  owner.State.Next = next;
}

void Die(PlayerState& state, Scene& scene, int32_t id, int64_t time) {
  SceneObject* object = scene.Find(id);
  // Stays empty for an object that is neither player nor mob, such as a destroyed building, which
  // vanishes without a corpse.
  std::optional<int32_t> corpseType;
  if (object->Player) {
    corpseType = kPlayerCorpseType;
  } else if (const ObjectTypeRow* row = Rows().Object(object->TypeId);
             object->Mob && row && row->Mob) {
    corpseType = row->Mob->CorpseTypeId;
  }
  // All that is needed from the object is copied here, because the pointer is dead after
  // RemoveObject.
  const bool player = object->Player.has_value();
  const Place place = object->At;
  const std::optional<RolledLoot> loot = object->Mob ? object->Mob->Loot : std::nullopt;
  RemoveObject(scene, id);
  const ObjectTypeRow* corpseRow = corpseType ? Rows().Object(*corpseType) : nullptr;
  if (!corpseRow) return;
  SceneObject& corpse = AddObject(scene, *corpseRow, place, time);
  if (loot) PutMobLoot(scene, *loot, corpse);
  if (player) {
    SceneData& scenes = state.Scenes;
    // One corpse location is kept for the player, so the corpse of the last death is removed
    // before the new one is recorded. If its scene is gone, there is nothing to remove.
    if (scenes.Corpse) {
      if (Scene* old = scenes.FindScene(scenes.Corpse->SceneId)) {
        RemoveObject(*old, scenes.Corpse->SceneObjectId);
      }
    }
    scenes.Corpse = CorpseLocation{state.Map.InScene ? state.Map.InScene->SceneOwner : OwnerId{},
                                   scene.Id, corpse.Id};
  }
}

void Mine(PlayerState& state, Scene& scene, SceneObject& owner, int64_t time) {
  // Copied because finishing the mine can change object states before the last use.
  const MiningPart mining = *owner.State.Current.Mining;
  SceneObject* mine = scene.Find(mining.TargetId);
  if (mine && mine->Resource && mine->Resource->Mining) {
    if (owner.Player) {
      // Gathering makes the hero hungry and wears the instrument.
      ReduceHunger(state.Hero, Rows().Hero.ResourcesGatheringHungerCost);
      if (ItemStorage* storage = state.Inventory.Inventory.Find(mining.InstrumentStorageId)) {
        for (const ItemSlot& slot : storage->Slots) {
          if (slot.ItemId == mining.InstrumentId) {
            base::Dictionary<int32_t, int32_t>& byTool = mine->Resource->Mining->ChopsCountByTool;
            // The type is read before Wear, which may take the instrument away when it breaks.
            const int32_t tool = storage->At(slot.Index)->TypeId;
            auto counted = byTool.find(tool);
            byTool.Set(tool, (counted == byTool.end() ? 0 : counted->second) + mining.Power);
            Wear(state, *storage, slot.Index);
            // Leaving the loop at once matters, as Wear may have changed the slots it walks.
            break;
          }
        }
      }
    }
    int32_t& chops = mine->Resource->Mining->ChopsRemains;
    // Stops at zero instead of going negative: with 5 chops left and a power of 3, the first hit
    // leaves 2 and the second 0.
    chops = chops > mining.Power ? chops - mining.Power : 0;
    if (chops == 0) {
      if (owner.Player) GiveMineLoot(state, *mine);
      const ObjectTypeRow* row = Rows().Object(mine->TypeId);
      const double dropSeconds = row && row->Resource && row->Resource->Mining
                                     ? row->Resource->Mining->TimeDropSeconds
                                     : 0;
      mine->State.Current = ObjectState{};
      // The mine names itself as the target. When this state ends after the drop time, EndState
      // removes that object from the scene.
      mine->State.Current.Mined = TargetPart{mine->Id};
      NextObjectState next;
      next.State = ObjectState::MakeNothing();
      next.FromTime = TimeAfter(time, dropSeconds);
      mine->State.Next = next;
    }
  }
  MoveOn(owner);
}

// The object gives way to one of its type's next level at its place: a chest keeps its name, a
// bench its order and recipe, a recycler its run, offers and currency, and the items move to the
// new object's storage.
void Upgrade(PlayerState& state, Scene& scene, int32_t id, int64_t time) {
  SceneObject* old = scene.Find(id);
  const ObjectTypeRow* row = Rows().Object(old->TypeId);
  const ObjectTypeRow* nextRow = row && row->NextTypeId ? Rows().Object(*row->NextTypeId) : nullptr;
  if (!nextRow) {
    // Clearing the finished upgrade is what ends it here; left in place, it would fall due again
    // on the next pass. The object keeps its type.
    old->Saleable->Upgrade.reset();
    return;
  }
  SceneObject& upgraded = AddObject(scene, *nextRow, old->At, time);
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Built, upgraded.TypeId));
  // Found again, since adding the new object may have moved the old one within the container.
  old = scene.Find(id);
  if (old->Building && upgraded.Building) {
    BuildingPart& from = *old->Building;
    BuildingPart& to = *upgraded.Building;
    if (from.Chest && to.Chest) to.Chest->Name = from.Chest->Name;
    if (from.Bench && to.Bench) {
      to.Bench = from.Bench;
      // The bench's order runs on in the new bench, from and into its storage.
      for (CraftingOrder& order : state.Crafting.Orders) {
        if (order.BenchId != id) continue;
        order.BenchId = upgraded.Id;
        order.SourceStorageIds.clear();
        if (upgraded.Storage) order.SourceStorageIds.push_back(upgraded.Storage->StorageId);
        // Ingredients and products share the new bench's storage. The old storage is taken out
        // below, so an order still naming it would have nowhere to work. A new bench without
        // storage leaves both lists empty.
        order.TargetStorageIds = order.SourceStorageIds;
      }
    }
    if (from.Recycler && to.Recycler) {
      std::vector<int32_t> offers = from.Recycler->Offers.value_or(std::vector<int32_t>{});
      const std::vector<int32_t>& added = old->Saleable->Upgrade->AdditionalRecyclerOffers;
      // Offers 5 and 7 with an added 9 become 5, 7 and 9; an old recycler without a list starts
      // from an empty one.
      offers.insert(offers.end(), added.begin(), added.end());
      to.Recycler->Offers = std::move(offers);
      // The run keeps its end time, so the new level's speed applies from the next run on.
      to.Recycler->Progress = from.Recycler->Progress;
      to.Recycler->SoftCurrency = from.Recycler->SoftCurrency;
    }
    if (from.Stable && to.Stable) to.Stable->TransportId = from.Stable->TransportId;
  }
  // Items survive only if the new type has a storage too; otherwise they are dropped along with
  // the old one.
  if (std::optional<ItemStorage> items = TakeStorage(scene, *old); items && upgraded.Storage) {
    ItemStorage& target = scene.Inventory.Storages[upgraded.Storage->StorageId];
    target.Items = std::move(items->Items);
    target.Slots = std::move(items->Slots);
    // The counter goes with the items, so that an item added later does not get an id already in
    // use among them.
    target.NextItemId = items->NextItemId;
  }
  // Only the object is left to remove, as TakeStorage has already taken its storage out.
  scene.Objects.Remove(id);
  if (nextRow->Saleable && nextRow->Saleable->Experience > 0) {
    GainPlayerExperience(state, nextRow->Saleable->Experience);
  }
}

}  // namespace

// Takes one item of the given type from a regular slot of the recycler and returns the run it
// starts, or none when no such item is there. It does not store the run: the caller must put it
// into Progress, as the item is already spent. The object must have a recycler part.
std::optional<RecyclingRun> StartRecyclerRun(Scene& scene, SceneObject& recycler, int32_t typeId,
                                             int64_t now) {
  const ObjectTypeRow* row = Rows().Object(recycler.TypeId);
  const ItemTypeRow* itemRow = Rows().Inventory.Item(typeId);
  if (!recycler.Storage || !itemRow || !itemRow->Recycling) return std::nullopt;
  ItemStorage* storage = scene.Inventory.Find(recycler.Storage->StorageId);
  if (!storage) return std::nullopt;
  const StorageTypeRow* storageType = Rows().Inventory.Storage(storage->TypeId);
  for (const ItemSlot& slot : storage->Slots) {
    const int32_t slotType =
        storageType ? storageType->SlotTypeAt(slot.Index) : slot_types::kRegular;
    Item* item = storage->At(slot.Index);
    if (slotType != slot_types::kRegular || !item || item->TypeId != typeId) continue;
    // A worn item pays in proportion to what is left of it: durability 30 of 60 with a yield of 40
    // gives 20. Items without durability pay in full.
    double factor = 1;
    if (item->Equipment && item->Equipment->Durability && itemRow->Equipment &&
        itemRow->Equipment->MaxDurability && *itemRow->Equipment->MaxDurability > 0) {
      factor = static_cast<double>(*item->Equipment->Durability) /
               static_cast<double>(*itemRow->Equipment->MaxDurability);
    }
    // value_or returns a new vector; binding it to a const reference keeps it alive to the end of
    // this block.
    const std::vector<int32_t>& offers =
        recycler.Building->Recycler->Offers.value_or(std::vector<int32_t>{});
    const bool bonus = std::find(offers.begin(), offers.end(), typeId) != offers.end();
    const RecyclingRow& recycling = *itemRow->Recycling;
    const double amount =
        factor * (bonus ? recycling.SoftCurrencyWithBonus : recycling.SoftCurrencyBreak);
    const double speedUp = row && row->Building && row->Building->Recycler
                               ? row->Building->Recycler->SpeedAcceleration
                               : 0;
    RecyclingRun run;
    run.TypeId = typeId;
    // Even a nearly broken item pays at least 1.
    run.SoftCurrency = static_cast<int32_t>(std::round(std::max(amount, 1.0)));
    run.From = now;
    // Ten thousand ticks make a millisecond. A duration of 600000000 ticks is 60000 ms, and with a
    // speed-up of 0.5 the run lasts 60000 / 1.5 = 40000 ms.
    const double ms =
        std::round(static_cast<double>(recycling.DurationTicks) / 1e4 / (speedUp + 1));
    run.Until = now + (std::isfinite(ms) ? static_cast<int64_t>(ms) : 0);
    // One unit is used per run. The function returns right after, so the loop does not go on over
    // slots changed by Take.
    if (item->Stack && item->Stack->Count > 1) {
      --item->Stack->Count;
    } else {
      storage->Take(slot.Index);
    }
    return run;
  }
  return std::nullopt;
}

// Pays out the run and starts the next at the moment this one ended, not at the time of the call,
// so a long absence is worked off run by run. With three items of 40 seconds each, 100 seconds
// complete two runs and leave the third half done.
void FinishRecyclerRun(Scene& scene, int32_t id, int64_t until) {
  SceneObject& recycler = *scene.Find(id);
  RecyclerPart& part = *recycler.Building->Recycler;
  // A copy, because the reset below destroys the run while its type and count are still needed.
  const RecyclingRun finished = *part.Progress;
  part.SoftCurrency += finished.SoftCurrency;
  part.Progress.reset();
  // The next run takes the same item type. When none is left, Progress stays empty and the
  // recycler offers no further record.
  if (std::optional<RecyclingRun> next =
          StartRecyclerRun(scene, recycler, finished.TypeId, until)) {
    next->Completed = finished.Completed + 1;
    scene.Find(id)->Building->Recycler->Progress = next;
  }
}

namespace {

// A night in the bed: health, hunger and thirst back to the level's caps and the curse gone, as
// the client's model restores them when the sleep ends.
void RestoreAfterSleep(HeroSection& hero) {
  const HeroLevelRow& level = LevelRowOf(hero);
  // The change functions take differences, not targets: health 30 with a maximum of 100 is changed
  // by 70.
  ChangeHealth(hero, level.Battle.MaxHealth - hero.BattleParameters.Health);
  RestoreHunger(hero, level.MaxHunger - hero.Hunger, false);
  RestoreThirst(hero, level.MaxThirst - hero.Thirst);
  ChangeCurse(hero, -hero.Curse);
}

// Moves the object on from its current state, with what its kind of state does when it ends.
void EndState(PlayerState& state, int64_t accountId, Scene& scene, int32_t id, int64_t time,
              int64_t fromTime) {
  SceneObject& object = *scene.Find(id);
  // This refers into the object, so each branch must read what it needs before MoveOn or a removal
  // changes it.
  const ObjectState& current = object.State.Current;
  if (current.AttackHit) {
    LandHit(state, accountId, scene, object, time);
  } else if (current.AttackEnd) {
    // A trap spends its charge when the attack ends, hit or miss, and the count does not fall
    // below zero.
    if (object.Building && object.Building->Trap && object.Building->Trap->AttacksLeft > 0) {
      --object.Building->Trap->AttacksLeft;
    }
    // A weapon wears only when its attack did not miss, in contrast to the thirst paid in LandHit.
    if (!current.AttackEnd->Missed && object.Player && object.Player->UserId == accountId) {
      if (ItemStorage* equipment = PlayerStorageOfType(state, storage_types::kEquipment)) {
        const StorageTypeRow* type = Rows().Inventory.Storage(equipment->TypeId);
        for (int32_t index : type ? type->SlotsOf(slot_types::kWeapon) : std::vector<int32_t>{}) {
          Wear(state, *equipment, index);
        }
      }
    }
    MoveOn(object);
  } else if (current.Mining) {
    Mine(state, scene, object, time);
  } else if (current.Mined) {
    // Copied before MoveOn, which overwrites the state that holds it.
    const int32_t target = current.Mined->TargetId;
    MoveOn(object);
    RemoveObject(scene, target);
  } else if (current.Dying) {
    Die(state, scene, id, time);
  } else if (current.Opening) {
    // The chest may have left the scene while it was being opened; then nothing is opened, but the
    // object still moves on.
    if (SceneObject* chest = scene.Find(current.Opening->ChestId); chest && chest->Treasure) {
      chest->Treasure->IsOpened = true;
    }
    MoveOn(object);
  } else if (current.Using) {
    const SceneObject* used = scene.Find(current.Using->SceneObjectId);
    if (used && used->TypeId == kBedObjectType) {
      if (object.Player && object.Player->UserId == accountId) RestoreAfterSleep(state.Hero);
      // This is the moment AdvanceTo had reached before this step, not the time at which the use
      // ended.
      state.Scenes.BedLastUseTime = fromTime;
    }
    MoveOn(object);
  } else if (current.Collect) {
    CompleteCollect(state, scene, object, time);
    // Looked up again by id, since CompleteCollect works on the same scene and may have changed
    // its objects.
    MoveOn(*scene.Find(id));
  } else if (current.Mount) {
    // A transport lost in the meantime is not mounted, and the one mounted before stays.
    if (state.Transports.Find(current.Mount->TransportId)) {
      state.Transports.MountedTransportId = current.Mount->TransportId;
    }
    MoveOn(object);
  } else if (current.Dismount) {
    state.Transports.MountedTransportId.reset();
    MoveOn(object);
  } else {
    MoveOn(object);  // Nothing, Collect, or a state of no known part
  }
}

// A dying hero in play loses health from `from` to `to` at its level's rate while the player
// counts as active; what is left below a thousandth is none.
void DrainHealth(PlayerState& state, int64_t from, int64_t to) {
  if (!InPlay(state) || state.Common.LastActivityTime + kActiveWindowMs <= from) return;
  HeroSection& hero = state.Hero;
  LiveBattleNumbers& numbers = hero.BattleParameters;
  double damage = 0;
  if (!numbers.IsDead && hero.IsDying && from < to) {
    const double minutes = static_cast<double>(to - from) / 60000.0;
    const double loss = LevelRowOf(hero).HealthDecreasePerMinute * minutes;
    // The loss is limited to what is left: at 2 a minute, 30 seconds cost 1 point, but a hero with
    // 0.4 loses just 0.4.
    damage = std::max(0.0, std::min(loss, numbers.Health));
  }
  numbers.Health -= damage;
  if (numbers.Health < kDeadHealth) numbers.Health = 0;
}

// The loyalty programs that count online time gain the span from `from` to `to` while the player
// counts as active at its start, as the client counts each span it normalizes.
void TrackOnline(PlayerState& state, int64_t from, int64_t to) {
  // An overdue record gives an empty span, which must not be tracked as online time.
  if (to <= from || state.Common.LastActivityTime + kActiveWindowMs <= from) return;
  const double seconds = static_cast<double>(to - from) / 1000;
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Online, 0, 1, seconds));
  if (!state.Loyalty.Programs) return;
  for (auto& [typeId, program] : *state.Loyalty.Programs) {
    if (program.StayOnline) program.StayOnline->Seconds += seconds;
  }
}

// A hero in play whose health has run out: the player's object starts dying, once.
void ProcessHeroDying(PlayerState& state, int64_t accountId, int64_t now) {
  if (!InPlay(state) || state.Hero.BattleParameters.Health >= kDeadHealth) return;
  Scene* current = state.CurrentScene(accountId);
  SceneObject* player = current ? current->PlayerOf(accountId) : nullptr;
  // Without this check the dying would start anew after each step, pushing its end back and
  // counting the death again.
  if (!player || player->State.Current.Dying) return;
  ProcessDying(state, accountId, *player, nullptr, now);
}

}  // namespace

// Writes a span of 100-nanosecond ticks as [-][days.]hh:mm:ss[.fraction]. Days and fraction appear
// only when not zero: 937845000000 ticks give 1.02:03:04.5000000.
std::string SpanText(int64_t ticks) {
  std::string text;
  if (ticks < 0) {
    text = "-";
    ticks = -ticks;
  }
  const int64_t totalSeconds = ticks / 10000000;
  const int64_t fraction = ticks % 10000000;
  const int64_t days = totalSeconds / 86400;
  char buffer[64];
  if (days > 0) text += std::to_string(days) + ".";
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld",
                static_cast<long long>(totalSeconds / 3600 % 24),
                static_cast<long long>(totalSeconds / 60 % 60),
                static_cast<long long>(totalSeconds % 60));
  text += buffer;
  if (fraction != 0) {
    std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(fraction));
    text += buffer;
  }
  return text;
}

// Rounds up to a full 100 ms, also below zero: 1234 becomes 1300 and -1234 becomes -1200.
int64_t NormalizeTime(int64_t time) {
  const int64_t rest = time % 100;
  if (rest == 0) return time;
  return rest > 0 ? time - rest + 100 : time - rest;
}

int64_t TimeAfter(int64_t from, double seconds) {
  // From 1050, 0.33 seconds lead to 1380, which is rounded up to 1400. A length that is not finite
  // counts as zero.
  const double ms = std::round(seconds * 1000.0);
  return NormalizeTime(from + (std::isfinite(ms) ? static_cast<int64_t>(ms) : 0));
}

void AdvanceTo(PlayerState& state, int64_t accountId, int64_t time) {
  int64_t now = state.NormalizationTime;
  // Time does not run backwards: a target at or before the last one changes nothing.
  if (time <= now) return;
  for (;;) {
    const DueRecord due = FindNextDue(state, accountId, now, time);
    if (due.kind == DueKind::None) break;
    // The span up to the record is charged before the record acts, so that it is measured with the
    // state that held during it. For an overdue record, say due at 4200 with `now` at 5000, the
    // maximum makes the span empty.
    DrainHealth(state, now, std::max(now, due.time));
    TrackOnline(state, now, std::max(now, due.time));
    RefillEnergy(state, now, std::max(now, due.time));
    AdvanceOrders(state, static_cast<double>(std::max<int64_t>(0, due.time - now)) / 1000);
    switch (due.kind) {
      case DueKind::Arrival:
        Arrive(state, accountId);
        break;
      case DueKind::RevivalRefresh:
        state.Hero.PaidRevivalsCount = 0;
        state.Hero.PaidRevivalsRefreshTime.reset();
        break;
      case DueKind::SceneExpiry:
        RemovePveScene(state, due.id);
        break;
      case DueKind::GroupExpiry: {
        auto group = std::find_if(state.Scenes.PveGroups.begin(), state.Scenes.PveGroups.end(),
                                  [&](const ScenesGroup& g) { return g.Id == due.id; });
        // The group's list drives the removal of its scenes, so the group itself is erased last.
        for (const auto& [node, sceneId] : group->Scenes) RemovePveScene(state, sceneId);
        state.Scenes.PveGroups.erase(group);
        break;
      }
      case DueKind::State:
        EndState(state, accountId, *due.scene, due.id, due.time, now);
        break;
      case DueKind::Upgrade:
        Upgrade(state, *due.scene, due.id, due.time);
        break;
      case DueKind::Recycle:
        FinishRecyclerRun(*due.scene, due.id, due.time);
        break;
      case DueKind::Effect:
        ProcessEffectDue(state.Effects, state.Hero, due.effect);
        break;
      case DueKind::QuestClose:
        CloseAdventureQuest(state, due.id);
        break;
      case DueKind::Stop:
      case DueKind::None:
        break;
    }
    // An overdue record does not pull `now` back, or the time after it would be charged twice.
    now = std::max(now, due.time);
    // Checked after each step, so that a hero whose health ran out at a stop starts dying at that
    // time and not at the end of the whole advance.
    ProcessHeroDying(state, accountId, now);
  }
  // The rest of the span, after the last due record, is charged in the same way as the spans
  // before it.
  DrainHealth(state, now, time);
  TrackOnline(state, now, time);
  RefillEnergy(state, now, time);
  AdvanceOrders(state, static_cast<double>(time - now) / 1000);
  RemoveFinishedOrders(state);
  ProcessHeroDying(state, accountId, time);
  CompleteChestOrders(state, time);
  // Copied, so the end time stays at hand while FinishRaid works on the state. A dead hero's raid
  // is not finished here, however late it is.
  const std::optional<int64_t> raidEnd = state.Raids.RaidWillBeFinishedAt;
  if (raidEnd && *raidEnd <= time && !state.Hero.BattleParameters.IsDead) {
    FinishRaid(state, accountId, *raidEnd);
  }
  AdvanceRaids(state.Raids, time);
  // Set at the very end: the next advance measures its first span from here.
  state.NormalizationTime = time;
}

}  // namespace local_server
