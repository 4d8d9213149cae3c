#pragma once

// The hero's identity at the top of the settings form's player information tab: name, level,
// portrait, alliance and rating places. Follows the hero's changes; each enable asks once for the
// player's rating places (the ratings cache answers while it is fresh). Main thread.

#include <memory>
#include <string_view>

#include "core/models/guards/guard.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/alliances/alliance_logo_view_model.h"
#include "game/view_models/modules/ratings/ratings_places_view_model.h"

namespace game {

class HeroInfoViewModel final : public GameplayRefreshableViewModel {
 public:
  static constexpr std::string_view LevelKey = "l10n:settings-form/effects/hero-level#label";

  std::shared_ptr<RatingsPlacesViewModel> RatingsPlaces =
      std::make_shared<RatingsPlacesViewModel>();
  std::shared_ptr<AllianceLogoViewModel> UserAllianceLogo =
      std::make_shared<AllianceLogoViewModel>();
  core::StringProperty HeroName;
  core::StringProperty AllianceAbbr;
  core::StringProperty AllianceName;
  core::StringProperty Level;
  core::IntProperty AvatarIconIndex;

  VIEW_MODEL(HeroInfoViewModel, GameplayRefreshableViewModel, VM_FIELD(RatingsPlaces),
             VM_FIELD(UserAllianceLogo), VM_FIELD(HeroName), VM_FIELD(AllianceAbbr),
             VM_FIELD(AllianceName), VM_FIELD(Level), VM_FIELD(AvatarIconIndex))

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnDisabled() override;

 private:
  bool _isInited = false;  // the ratings query went out since the last enable
};

}  // namespace game
