/*
 * Starts the opening of a treasure ahead of the server's answer and adds the loot when the answer
 * comes. Start fixes the time in _now, which Validate and PreEdit then share. PreEdit either opens
 * the treasure through the scene or puts the player into a timed opening state, and sets the
 * player's place in both cases. Edit takes over the server's time and loot, while Undo reverses
 * what PreEdit gathered in _undo.
 */
#include "game/models/gameplay/modules/scenes/commands/open_treasure_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_settings.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::OpenTreasureIn, ::game::OpenTreasureOut);

namespace game {
namespace {

// The treasure part of the object's type; null without a row or a part.
std::shared_ptr<const TreasureTypeInfo> TreasureTypeOf(const SceneObject& treasure,
                                                       const StaticData& staticData) {
  const auto type = treasure.Type(staticData);
  return type ? type->TreasureInfo : nullptr;
}

// Null when the scene has no inventory; callers treat this like a missing storage.
std::shared_ptr<InventoryStorageWrapper> TreasureStorageOf(SpSceneWrapper& scene,
                                                           const SceneObject& treasure) {
  InventoryWrapper* inventory = scene.Inventory();
  return inventory ? inventory->Storage(&treasure) : nullptr;
}

}  // namespace

OpenTreasureCmd::OpenTreasureCmd(int32_t sceneObjectId) {
  _input.SceneObjectId = sceneObjectId;
  SetServerMethod("Scene.OpenTreasure");
}

OpenTreasureCmd& OpenTreasureCmd::SetPlayerPlace(std::shared_ptr<SceneObjectPlace> place) {
  _input.PlayerPlace = std::move(place);
  return *this;
}

OpenTreasureCmd::InputTuple OpenTreasureCmd::Start(IGameplayModel& /*model*/) {
  // Read once, so the place check, the end of the opening and the new place are all reckoned from
  // the same moment.
  _now = SceneCmdTime(*Time, *_normalizer);
  return _input;
}

void OpenTreasureCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  SpSceneWrapper& scene = ScenesOf(model).CurrentRequired();
  const auto treasure = scene.RequiredObject(input.SceneObjectId);
  const auto storage = TreasureStorageOf(scene, *treasure);
  if (!storage) {
    throw core::LogicException("Storage for object '{0}' was not found.", treasure->TypeId);
  }
  if (!treasure->TreasureInfo) {
    throw core::LogicException("Cannot open: '{0}' is not a treasure.", treasure->TypeId);
  }
  if (treasure->TreasureInfo->IsOpened) {
    throw core::LogicException("Cannot open: '{0}' has already been opened.", treasure->TypeId);
  }
  const auto type = TreasureTypeOf(*treasure, *SceneCmdStatics(*Static));
  // A treasure without a type row or without a key list needs no keys and skips this check.
  if (type && type->RequiredKeys) {
    for (const RequiredKeyInfo& key : *type->RequiredKeys) {
      // Only keys already put into the treasure's Keyhole slots count, not those the player
      // carries. If a key has Count 2, one in the keyholes fails and two pass.
      const int32_t inKeyholes = storage->Items().CountOf(
          static_cast<InventoryItemTypeId>(key.TypeId), SlotTypeId::Keyhole);
      if (inKeyholes < key.Count) {
        throw core::LogicException("Cannot open: '{0}' doesn't have enough keys.",
                                   treasure->TypeId);
      }
    }
  }
  const auto player = scene.RequiredPlayer();
  // The player must be idle with no state to follow, since PreEdit may overwrite both the current
  // and the next state.
  player->StateInfo->EnsureIsNothingWithoutNext();
  if (!input.PlayerPlace) throw base::ArgumentNullException("PlayerPlace");
  scene.ValidateNextPlace(*player, *input.PlayerPlace, _now);
}

void OpenTreasureCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpScenesWrapper& scenes = ScenesOf(model);
  SpSceneWrapper& scene = scenes.CurrentRequired();
  const auto treasure = scene.RequiredObject(input.SceneObjectId);
  const auto player = scene.RequiredPlayer();
  const auto type = TreasureTypeOf(*treasure, *SceneCmdStatics(*Static));
  const auto sceneSettings = Settings->Get<SceneSettings>();
  // The direct opening needs both the setting and a key list. A treasure without keys, or missing
  // settings, takes the timed path below.
  if (sceneSettings && sceneSettings->TreasureOpeningFixEnabled && type && type->RequiredKeys) {
    UndoState::SaveTo(scene.Open(treasure), _undo);
  } else {
    StateObjectInfo& state = *player->StateInfo;
    // The lambda takes its copies of both states here, so it has to be made before the two
    // assignments below; made later, it would restore the opening state.
    UndoState::SaveTo(UndoState::Shared([player, current = state.CurrentState,
                                         next = state.NextState](ISharedModel&) {
                        player->StateInfo->CurrentState = current;
                        player->StateInfo->NextState = next;
                      }),
                      _undo);
    state.CurrentState = SceneObjectState::CreateOpening(treasure->Id);
    // The player returns to doing nothing after the type's opening time. With 5 seconds the next
    // state is due 5 seconds after _now; without a type row the time is 0.
    state.NextState = NextSceneObjectState::CreateNothing(*_normalizer, _now,
                                                          type ? type->OpeningTimeSeconds : 0);
  }
  // Runs on both paths, so Undo also restores the place whichever way the treasure was opened.
  UndoState::SaveTo(scene.SetPlace(*player, input.PlayerPlace, _now), _undo);
  scenes.OnObjectChanged.Enqueue(player);
}

void OpenTreasureCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    SpSceneWrapper& scene = ScenesOf(model).CurrentRequired();
    const auto player = scene.RequiredPlayer();
    // Replaces the locally reckoned start of the next state with the server's time. If the player
    // has no next state, there is nothing to correct.
    if (output.NextStateTime && player->StateInfo->NextState) {
      player->StateInfo->NextState->FromTime = *output.NextStateTime;
    }
    if (output.Loot) {
      const auto treasure = scene.RequiredObject(input.SceneObjectId);
      const auto storage = TreasureStorageOf(scene, *treasure);
      // Thrown before the loot flag is set, so a treasure is not marked as generated when its loot
      // had nowhere to go.
      if (!storage) {
        throw core::LogicException("Storage for object '{0}' was not found.", treasure->TypeId);
      }
      output.Loot->PutTo(*storage);
      // The object may have lost its treasure part since Validate, so it is created here if needed
      // to carry the flag.
      if (!treasure->TreasureInfo) treasure->TreasureInfo = std::make_shared<TreasureObjectInfo>();
      treasure->TreasureInfo->IsLootGenerated = true;
    }
  });
}

void OpenTreasureCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // _undo is emptied before the saved steps run, so they cannot be applied twice.
  std::exchange(_undo, UndoState::EmptyShared())->Undo(model);
  SpScenesWrapper& scenes = ScenesOf(model);
  // Uses Current and not CurrentRequired: with no current scene or no player in it, the event is
  // left out and Undo still succeeds.
  if (SpSceneWrapper* scene = scenes.Current()) {
    if (auto player = scene->Player()) scenes.OnObjectChanged.Enqueue(player);
  }
}

}  // namespace game
