#pragma once

// The small cells of effects: a row of the effect list popup (the effect's power and name), an
// icon cell of one effect type, and a row naming an effect with the location type that applies
// it. Rows for what the data lacks show empty texts; a type the hero no longer holds shows its
// name with an empty power.
//
// Threads: main thread only.

#include <cstdint>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

// One effect of a status offer with the power the hero holds: "{0}% {1}" of the power text and
// the effect type's name.
class EffectSimpleItemViewModel final
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>, EffectTypeId> {
 public:
  core::StringProperty EffectName;
  core::IntProperty Icon;  // the effect type id

  VIEW_MODEL(EffectSimpleItemViewModel, core::RootSimpleViewModel, VM_FIELD(EffectName),
             VM_FIELD(Icon))

  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const EffectTypeId& typeId) override;

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

class EffectIconViewModel final : public core::RootSimpleViewModel,
                                  public core::ISettableViewModel<EffectTypeId> {
 public:
  core::IntProperty Id;  // the effect type id

  VIEW_MODEL(EffectIconViewModel, core::RootSimpleViewModel, VM_FIELD(Id))

  void Set(const EffectTypeId& value) override;
};

// The input of a location effect row.
struct LocationEffectItemData {
  SceneTypeId LocationId{};
  EffectTypeId EffectId{};
};

// An effect and the location type that applies it.
class LocationEffectItemViewModel final : public core::RootSimpleViewModel,
                                          public core::ISettableViewModel<LocationEffectItemData> {
 public:
  using Data = LocationEffectItemData;

  core::IntProperty Id;              // the effect type id
  core::StringProperty Description;  // the effect's name
  core::StringProperty Location;     // the location type's name

  VIEW_MODEL(LocationEffectItemViewModel, core::RootSimpleViewModel, VM_FIELD(Id),
             VM_FIELD(Description), VM_FIELD(Location))

  void Set(const Data& data) override;

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
