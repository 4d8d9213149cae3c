/*
 * Brings a dead hero back to life, either for a price with the inventory kept, or for free with
 * the items left behind. PreEdit does the visible part before the request goes out: full
 * parameters, payment or item moves, and leaving the scene, each with its undo gathered in one
 * state. What must wait for the server, such as clearing the scene left and counting paid
 * revivals, is done in Edit. Two members carry facts from PreEdit to Edit: the scene to clear and
 * whether the hero was in the PvP scene.
 */
#include "game/models/gameplay/modules/hero/commands/revive_hero_cmd.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/hero/hero_parameters_undo_state.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_settings.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/scenes/battle_settings.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::ReviveHeroIn, ::game::ReviveHeroOut);

namespace game {
namespace {

constexpr auto kCannotRevive = static_cast<int32_t>(ErrorCodes::Hero_CannotRevive);

// The player behind the read-only face: the checks only read it.
SpUserWrapper& RevivedUser(const IGameplayModelReadonly& model) {
  // The wrappers used by the checks are reached through the writable model only, hence the casts;
  // callers must not write through the result.
  return const_cast<IGameplayModel&>(dynamic_cast<const IGameplayModel&>(model)).User();
}

template <class T>
T& RevivalModule(T* module, const char* what) {
  if (!module) {
    throw base::InvalidOperationException(std::string("The player's model has no ") + what + ".");
  }
  return *module;
}

// Where the corpse lies: its scene, its object and the object's storage; each found or
// LogicException 354 "Cannot revive: corpse was not found.".
struct RevivalCorpse {
  SpSceneWrapper* Scene = nullptr;
  std::shared_ptr<UserCorpseLocation> Location;
  std::shared_ptr<InventoryStorageWrapper> Storage;
};

// Each step runs only if the one before it found something, so a gap anywhere in the chain leaves
// Storage null and the single check at the end covers them all.
RevivalCorpse RequiredRevivalCorpse(SpUserWrapper& user) {
  RevivalCorpse corpse;
  SpScenesWrapper* scenes = user.Scenes();
  corpse.Location = scenes ? scenes->CorpseLocation() : nullptr;
  corpse.Scene = corpse.Location
                     ? scenes->One(corpse.Location->SceneOwner, corpse.Location->SceneId)
                     : nullptr;
  const auto body = corpse.Scene ? corpse.Scene->Object(corpse.Location->SceneObjectId) : nullptr;
  InventoryWrapper* inventory = corpse.Scene ? corpse.Scene->Inventory() : nullptr;
  corpse.Storage = body && inventory ? inventory->Storage(body.get()) : nullptr;
  if (!corpse.Storage)
    throw core::LogicException(kCannotRevive, "Cannot revive: corpse was not found.");
  return corpse;
}

}  // namespace

ReviveHeroCmd::ReviveHeroCmd(bool paid) {
  _input.Paid = paid;
  SetServerMethod("Hero.Revive");
}

ReviveHeroCmd::InputTuple ReviveHeroCmd::Start(IGameplayModel& /*model*/) { return _input; }

void ReviveHeroCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  SpUserWrapper& user = RevivedUser(model);
  const SpUserHeroWrapper& hero = RevivalModule(user.Hero(), "hero part");
  if (!hero.IsDead()) throw core::LogicException(kCannotRevive, "Cannot revive: hero is not dead.");
  // The hero can be marked dead while the body in the scene is still in its dying state; revival
  // has to wait for that to end. Without a scenes part or a current scene this check is skipped.
  if (const SpScenesWrapper* scenes = user.Scenes()) {
    const SpSceneWrapper* current = scenes->Current();
    const auto body = current ? current->Player() : nullptr;
    if (body && body->StateInfo->Is(&SceneObjectState::DyingState)) {
      throw core::LogicException(kCannotRevive, "Cannot revive: hero is still dying.");
    }
  }
  if (input.Paid) {
    const auto price = hero.RevivalPrice();
    if (!price) throw core::LogicException("Cannot revive: paid revival is not available.");
    RevivalModule(user.Account(), "account part").EnsureHasEnough(*price);
  } else {
    // Only the check matters here; PreEdit looks the corpse up again when it moves the items.
    static_cast<void>(RequiredRevivalCorpse(user));
  }
}

void ReviveHeroCmd::MoveOutOfScene(SpUserWrapper& user, const SpSceneWrapper& current,
                                   const SpSceneWrapper& destination, bool isPvp) {
  const EntityId owner = EntityId::User(current.UserId());
  // Only noted here, because clearing the scene has no undo: Edit does it once the server has
  // agreed.
  _sceneToClear = SceneToClear{owner, current.Id(), isPvp};
  UndoState::SaveTo(RevivalModule(user.Map(), "map part").MoveOutOf(destination, owner), _undo);
  if (SpTransportsWrapper* transports = user.Transports()) {
    UndoState::SaveTo(UndoState::AsGameplay(transports->MoveOut(current, owner, destination.Id())),
                      _undo);
  }
}

// Passes each storage the hero loses to `move`, which decides where the items go: to the corpse or
// to the stolen items. The order matters for the backpack, whose contents go before the bag itself
// is touched, and the bag is dealt with before the equipment is moved.
template <class TMove>
void ReviveHeroCmd::MoveInventory(SpUserWrapper& user, TMove&& move) {
  SpInventoryWrapper& inventory = RevivalModule(user.Inventory(), "inventory");
  if (const auto pockets = inventory.Pockets()) move(*pockets);
  if (const auto backpack = inventory.Backpack()) {
    move(*backpack);
    const auto equipment = inventory.Equipment();
    const auto bag = equipment ? equipment->Items().OneAt(SlotTypeId::Backpack) : nullptr;
    if (bag) {
      // With durability enabled the bag takes wear here. Otherwise its storage and then the bag
      // are removed, so the equipment move below no longer finds it.
      const auto settings = _serverSettings->Get<InventorySettings>();
      if (settings && settings->BackpackDurabilityEnabled) {
        UndoState::SaveTo(UndoState::AsGameplay(inventory.ReduceDurability(*equipment, bag)),
                          _undo);
      } else {
        UndoState::SaveTo(UndoState::AsGameplay(inventory.RemoveStorageOf(*bag)), _undo);
        UndoState::SaveTo(UndoState::AsGameplay(equipment->Remove(*bag)), _undo);
      }
    }
  }
  if (const auto equipment = inventory.Equipment()) move(*equipment);
  const auto battle = _serverSettings->Get<BattleSettings>();
  if (battle && battle->MoveWorkshopToCorpse) {
    if (const auto workshop = inventory.Workshop()) move(*workshop);
  }
  // The transports standing where the corpse lies, outside the home sector.
  SpScenesWrapper* scenes = user.Scenes();
  SpTransportsWrapper* transports = user.Transports();
  const auto location = scenes ? scenes->CorpseLocation() : nullptr;
  // No corpse location or no transport inventory means there are no transports to empty; the
  // storages above have been moved by then.
  if (!location || !transports || !transports->Inventory()) return;
  const SpSceneWrapper* sector = scenes->Sector();
  // Both id and owner must match, as the same scene id may belong to another owner.
  if (sector && sector->Id() == location->SceneId &&
      location->SceneOwner == EntityId::User(sector->UserId())) {
    return;
  }
  SpInventoryWrapper& container = *transports->Inventory();
  for (const auto& transport : transports->At(location->SceneOwner, location->SceneId)) {
    const auto storage = container.Storage(transport->StorageId);
    if (!storage) continue;
    // The bags in the transport's backpack slots take wear before the whole storage is moved,
    // while they can still be found in their slots.
    for (const auto& slot : storage->Slots().Of(SlotTypeId::TransportBackpack)) {
      const auto item = storage->Items().OneAt(slot.get());
      if (item) {
        UndoState::SaveTo(UndoState::AsGameplay(container.ReduceDurability(*storage, item)), _undo);
      }
    }
    move(*storage);
  }
}

// Empties a storage into the raid's stolen items, going depth first into bags. `walking` holds the
// ids of the storages on the current path: with storage 7 holding a bag of storage 9, it is [7,
// 9], and an item in 9 that links back to 7 is moved as a plain item instead of recursing forever.
void ReviveHeroCmd::MoveToStolenItems(SpUserWrapper& user, InventoryStorageWrapper& storage,
                                      std::vector<int32_t>& walking) {
  SpInventoryWrapper& inventory = RevivalModule(user.Inventory(), "inventory");
  SpRaidsWrapper& raids = RevivalModule(user.Raids(), "raids part");
  walking.push_back(storage.Id());
  std::vector<std::shared_ptr<InventoryItem>> items;
  // A copy of the list is needed, since Remove changes the storage's items during the walk below.
  for (const auto& [id, item] : storage.Data().Items) items.push_back(item);
  for (const auto& item : items) {
    // A bag's own storage is emptied first, then goes; a link back into a storage being walked
    // counts as no link.
    if (const auto bag = inventory.Storage(item.get())) {
      if (std::find(walking.begin(), walking.end(), bag->Id()) == walking.end()) {
        MoveToStolenItems(user, *bag, walking);
        UndoState::SaveTo(UndoState::AsGameplay(inventory.RemoveStorageOf(*item)), _undo);
      }
    }
    // Read before the removal, so that the stolen items get the amount the stack had in the
    // storage.
    const int32_t count = item->Count();
    UndoState::SaveTo(UndoState::AsGameplay(storage.Remove(*item)), _undo);
    UndoState::SaveTo(raids.StolenItems().Add(*item, count), _undo);
  }
  walking.pop_back();
}

void ReviveHeroCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpUserWrapper& user = model.User();
  SpScenesWrapper& scenes = RevivalModule(user.Scenes(), "scenes part");
  SpSceneWrapper& current = scenes.CurrentRequired();
  const SpUserHeroWrapper& hero = RevivalModule(user.Hero(), "hero part");
  // Taken before anything moves, since leaving the scene can change which one is current.
  const bool inPvp = current.Kind() == SceneKind::Pvp;
  _undo = UndoState::EmptyGameplay();
  _sceneToClear.reset();
  try {
    // Checked before the first change, as the new values come from this row.
    const auto level = hero.LevelInfo();
    if (!level) throw base::InvalidOperationException("The hero's level has no row.");
    // The plain assignments and setters below save no undo of their own, so the snapshot has to be
    // taken before the first of them.
    UndoState::SaveTo(UndoState::AsGameplay(std::make_shared<HeroParametersUndoState>(hero)),
                      _undo);
    hero.BattleParameters().Health =
        level->BattleParameters ? level->BattleParameters->MaxHealth : 0;
    hero.BattleParameters().IsDead = false;
    hero.SetHunger(level->MaxHunger);
    hero.SetThirst(level->MaxThirst);
    hero.SetCurse(0);
    hero.SetIsSneaking(false);
    UndoState::SaveTo(hero.Update(&SharedUserHeroData::IsDying, false), _undo);

    if (input.Paid) {
      const auto price = hero.RevivalPrice();
      if (!price) throw core::LogicException("Cannot revive: paid revival is not available.");
      UndoState::SaveTo(RevivalModule(user.Account(), "account part").Subtract(*price), _undo);
      // A paid revival in the PvP scene stays where it is, with no scene to clear. Elsewhere the
      // hero goes to the current entrance, or to the current scene when there is none.
      if (!inPvp) {
        const SpSceneWrapper* entrance = scenes.CurrentEntrance();
        MoveOutOfScene(user, current, entrance ? *entrance : current, inPvp);
      }
    } else {
      if (inPvp) {
        std::vector<int32_t> walking;
        MoveInventory(user, [&](InventoryStorageWrapper& storage) {
          MoveToStolenItems(user, storage, walking);
        });
      } else {
        // Found before any item moves; if it is missing, the exception leads to the catch below,
        // which restores the parameters already changed.
        const RevivalCorpse corpse = RequiredRevivalCorpse(user);
        MoveInventory(user, [&](InventoryStorageWrapper& storage) {
          UndoState::SaveTo(UndoState::AsGameplay(storage.MoveItemsTo(
                                *corpse.Storage, SlotTypeId::Regular, /*withSameSlots=*/false)),
                            _undo);
        });
      }
      // Comes after the item moves, which still rely on the corpse's location; a free revival
      // always leads to the home sector.
      MoveOutOfScene(user, current, RevivalModule(scenes.Sector(), "home sector"), inPvp);
    }
    scenes.ClearTargets();
    scenes.OnChanged.Enqueue();
    scenes.OnTargetsChanged.Enqueue();
    // Edit reads this instead of asking for the current scene, which may be another one by then.
    _revivedInPvp = inPvp;
  } catch (...) {
    // The request is never sent: take back what was done.
    if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
    _sceneToClear.reset();
    throw;
  }
}

void ReviveHeroCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    // The raid of a paid revival in the PvP scene ends at the answer's time.
    if (input.Paid && _revivedInPvp && output.Now == base::DateTime()) {
      throw base::FormatException("The answer of the revival has no time ('n').");
    }
    SpUserWrapper& user = model.User();
    SpScenesWrapper& scenes = RevivalModule(user.Scenes(), "scenes part");
    // Taken out of the member, so the scene is cleared at most once.
    if (const auto left = std::exchange(_sceneToClear, std::nullopt)) {
      SpSceneWrapper* scene =
          left->IsPvp ? scenes.PvpScene() : scenes.One(left->Owner, left->SceneId);
      // PvpScene gives whichever PvP scene the model holds now, so the id tells whether it is
      // still the one that was left.
      if (scene && scene->Id() == left->SceneId) {
        if (left->IsPvp) {
          // Only a free revival gets here, as a paid one in PvP notes no scene. The whole PvP
          // scene goes along with its raid, while an ordinary scene stays and loses just its empty
          // corpses and has its mobs reset.
          scenes.ClearPvpScene();
          if (SpRaidsWrapper* raids = user.Raids()) raids->ResetRaid();
        } else {
          scene->ClearEmptyCorpses();
          scene->ResetMobs();
        }
      }
    }
    SpUserHeroWrapper& hero = RevivalModule(user.Hero(), "hero part");
    hero.ClearWatching();
    if (SpTransportsWrapper* transports = user.Transports()) transports->Dismount();
    // The rest is the bookkeeping of paid revivals: the count is raised locally, the refresh time
    // is the server's.
    if (!input.Paid) return;
    hero.SetPaidRevivalsCount(hero.PaidRevivalsCount() + 1);
    hero.SetPaidRevivalsRefreshTime(output.RefreshTime);
    if (!_revivedInPvp) {
      scenes.TryRemoveLastCorpse();
    } else if (SpRaidsWrapper* raids = user.Raids()) {
      raids->FinishRaid(output.Now);
    }
  });
}

// Forgets the scene to clear, as the hero is back in it, and queues the scenes' event even without
// a saved undo, so that handlers read the restored state.
void ReviveHeroCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  _sceneToClear.reset();
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
  if (SpScenesWrapper* scenes = model.User().Scenes()) scenes->OnChanged.Enqueue();
}

}  // namespace game
