/*
 * Prices, starts and finishes the runs in which a recycler turns a stored item into soft currency
 * over time. A start withdraws one unit and writes a progress record; a finish moves that record's
 * currency onto the recycler and may start another run of the same item type. The Start and Finish
 * overloads lead to the ones taking an UndoSink, and StartIn does the work of a start for both.
 * Static rows read during a normalization pass are kept in `_rows` and serve until the pass number
 * changes.
 */
#include "game/models/gameplay/modules/recycling/sp_recycling_wrapper.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_index.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/normalization/normalization_pass.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo_sink.h"
#include "game/models/protocol/error_codes.h"
#include "logging/log_manager.h"

namespace game {
namespace {

// The recycler's storage when a run of the type can start there (it holds a unit of it in a
// regular slot), else null; over the scene's read view or its editable one.
template <class TScene>
auto RecyclerStartStorage(const InventoryItemType& type, const SceneObject& recycler, TScene& on)
    -> decltype(on.Inventory()->Storage(&recycler)) {
  // The return type is spelled out in the signature because the body returns both nullptr and a
  // storage, from which plain `auto` could not be deduced.
  if (!recycler.IsRecycler()) return nullptr;
  auto* inventory = on.Inventory();
  auto storage = inventory ? inventory->Storage(&recycler) : nullptr;
  if (!storage || !storage->CanWithdraw(type.Id, 1, SlotTypeId::Regular)) return nullptr;
  return storage;
}

// The first item of the type at a Regular slot, in slot order, when one walk of the record shows
// that Items().Of(type, Regular).front() names it and that CanWithdraw(type, 1, Regular) holds: it
// has a unit, and its slot is the first listed with its index, so the withdrawal's walk meets it.
// Null where either might answer otherwise (no such item, an empty first one, an index listed
// before, a slot outside every range): those go the two full roads.
std::shared_ptr<InventoryItem> FirstRunItem(const InventoryStorageWrapper& storage,
                                            InventoryItemTypeId type) {
  const InventoryStorage& record = storage.Data();
  const std::vector<SlotRange>& ranges = storage.Type().Slots;
  const std::shared_ptr<InventoryItem>* first = nullptr;
  size_t firstPosition = 0;
  for (size_t position = 0; position < record.Slots.size(); ++position) {
    const InventorySlot* slot = record.Slots[position].get();
    if (!slot) continue;
    const int32_t index = slot->Index;
    const auto range = std::find_if(ranges.begin(), ranges.end(),
                                    [index](const SlotRange& r) { return r.Contains(index); });
    // The walk goes on after a match just for this test: one slot outside the ranges, even a late
    // one, sends the caller to the full lookup.
    if (range == ranges.end()) return nullptr;
    if (first || range->Type != SlotTypeId::Regular) continue;
    const auto found = record.Items.find(slot->ItemId);
    if (found == record.Items.end() || !found->second || found->second->TypeId != type) continue;
    // Points into the record's item map, which nothing changes during the walk, so no reference
    // count is touched until the return.
    first = &found->second;
    firstPosition = position;
  }
  if (!first || (*first)->Count() < 1) return nullptr;
  // The first listed with its index: no slot before it has that index, as the storage's index
  // would find.
  const int32_t firstIndex = record.Slots[firstPosition]->Index;
  if (firstIndex == InventoryStorageIndex::kNoSlot) return nullptr;
  // With slot indices 4, 7, 4 and the item in the third slot, the first slot shares index 4, so
  // the answer is null.
  for (size_t position = 0; position < firstPosition; ++position) {
    const InventorySlot* slot = record.Slots[position].get();
    if (slot && slot->Index == firstIndex) return nullptr;
  }
  return *first;
}

logging::ILog& RecyclingLog() {
  // The logger is fetched on the first call, and later calls reuse the reference.
  static logging::ILog& log = logging::LogManager::GetLogger("SpRecyclingWrapper");
  return log;
}

// Being noreturn, it lets callers dereference the recycler parts right after their check.
[[noreturn]] void ThrowNotRecycler(const SceneObject& sceneObject) {
  throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectTypeMismatch),
                             "Invalid object type: '{0}'.", sceneObject.TypeId);
}

}  // namespace

// An unknown id or absent static data means false here, not an exception.
bool SpRecyclingWrapper::CanStart(InventoryItemTypeId id, const SceneObject& inside,
                                  const ISpSceneWrapperReadonly& on) const {
  const std::shared_ptr<const InventoryItemType> type = Static ? AsType(id, *Static) : nullptr;
  return type && CanStart(*type, inside, on);
}

bool SpRecyclingWrapper::CanStart(const InventoryItemType& type, const SceneObject& inside,
                                  const ISpSceneWrapperReadonly& on) const {
  return RecyclerStartStorage(type, inside, on) != nullptr;
}

// Adds up the seconds that the boost would skip and lets the crafting module turn them into a
// price, so that recycling has no price formula of its own.
Resources SpRecyclingWrapper::BoostPrice(const SceneObject& recycler, bool all) const {
  if (!recycler.IsRecycler()) ThrowNotRecycler(recycler);
  const RecyclerObjectInfo& info = *recycler.BuildingInfo->RecyclerInfo;
  // An idle recycler costs nothing: the result is a default Resources, and neither the clock nor
  // the crafting module is needed.
  if (!info.Progress) return Resources();
  SpUserWrapper& user = Model().User();
  const SpUserNormalizationWrapper* normalization = user.Normalization();
  const CraftingWrapper* crafting = user.Crafting();
  if (!normalization || !crafting) {
    throw base::InvalidOperationException("Recycling boosts need the model's clock and crafting.");
  }
  double seconds = (info.Progress->Until - normalization->Time()).TotalSeconds();
  if (all) {
    const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
    const auto objectType = data && data->UserScene ? data->UserScene->Object(recycler) : nullptr;
    const auto itemType = Static ? AsType(info.Progress->TypeId, *Static) : nullptr;
    const double acceleration = objectType && objectType->IsRecycler()
                                    ? objectType->BuildingInfo->RecyclerInfo->SpeedAcceleration
                                    : 0;
    // Acceleration shortens a run by the divisor (acceleration + 1): 60 s at 0.5 gives 60 / 1.5 =
    // 40 s. A missing item row makes the stored items add no time, and a missing object row counts
    // as no acceleration.
    const double run = itemType && itemType->RecyclingInfo
                           ? itemType->RecyclingInfo->Duration.TotalSeconds() / (acceleration + 1)
                           : 0;
    SpScenesWrapper* scenes = user.Scenes();
    SpSceneWrapper* scene = scenes ? scenes->Current() : nullptr;
    InventoryWrapper* inventory = scene ? scene->Inventory() : nullptr;
    const auto storage = inventory ? inventory->Storage(&recycler) : nullptr;
    // The unit being recycled has left the storage already, so it is not counted twice.
    const int32_t count =
        storage ? storage->Items().CountOf(info.Progress->TypeId, SlotTypeId::Regular) : 0;
    // With 10 s left on the current run, 40 s per run and 3 stored items, the price is asked for
    // 10 + 40 * 3 = 130 s.
    seconds += run * count;
  }
  return crafting->BoostPrice(seconds);
}

SpRecyclingWrapper::UndoPtr SpRecyclingWrapper::Start(InventoryItemTypeId id,
                                                      const std::shared_ptr<SceneObject>& inside,
                                                      SpSceneWrapper& on, base::DateTime now) {
  if (!Static) throw base::InvalidOperationException("Recycling needs the static data.");
  return Start(*RequiredType(id, *Static), inside, on, now);
}

// Runs the sink version with a sink of its own and returns the gathered undo steps as one state.
SpRecyclingWrapper::UndoPtr SpRecyclingWrapper::Start(const InventoryItemType& type,
                                                      const std::shared_ptr<SceneObject>& inside,
                                                      SpSceneWrapper& on, base::DateTime now) {
  UndoSink<IGameplayModel> sink;
  Start(type, inside, on, now, sink);
  return sink.Take();
}

void SpRecyclingWrapper::Start(const InventoryItemType& type,
                               const std::shared_ptr<SceneObject>& inside, SpSceneWrapper& on,
                               base::DateTime now, UndoSink<IGameplayModel>& undo) {
  if (!inside) throw base::ArgumentNullException("inside");
  const std::shared_ptr<IStaticDataService> service = Static.Get();
  if (!service) throw base::InvalidOperationException("Recycling needs the static data.");
  const std::shared_ptr<const StaticData> data = service->Data();
  const auto objectType = data && data->UserScene ? data->UserScene->Object(*inside) : nullptr;
  // The three nulls make StartIn look up the storage and the item and allocate the progress
  // record. `objectType` is held here for the whole call, because StartIn gets a bare pointer to
  // it.
  StartIn(objectType.get(), type, inside, on, nullptr, nullptr, nullptr, now, undo);
}

// Chooses between the cache and the caller's `fresh`. Pass 0 counts as no pass: the rows then go
// into `fresh` and last no longer than the caller keeps it. With pass 7 cached, a call in pass 7
// reuses `_rows` and one in pass 8 reads them again.
SpRecyclingWrapper::RunRows& SpRecyclingWrapper::Rows(RunRows& fresh) const {
  const uint64_t pass = CurrentNormalizationPass();
  // Without the test for 0, rows marked with pass 0 would be taken as current.
  if (pass != 0 && _rows.pass == pass) return _rows;
  return ReadRows(pass == 0 ? fresh : _rows, pass);
}

SpRecyclingWrapper::RunRows& SpRecyclingWrapper::ReadRows(RunRows& rows, uint64_t pass) const {
  const std::shared_ptr<IStaticDataService> service = Static.Get();
  // The reset also drops the item and object rows. ItemRow and ObjectRow compare just the id, so a
  // row left over from earlier static data would otherwise be returned as a hit.
  rows = RunRows();
  rows.data = service ? service->Data() : nullptr;
  rows.pass = pass;
  return rows;
}

// Remembers the last type asked for. The pointer is owned by `rows` and holds until another id is
// read or the rows are reset. An unknown id gives null and is looked up again on the next call,
// because a hit needs a row.
const InventoryItemType* SpRecyclingWrapper::ItemRow(RunRows& rows, InventoryItemTypeId id) {
  return rows.item && rows.itemId == id ? rows.item.get() : ReadItemRow(rows, id);
}

const InventoryItemType* SpRecyclingWrapper::ReadItemRow(RunRows& rows, InventoryItemTypeId id) {
  rows.item = rows.data ? AsType(id, *rows.data) : nullptr;
  rows.itemId = id;
  return rows.item.get();
}

// Works like ItemRow, with a separate entry, so reading an object row does not disturb the item
// row.
const SceneObjectType* SpRecyclingWrapper::ObjectRow(RunRows& rows, SceneObjectTypeId id) {
  return rows.object && rows.objectId == id ? rows.object.get() : ReadObjectRow(rows, id);
}

const SceneObjectType* SpRecyclingWrapper::ReadObjectRow(RunRows& rows, SceneObjectTypeId id) {
  // Absent scene data gives null, which StartIn reports as an object of the wrong type.
  rows.object = rows.data && rows.data->UserScene ? rows.data->UserScene->Object(id) : nullptr;
  rows.objectId = id;
  return rows.object.get();
}

// Does the start with whatever the caller has at hand: a null `found` or `first` is looked up, and
// an empty `spare` means a new record. A given `first` must be an item of `type` in that storage,
// which is not checked here. Lookups, arithmetic and allocation come before the withdrawal, and
// the recycler is written after it, so a throw in between leaves its progress untouched.
void SpRecyclingWrapper::StartIn(const SceneObjectType* objectType, const InventoryItemType& type,
                                 const std::shared_ptr<SceneObject>& inside, SpSceneWrapper& on,
                                 InventoryStorageWrapper* found,
                                 const std::shared_ptr<InventoryItem>& first,
                                 std::shared_ptr<ItemRecyclingProgress>* spare, base::DateTime now,
                                 UndoSink<IGameplayModel>& undo) {
  if (!inside) throw base::ArgumentNullException("inside");
  // Both the object and its static row must be recyclers, as the code below reads the recycler
  // part of each.
  if (!inside->IsRecycler() || !objectType || !objectType->IsRecycler()) {
    ThrowNotRecycler(*inside);
  }
  const double acceleration = objectType->BuildingInfo->RecyclerInfo->SpeedAcceleration;
  InventoryWrapper* inventory = found ? nullptr : on.Inventory();
  if (!found && !inventory) {
    throw core::LogicException("Storage for object '{0}' was not found.", inside->TypeId);
  }
  // The storage and the item given are used as they are, not copied.
  std::shared_ptr<InventoryStorageWrapper> lookedUp;
  // `lookedUp` owns the storage for the rest of the function, while `storage` is a bare pointer.
  if (!found) lookedUp = inventory->RequiredStorage(inside.get());
  InventoryStorageWrapper* const storage = found ? found : lookedUp.get();
  std::shared_ptr<InventoryItem> firstFound;
  if (!first) {
    const auto items = storage->Items().Of(type.Id, SlotTypeId::Regular);
    if (items.empty() || !items.front()) {
      throw core::LogicException("Item with id '{0}' was not found.", ToString(type.Id));
    }
    firstFound = items.front();
  }
  // Binds to one of two existing pointers without a copy, which is why `firstFound` is declared
  // outside the block that fills it.
  const std::shared_ptr<InventoryItem>& item = first ? first : firstFound;

  // The item is of the type: its row is the type's.
  const std::optional<double> percent = item->DurabilityPercent(type);
  // A wear share that is no finite number of at least 0 counts as none.
  const double factor = percent && std::isfinite(*percent) && *percent >= 0 ? *percent / 100 : 1;
  const std::shared_ptr<RecyclerObjectInfo>& recycler = inside->BuildingInfo->RecyclerInfo;
  // A wear share of 50 percent on a type worth 25 gives 0.5 * 25 = 12.5, which is rounded further
  // down.
  const double amount = factor * recycler->SoftCurrencyFor(type);
  // The same formula as in BoostPrice, so the price and the real run length agree. A type without
  // a recycling row gets 0 s, a run that ends at the moment it starts.
  const double duration =
      (type.RecyclingInfo ? type.RecyclingInfo->Duration.TotalSeconds() : 0) / (acceleration + 1);
  // An acceleration of -1 divides by zero and one below -1 turns a positive duration negative;
  // both are refused before the item is touched. Finish catches this exception type and leaves the
  // recycler idle.
  if (!std::isfinite(duration) || duration < 0) {
    throw base::InvalidOperationException(
        base::Format("Invalid recycling time of '{0}': {1} s.", ToString(type.Id), duration));
  }

  // A run yields at least 1, so 0.2 becomes 1, and halves go up: 12.5 becomes 13.
  const auto currency = Rounded(std::max(amount, 1.0), MidpointRounding::AwayFromZero);
  // Converts seconds to milliseconds, so 40 s becomes 40000. It stands before the withdrawal so
  // that a failing conversion costs no item.
  const base::DateTime until = now + CheckedMilliseconds(duration * 1000, "seconds");
  // Allocated ahead of the withdrawal, so running out of memory cannot lose the item. With a spare
  // record there is nothing to allocate.
  std::shared_ptr<ItemRecyclingProgress> made =
      spare && *spare ? nullptr : std::make_shared<ItemRecyclingProgress>();

  // The storage reports its undo steps for the shared model, so they are wrapped for the gameplay
  // model. When the caller records nothing, no such steps are gathered.
  if (undo.Records()) {
    UndoSink<ISharedModel> subtracted;
    storage->Subtract(item, 1, subtracted);
    undo.Save(UndoState::AsGameplay(subtracted.Take()));
  } else {
    UndoSink<ISharedModel> none = UndoSink<ISharedModel>::Empty();
    storage->Subtract(item, 1, none);
  }
  // Written once nothing can fail: a spare record is the run a failure puts back.
  std::shared_ptr<ItemRecyclingProgress> progress = made ? std::move(made) : std::move(*spare);
  // A reused record still carries the finished run's values, so these fields are written over.
  // Completed starts at 0, and Finish raises it when the run continues a series.
  progress->TypeId = type.Id;
  progress->SoftCurrency = currency;
  progress->From = now;
  progress->Until = until;
  progress->Completed = 0;
  std::shared_ptr<ItemRecyclingProgress> former =
      std::exchange(recycler->Progress, std::move(progress));
  if (undo.Records()) {
    // The captures keep the recycler's record and the former progress alive as long as the undo
    // step. The former progress is null if the recycler was idle.
    undo.Save([recycler, former = std::move(former)]() { recycler->Progress = former; });
  }
}

SpRecyclingWrapper::UndoPtr SpRecyclingWrapper::Finish(const std::shared_ptr<SceneObject>& recycler,
                                                       SpSceneWrapper& scene, bool andStartNext) {
  SpUserNormalizationWrapper* normalization = Model().User().Normalization();
  if (!normalization) throw base::InvalidOperationException("Recycling needs the model's clock.");
  // Without a time from the caller, the model's clock gives the moment from which a next run
  // counts.
  return Finish(recycler, scene, normalization->Time(), andStartNext);
}

SpRecyclingWrapper::UndoPtr SpRecyclingWrapper::Finish(const std::shared_ptr<SceneObject>& recycler,
                                                       SpSceneWrapper& scene, base::DateTime now,
                                                       bool andStartNext) {
  UndoSink<IGameplayModel> sink;
  Finish(recycler, scene, now, andStartNext, sink);
  return sink.Take();
}

// Does not compare `now` with the run's end, which is what lets a boost finish a run early; `now`
// serves just as the start of the next run.
void SpRecyclingWrapper::Finish(const std::shared_ptr<SceneObject>& recycler, SpSceneWrapper& scene,
                                base::DateTime now, bool andStartNext,
                                UndoSink<IGameplayModel>& undo) {
  if (!recycler) throw base::ArgumentNullException("recycler");
  if (!recycler->IsRecycler()) ThrowNotRecycler(*recycler);
  const std::shared_ptr<RecyclerObjectInfo>& info = recycler->BuildingInfo->RecyclerInfo;
  // Throws on an idle recycler, so `finished` below is not null.
  info->EnsureIsInProgress();
  // Taking the record off the recycler first leaves `finished` as its possible sole owner, which
  // the reuse below depends on, and keeps it at hand for a rollback.
  std::shared_ptr<ItemRecyclingProgress> finished = std::exchange(info->Progress, nullptr);

  const int32_t formerCurrency = info->SoftCurrency;
  // A recycler holding 100 that finishes a run worth 13 now holds 113. The former sum is kept
  // because a saturated addition could not be reversed by subtracting.
  info->SoftCurrency = SaturatingAdd(formerCurrency, finished->SoftCurrency);
  // The next run's states join after this run's: Start either succeeds or changes nothing.
  UndoSink<IGameplayModel> next = undo.Alike<IGameplayModel>();
  if (andStartNext) {
    try {
      // CanStart's checks, their type row, storage and (when one walk finds it) item then serving
      // the start: nothing changes them in between.
      // One static data serves the type rows and the start; the storage is the one the
      // inventory wrapper holds, which nothing up to the withdrawal replaces.
      RunRows fresh;
      RunRows& rows = Rows(fresh);
      const InventoryItemType* type = ItemRow(rows, finished->TypeId);
      // A type that is no longer known leaves the storage null, so the recycler goes idle without
      // an error.
      InventoryWrapper* inventory = type && recycler->IsRecycler() ? scene.Inventory() : nullptr;
      InventoryStorageWrapper* storage =
          inventory && recycler->StorageInfo
              ? inventory->HeldStorage(recycler->StorageInfo->StorageId)
              : nullptr;
      std::shared_ptr<InventoryItem> item = storage ? FirstRunItem(*storage, type->Id) : nullptr;
      // A null item is not yet a refusal: if the storage can still give one unit, StartIn searches
      // for the item itself. Otherwise the storage is dropped and no run starts.
      if (!item && storage && !storage->CanWithdraw(type->Id, 1, SlotTypeId::Regular)) {
        storage = nullptr;
      }
      if (storage) {
        // Without undo, the finished run's record, when nothing else holds it, is the next
        // run's.
        const int32_t completed = finished->Completed;
        // `completed` was read beforehand because StartIn resets the field when it reuses the
        // record. The record is not reused while undo is recorded or someone else holds it, since
        // they would see the new run's values in it.
        StartIn(ObjectRow(rows, recycler->TypeId), *type, recycler, scene, storage, item,
                !undo.Records() && finished.use_count() == 1 ? &finished : nullptr, now, next);
        // Carries the series on: after a run with Completed 4, the next one has 5.
        if (ItemRecyclingProgress* started = info->Progress.get()) {
          started->Completed = SaturatingAdd(completed, 1);
        }
      }
    } catch (const base::InvalidOperationException& e) {
      // A next run of an invalid length is not started: the recycler goes idle.
      RecyclingLog().Error(e.what());
    } catch (...) {
      // For other exceptions the whole finish is taken back before the rethrow. `finished` still
      // holds the old run, as StartIn moves a spare out after its last step that can throw.
      info->Progress = finished;
      info->SoftCurrency = formerCurrency;
      throw;
    }
  }
  if (undo.Records()) {
    // This step and the next run's both write Progress. The next run's puts back null and this one
    // the finished record, so this one, saved first, has to be played last.
    undo.Save([info, formerCurrency, finished]() {
      info->Progress = finished;
      info->SoftCurrency = formerCurrency;
    });
    undo.Save(next.Take());
  }

  SpScenesWrapper* scenes = Model().User().Scenes();
  // Queued once per finish, after the currency and the next run are in place.
  if (scenes) scenes->OnObjectChanged.Enqueue(recycler);
  if (!undo.Records()) return;
  // A weak pointer keeps the undo step from prolonging the life of the scenes wrapper. If the
  // wrapper is absent or gone by then, the step does nothing.
  const std::weak_ptr<SpScenesWrapper> weakScenes =
      scenes ? std::static_pointer_cast<SpScenesWrapper>(scenes->shared_from_this()) : nullptr;
  // An undo changes the recycler as well, so it queues the same notification.
  undo.Save([weakScenes, recycler]() {
    if (const auto owner = weakScenes.lock()) owner->OnObjectChanged.Enqueue(recycler);
  });
}

}  // namespace game
