#pragma once

// The recycling of the player's items. Built with the gameplay model only.
//
// A recycler breaks the items of its storage's regular slots down one at a time: a run takes one
// item and, at its end, credits the recycler with the item's currency; the next item of the same
// type starts at once. The recycler's state lives on its scene object (RecyclerObjectInfo).
//
// Threads: the model's thread, edits under the model's edit guard, the queries under a read or
// edit guard. The object-changed event is queued.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class ISpSceneWrapperReadonly;
class IStaticDataService;
class InventoryStorageWrapper;
class SpSceneWrapper;
struct InventoryItem;
struct InventoryItemType;
struct ItemRecyclingProgress;
struct SceneObject;
struct SceneObjectType;
struct StaticData;
template <class TModel>
class UndoSink;

class ISpRecyclingWrapperReadonly {
 public:
  virtual ~ISpRecyclingWrapperReadonly() = default;

  // The crafting boost price of the recycler's remaining time at the model's normalization time
  // and, with `all`, of a run per further item of the type in its storage's regular slots; the
  // empty amount for an idle recycler.
  virtual Resources BoostPrice(const SceneObject& recycler, bool all) const = 0;
  virtual bool CanStart(InventoryItemTypeId id, const SceneObject& inside,
                        const ISpSceneWrapperReadonly& on) const = 0;
};

class SpRecyclingWrapper : public GameplayWrapper<IGameplayModel>,
                           public ISpRecyclingWrapperReadonly {
 public:
  using UndoPtr = UndoStatePtr<IGameplayModel>;

  explicit SpRecyclingWrapper(IGameplayModel& model) : GameplayWrapper(model) {}

  Resources BoostPrice(const SceneObject& recycler, bool all) const override;

  // Whether a run of the item type can start in the object: it is a recycler, its storage is in
  // the scene's container and one item of the type can be withdrawn from its regular slots. The
  // id form answers false for a type without a row.
  bool CanStart(InventoryItemTypeId id, const SceneObject& inside,
                const ISpSceneWrapperReadonly& on) const override;
  bool CanStart(const InventoryItemType& type, const SceneObject& inside,
                const ISpSceneWrapperReadonly& on) const;

  // Starts a run at `now` with the first item of the type in the recycler's regular slots: the
  // item's currency (scaled by its durability, at least 1, rounded half away from zero) over the
  // type's duration shortened by the recycler's speed-up. Takes one unit of the item and sets the
  // recycler's progress; the undo puts both back. LogicException of code 2 "Invalid object type:
  // '{0}'." for an object that is no recycler, code 0 "Storage for object '{0}' was not found."
  // and "Item with id '{0}' was not found." (the item type's name); "Item type '{0}' was not
  // found." for an id without a row. All or nothing.
  [[nodiscard]] UndoPtr Start(InventoryItemTypeId id, const std::shared_ptr<SceneObject>& inside,
                              SpSceneWrapper& on, base::DateTime now);
  [[nodiscard]] UndoPtr Start(const InventoryItemType& type,
                              const std::shared_ptr<SceneObject>& inside, SpSceneWrapper& on,
                              base::DateTime now);
  // The same, its states put into `undo` (an empty sink records nothing).
  void Start(const InventoryItemType& type, const std::shared_ptr<SceneObject>& inside,
             SpSceneWrapper& on, base::DateTime now, UndoSink<IGameplayModel>& undo);

  // Ends the recycler's run: its currency joins the recycler's, the progress goes, and with
  // `andStartNext` the next item of the same type starts at `now` when it can, counting the runs
  // finished before it. Queues the scenes' object-changed event with the recycler (and again when
  // undone). The first form finishes at the model's normalization time. LogicException of code 2
  // for an object that is no recycler, of code 0 "Recycler is not in progress." without a run.
  // All or nothing: a step that fails takes back the steps before it.
  [[nodiscard]] UndoPtr Finish(const std::shared_ptr<SceneObject>& recycler, SpSceneWrapper& scene,
                               bool andStartNext);
  [[nodiscard]] UndoPtr Finish(const std::shared_ptr<SceneObject>& recycler, SpSceneWrapper& scene,
                               base::DateTime now, bool andStartNext);
  // The same, its states put into `undo`: an empty sink records nothing (the normalization's
  // recycle events), and a failing next run still takes this run's end back.
  void Finish(const std::shared_ptr<SceneObject>& recycler, SpSceneWrapper& scene,
              base::DateTime now, bool andStartNext, UndoSink<IGameplayModel>& undo);

 private:
  // The static data a finish starts the next run over, with the rows it found last by their ids:
  // read afresh outside a normalization pass and at a pass's first finish, then kept for the
  // pass (the rows found only, so a missing one is looked up, and reported, again).
  struct RunRows {
    std::shared_ptr<const StaticData> data;
    std::shared_ptr<const InventoryItemType> item;
    std::shared_ptr<const SceneObjectType> object;
    uint64_t pass = 0;
    InventoryItemTypeId itemId{};
    SceneObjectTypeId objectId{};
  };
  // The pass's kept rows, or outside a pass `fresh`, filled.
  RunRows& Rows(RunRows& fresh) const;
  static const InventoryItemType* ItemRow(RunRows& rows, InventoryItemTypeId id);
  static const SceneObjectType* ObjectRow(RunRows& rows, SceneObjectTypeId id);
  // The look-ups behind the three, out of their common road.
  RunRows& ReadRows(RunRows& rows, uint64_t pass) const;
  static const InventoryItemType* ReadItemRow(RunRows& rows, InventoryItemTypeId id);
  static const SceneObjectType* ReadObjectRow(RunRows& rows, SceneObjectTypeId id);

  // Start over the recycler's type row (null: not a recycler), in the recycler's storage when
  // found (null: looked up in the scene's container), with the item that
  // Items().Of(type, Regular) lists first when known (null: found so), the run written into the
  // record `spare` points to when given (else a new record), taken from it once nothing can fail.
  void StartIn(const SceneObjectType* objectType, const InventoryItemType& type,
               const std::shared_ptr<SceneObject>& inside, SpSceneWrapper& on,
               InventoryStorageWrapper* found, const std::shared_ptr<InventoryItem>& first,
               std::shared_ptr<ItemRecyclingProgress>* spare, base::DateTime now,
               UndoSink<IGameplayModel>& undo);

  mutable RunRows _rows;
};

}  // namespace game
