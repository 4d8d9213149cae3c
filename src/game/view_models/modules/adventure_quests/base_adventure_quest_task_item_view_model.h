#pragma once

// The base of the adventure-quest task cells: the required item, how many of it the quest
// giver's storage already holds and whether that is enough, the highlight the tasks list sets for
// the item the player selected, and drops that only an item of the required type passes, handed
// to the tasks tab (the record's moving behaviour) to deliver. The tasks tab sets the cell with
// its record at every refresh, under the refresh's read guard.
//
// Threads: main thread only.

#include <concepts>
#include <cstdint>
#include <memory>

#include "core/models/guards/guard.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_giver.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_task_item_params.h"
#include "game/view_models/modules/inventory/base_interactable_item_view_model.h"

namespace game {

template <class T>
requires std::derived_from<T, AdventureQuestTaskItemParams>
class BaseAdventureQuestTaskItemViewModel : public BaseInteractableItemViewModel<T> {
  using Base = BaseInteractableItemViewModel<T>;

 public:
  core::IntProperty RequiredCount;
  core::BoolProperty NotEnough;
  core::BoolProperty IsHighlight;  // set by the tasks list
  core::BoolProperty IsCompleted;

  VIEW_MODEL(BaseAdventureQuestTaskItemViewModel, Base, VM_FIELD(RequiredCount),
             VM_FIELD(NotEnough), VM_FIELD(IsHighlight), VM_FIELD(IsCompleted))

  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const std::shared_ptr<T>& params) override {
    Base::Set(guard, params);
    if (!params) return;
    this->ItemTypeId->Set(static_cast<int32_t>(params->TypeId));
    RequiredCount.Set(params->RequiredCount);
    this->Count.Set(CurrentCount(guard));
    NotEnough.Set(this->Count.Value() < RequiredCount.Value());
    IsCompleted.Set(this->Count.Value() == RequiredCount.Value());
    this->ItemName.Set(QuestItemName(params->TypeId, *this->_staticData, *this->_localization));
    this->TooltipDescription.Set(
        QuestItemTooltip(params->TypeId, *this->_staticData, *this->_localization));
  }

  // The units of the required type in the giver's first regular slot holding it; the record's
  // slot index moves to that slot, so that a later move to the record targets it. 0 without a
  // record, a storage or such a slot.
  int32_t CurrentCount(const core::GuardRef<IGameplayModelReadonly>& guard) {
    const auto& params = this->_itemLocation;
    if (!params) return 0;
    const auto* inventory = CurrentSceneInventory(*guard.Model());
    const auto storage = inventory ? inventory->Storage(params->StorageId()) : nullptr;
    if (!storage) return 0;
    const auto held = FirstRegularWith(*storage, params->TypeId);
    if (!held) return 0;
    params->SetIndex(held->Slot);
    return held->Item->Count();
  }

  // Whether the selected inventory cell holds an item of the type this cell shows.
  bool NeedHighlightItem(const core::GuardRef<IGameplayModelReadonly>& guard,
                         const std::shared_ptr<IInventoryItem>& item) const {
    if (!item || !item->Selected()) return false;
    const auto location = item->Location();
    if (!location) return false;
    const auto held = ItemAtLocation(*guard.Model(), *location);
    return held && static_cast<int32_t>(held->TypeId) == this->ItemTypeId->Value();
  }

  // Whether the item at `from` is of the required type; false for no location, an empty slot or
  // a slot that has gone.
  bool CanPutItem(const std::shared_ptr<IItemLocation>& from) {
    if (!from || !this->_itemLocation) return false;
    auto guard = this->_modelService->ReadOrUseCurrent();
    const auto held = ItemAtLocation(*guard.Model(), *from);
    return held && held->TypeId == this->_itemLocation->TypeId;
  }

  // An item of another type is ignored without a message.
  void OnDrop(std::shared_ptr<IItemLocation> from) override {
    if (!from || !this->_itemLocation) return;
    const auto behaviour = this->_itemLocation->MovingBehaviour();
    if (!behaviour || !CanPutItem(from)) return;
    behaviour->MoveItemTo(from, this->_itemLocation);
  }

 protected:
  BaseAdventureQuestTaskItemViewModel() = default;
};

}  // namespace game
