#pragma once

// One active effect of the player on the player information tab: its power and name, and the
// time left, counted down on every normalisation tick while the effect lasts. A type the player
// has no effect of shows as inactive and keeps its texts. Main thread.

#include <cstdint>
#include <optional>
#include <string>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {
struct Effect;
}  // namespace game

namespace game::settings {

class EffectItemViewModel final
    : public GameplayRefreshableViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>, int32_t> {
 public:
  core::StringProperty EffectName;
  core::StringProperty TimeToExpire;
  core::BoolProperty IsActive;

  VIEW_MODEL(EffectItemViewModel, GameplayRefreshableViewModel, VM_FIELD(EffectName),
             VM_FIELD(TimeToExpire), VM_FIELD(IsActive))

  // The effect type as an integer (an EffectTypeId).
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard, const int32_t& typeId) override;

  // "+" and the multiplier in percent for the experience and energy-consumption effects, "-0"
  // for every other type.
  static std::string PowerText(const Effect& effect);

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  std::shared_ptr<Effect> EffectOf(const IGameplayModelReadonly& model) const;
  std::string ExpiryText(const IGameplayModelReadonly& model, const Effect& effect) const;

  std::optional<EffectTypeId> _typeId;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game::settings
