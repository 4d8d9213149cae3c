// The own scene's treasures, its place on the world map and the transports' container.
#include <memory>
#include <utility>

#include "base/exceptions.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

std::shared_ptr<Vec2IntRef> SpSceneWrapper::Position() const {
  const SpMapWrapper* map = GameplayModel().User().Map();
  if (!map) throw base::InvalidOperationException("The scene's place needs the player's map.");
  return map->RequiredPositionOf(*this);
}

// The transports' container is answered ahead of the scene's own storages: its id stands for the
// player's object, whatever storageId says. If the transports, their inventory or its container is
// absent, the request falls through to the base look-up by both ids.
std::shared_ptr<SceneObject> SpSceneWrapper::Object(int32_t containerId, int32_t storageId) const {
  const SpTransportsWrapper* transports = GameplayModel().User().Transports();
  const SpInventoryWrapper* inventory = transports ? transports->Inventory() : nullptr;
  const auto container = inventory ? inventory->Inventory() : nullptr;
  if (container && container->Id == containerId) return Player();
  return SceneWrapper::Object(containerId, storageId);
}

// Opens the chest by setting its flag, withdrawing the required keys and reporting one loot to the
// daily quests and the challenges, and returns one undo for all of it. Daily quests and challenges
// are optional: without them the chest still opens.
SceneWrapper::UndoPtr SpSceneWrapper::Open(const std::shared_ptr<SceneObject>& chest) {
  if (!chest) throw base::ArgumentNullException("chest");
  if (!_inventory) throw base::InvalidOperationException("The scene has no item container.");
  // Looked up before the first change, so a chest without a storage fails here with nothing to
  // take back.
  const auto storage = _inventory->RequiredStorage(chest.get());
  UndoPtr undo = UndoState::EmptyShared();
  // From here each change puts its undo into the chain straight after it is made, because a later
  // step such as withdrawing a key may throw and the earlier ones must then be reverted.
  UndoOnFailure rollback(undo, Model());
  if (!chest->TreasureInfo) {
    chest->TreasureInfo = std::make_shared<TreasureObjectInfo>();
    UndoState::SaveTo(UndoState::Shared([chest](ISharedModel&) { chest->TreasureInfo.reset(); }),
                      undo);
  }
  // The undo below holds this record itself, so it can still write the flag after the undo above
  // has reset the chest's pointer.
  const std::shared_ptr<TreasureObjectInfo> treasure = chest->TreasureInfo;
  // The former flag is kept instead of assuming false: a chest that was already open is still open
  // after the undo.
  const bool wasOpened = std::exchange(treasure->IsOpened, true);
  UndoState::SaveTo(
      UndoState::Shared([treasure, wasOpened](ISharedModel&) { treasure->IsOpened = wasOpened; }),
      undo);
  const auto type = TypeOf(*chest);
  if (type && type->TreasureInfo && type->TreasureInfo->RequiredKeys) {
    // Keys come only from the keyhole slots of the chest's own storage. Every kind has its own
    // undo, so if the second kind is short, the first is already covered by the chain.
    for (const RequiredKeyInfo& key : *type->TreasureInfo->RequiredKeys) {
      UndoState::SaveTo(storage->Withdraw(static_cast<InventoryItemTypeId>(key.TypeId), key.Count,
                                          SlotTypeId::Keyhole),
                        undo);
    }
  }
  SpUserWrapper& user = GameplayModel().User();
  if (DailyQuestsWrapper* quests = user.DailyQuests()) {
    const UndoStatePtr<IGameplayModel> tracked = quests->TrackLoot(1);
    // The chain hands over an ISharedModel while the tracker's undo wants an IGameplayModel, hence
    // the wrapping and the cast.
    UndoState::SaveTo(UndoState::Shared([tracked](ISharedModel& model) {
                        tracked->Undo(dynamic_cast<IGameplayModel&>(model));
                      }),
                      undo);
  }
  if (SpChallengesWrapper* challenges = user.Challenges()) {
    const SceneObjectTypeId looted = chest->TypeId;
    const UndoStatePtr<IGameplayModel> tracked =
        challenges->Track([looted](Tracking& tracking) { return tracking.Looted(looted); });
    UndoState::SaveTo(UndoState::Shared([tracked](ISharedModel& model) {
                        tracked->Undo(dynamic_cast<IGameplayModel&>(model));
                      }),
                      undo);
  }
  rollback.Dismiss();
  SpScenesWrapper* scenes = GameplayModel().User().Scenes();
  // Announced after the last step that may need a rollback, so listeners do not hear of an opening
  // that failed.
  if (scenes) scenes->OnObjectChanged.Enqueue(chest);
  // A weak pointer, so an undo kept for long does not keep the scenes wrapper alive. Without
  // scenes it is empty and the undo announces nothing.
  const std::weak_ptr<SpScenesWrapper> weakScenes =
      scenes ? std::static_pointer_cast<SpScenesWrapper>(scenes->shared_from_this()) : nullptr;
  return UndoState::With(undo, UndoState::Shared([weakScenes, chest](ISharedModel&) {
                           if (const auto owner = weakScenes.lock()) {
                             owner->OnObjectChanged.Enqueue(chest);
                           }
                         }));
}

}  // namespace game
