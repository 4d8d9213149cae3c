#pragma once

// The information tab of an adventure quest: who gives it, its description and faction, and the
// required items still missing from the giver's storage. The adventure-quest form shows it with a
// callback that switches to the tasks tab; the factions form shows it without one.
//
// Threads: main thread only; refreshes under the refresh queue's read guard.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/adventure_quests/navigation/adventure_quest_form_navigation.h"

namespace game {

// One missing required item: its type and its tooltip.
class AdventureQuestInventoryItemViewModel final
    : public core::RootSimpleViewModel,
      public core::ISettableViewModel<InventoryItemTypeId> {
 public:
  core::IntProperty TypeId;
  core::Property<DescriptionTooltipData> Tooltip;

  VIEW_MODEL(AdventureQuestInventoryItemViewModel, core::RootSimpleViewModel, VM_FIELD(TypeId),
             VM_FIELD(Tooltip))

  void Set(const InventoryItemTypeId& typeId) override;

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

class AdventureQuestInfoTabViewModel final : public GameplayRefreshableViewModel {
 public:
  using TabChanged = std::function<void(AdventureQuestFormNavigation::Tab)>;

  core::Collection<AdventureQuestInventoryItemViewModel> RequiredItems;
  core::IntProperty FactionType;
  core::IntProperty GiverId;
  core::StringProperty GiverName;
  core::StringProperty Description;
  core::BoolProperty IsTasksCompleted;
  core::BoolProperty IsMoreDetailsVisibility;

  VIEW_MODEL(AdventureQuestInfoTabViewModel, GameplayRefreshableViewModel, VM_FIELD(RequiredItems),
             VM_FIELD(FactionType), VM_FIELD(GiverId), VM_FIELD(GiverName), VM_FIELD(Description),
             VM_FIELD(IsTasksCompleted), VM_FIELD(IsMoreDetailsVisibility), VM_COMMAND(MoreDetails))

  // Only stores the three; they take effect at the next refresh.
  void Set(std::optional<int32_t> giverId, std::optional<int32_t> sceneId, TabChanged onTabChanged);
  // Switches the form to the tasks tab; nothing without a callback.
  void MoreDetails();

  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  std::optional<int32_t> _giverId;
  std::optional<int32_t> _sceneId;
  TabChanged _onTabChanged;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
