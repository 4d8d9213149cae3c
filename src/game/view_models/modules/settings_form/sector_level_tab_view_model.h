#pragma once

// The development or defence block of the player information tab: the home sector's level of
// one development kind, the next level and the buildings it requires. At the top level both
// indicators show it and the list shows its own requirements. Incomplete static data shows what
// it can: no sector is level 0, an empty table has no next level, requirement rows without
// object types or with unknown ones are left out (one warning a fill). Main thread.

#include <memory>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_development_info.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/settings/required_item_view_model.h"
#include "game/view_models/modules/settings/sector_level_indicator_view_model.h"

namespace game {

class SectorLevelTabViewModel final : public core::SimpleViewModel {
 public:
  std::shared_ptr<SectorLevelIndicatorViewModel> CurrentLevel =
      std::make_shared<SectorLevelIndicatorViewModel>();
  std::shared_ptr<SectorLevelIndicatorViewModel> NextLevel =
      std::make_shared<SectorLevelIndicatorViewModel>();
  core::BoolProperty HasNextLevel;
  core::Collection<RequiredItemViewModel> RequiredBuildings;

  VIEW_MODEL(SectorLevelTabViewModel, core::SimpleViewModel, VM_FIELD(CurrentLevel),
             VM_FIELD(NextLevel), VM_FIELD(HasNextLevel), VM_FIELD(RequiredBuildings))

  void Set(core::GuardRef<IGameplayModelReadonly> guard, SceneDevelopmentTypeId kind);

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game
