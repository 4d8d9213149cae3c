#pragma once

// One bench of the home sector on the crafting sub-tab of the player information tab: its icon
// and name, its result slot and what it is doing (0 crafting, 1 results to collect, 2 anything
// else). While its order is active it refreshes on every normalization tick and follows the
// crafting time; once the order is gone it shows its status again. Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/crafting/crafted_item_view_model.h"

namespace game {

struct SceneObject;

class BenchesInfoViewModel final : public RootGameplayRefreshableViewModel,
                                   public core::ISettableViewModel<int32_t> {
 public:
  enum Status : int32_t { Crafting = 0, Crafted = 1, Other = 2 };

  core::IntProperty BenchIconIndex;
  core::StringProperty BenchName;
  std::shared_ptr<CraftedItemViewModel> CraftedItem = std::make_shared<CraftedItemViewModel>();
  core::IntProperty CraftingStatus;

  VIEW_MODEL(BenchesInfoViewModel, RootGameplayRefreshableViewModel, VM_FIELD(BenchIconIndex),
             VM_FIELD(BenchName), VM_FIELD(CraftedItem), VM_FIELD(CraftingStatus))

  // The bench's scene-object id; the row fills itself at its next refresh, queued here.
  void Set(const int32_t& benchId) override;
  int32_t BenchId() const noexcept { return _benchId; }

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  std::shared_ptr<SceneObject> Bench(const IGameplayModelReadonly& model) const;
  void GetBenchStatus(core::GuardRef<IGameplayModelReadonly> guard, const SceneObject& bench);

  int32_t _benchId = 0;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
