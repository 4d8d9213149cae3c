#pragma once

// The assembly panel of an iterative workstation: the object its next level becomes (icon), its
// name and description, one cell per ingredient of its upgrade with the placed and required
// counts, and the upgrade: once every ingredient is placed the panel sends the object's upgrade by
// itself, shows it running until its time has passed, then opens the workbench form of the bench
// the workstation became. A refused upgrade is sent again only when the placed counts change or
// after the next Set.
//
// Threads: main thread only; the command's callbacks hold the panel weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/inventory_item_view_model.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/crafting/ingredient_view_model.h"
#include "game/view_models/modules/crafting/iterative_ingridient_view_model.h"

namespace game {

struct SceneObjectType;

class AssembleItemViewModel : public GameplayRefreshableViewModel,
                              public core::ISettableViewModel<int32_t> {
 public:
  core::Collection<IterativeIngridientViewModel> RequiredItems;
  std::shared_ptr<InventoryItemViewModel> IconId = std::make_shared<InventoryItemViewModel>();
  core::StringProperty Header;
  core::StringProperty Description;
  core::BoolProperty UpgradeInProgress;
  core::DoubleProperty CurrentUpgradeTime;
  core::DoubleProperty MaxUpgradeTime;

  VIEW_MODEL(AssembleItemViewModel, GameplayRefreshableViewModel, VM_FIELD(RequiredItems),
             VM_FIELD(IconId), VM_FIELD(Header), VM_FIELD(Description), VM_FIELD(UpgradeInProgress),
             VM_FIELD(CurrentUpgradeTime), VM_FIELD(MaxUpgradeTime))

  // The workstation's object id; forgets a running or refused upgrade of an earlier Set.
  void Set(const int32_t& value) override;
  // The behaviour handed to the ingredient cells, and the action run when the server has
  // accepted the upgrade (either may be none).
  void SetCallBacks(const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour,
                    std::function<void()> onFinishCraft);
  // The upgrade has started: its times and the tick refresh.
  void UpgradeStart();

  // Whether the first storage of the type's storage type holds every upgrade ingredient's count.
  static bool IsAllIngredientsPlaced(const IGameplayModelReadonly& model,
                                     const SceneObjectType& type);
  std::vector<std::shared_ptr<IngredientParams>> GetIngredientParams(
      const IGameplayModelReadonly& model, const SceneObjectType& type) const;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void SendUpgrade(std::vector<int64_t> placed);
  void OpenWorkbenchAfterUpgrade(const IGameplayModelReadonly& model);

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _model =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();

  std::weak_ptr<IInventoryBehaviour> _inventoryBehaviour;
  std::function<void()> _onFinishCraft;
  int32_t _objectId = 0;
  std::optional<SceneObjectTypeId> _nextObjectId;
  base::DateTime _startTime;
  bool _upgradeStart = false;
  // The placed counts of the last refused upgrade; none when none was refused since Set.
  std::optional<std::vector<int64_t>> _refusedWith;
};

}  // namespace game
