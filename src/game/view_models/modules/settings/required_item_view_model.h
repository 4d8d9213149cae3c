#pragma once

// One building a development level of the home sector requires: its icon, its name (with its
// level for an upgraded building), the count asked for and whether the sector holds that many.
// A building of a higher level of the same chain counts for the lower ones. Main thread.

#include <cstdint>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/scene_objects/values/scene_object_graphic_skin_info.h"

namespace game {

struct RequiredItemData {
  int32_t TypeId = 0;  // a scene-object type id
  int32_t Count = 0;
};

class RequiredItemViewModel final
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           RequiredItemData> {
 public:
  using Data = RequiredItemData;

  static constexpr std::string_view RequiredBuildingLevelKey =
      "l10n:settings-form/user-info-tab/required-building-level#label";

  core::Property<SceneObjectGraphicSkinInfo> Id;
  core::BoolProperty Done;
  core::StringProperty Description;
  core::StringProperty Count;

  VIEW_MODEL(RequiredItemViewModel, core::RootSimpleViewModel, VM_FIELD(Id), VM_FIELD(Done),
             VM_FIELD(Description), VM_FIELD(Count))

  // A type the static data lacks shows nothing but the count.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard, const Data& data) override;

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
