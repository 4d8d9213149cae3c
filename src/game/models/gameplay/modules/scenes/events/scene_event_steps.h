#pragma once

// Steps the scene's timed events share: moving an object on to its next state, announcing an
// object, reporting a step an event had to skip, and the wear of the player's items.

#include <memory>
#include <string_view>

#include <vector>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"

namespace game {

class IGameplayModel;
class InventoryStorageWrapper;
class SceneWrapper;
class SpUserWrapper;
struct InventoryItem;
struct SceneObject;

// The object's current state becomes its next state's, and nothing is scheduled after it. An
// object without a next state keeps its state.
void MoveToNextState(SceneObject& sceneObject);

// Queues the object on the player's scenes' object-changed event.
void AnnounceSceneObject(IGameplayModel& model, const std::shared_ptr<SceneObject>& sceneObject);

// Logs an error naming the event, the object and the scene, and asks for a full refresh: the
// server's state puts right what the event could not do.
void ReportSkippedSceneEventStep(std::string_view eventName, const SceneObject& sceneObject,
                                 const SceneWrapper& scene, std::string_view what);

// One step of wear of an item of the player's storage that has a durability value (an item
// without one is left alone). A wear that fails (an item type without its row) is logged with
// the event's name and the object, asks for a full refresh, and the event goes on.
void WearInSceneEvent(SpUserWrapper& user, InventoryStorageWrapper& storage,
                      const std::shared_ptr<InventoryItem>& item, std::string_view eventName,
                      const SceneObject& sceneObject);

// Wears the item in every occupied slot of the player's equipment whose slot type is none of
// `excluded`; resp. the item in the equipment's first occupied slot of the slot type. Nothing
// without an equipment storage.
void WearEquipmentExcept(SpUserWrapper& user, const std::vector<SlotTypeId>& excluded,
                         std::string_view eventName, const SceneObject& sceneObject);
void WearEquipmentAt(SpUserWrapper& user, SlotTypeId slotType, std::string_view eventName,
                     const SceneObject& sceneObject);

}  // namespace game
