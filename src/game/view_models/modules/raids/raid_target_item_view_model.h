#pragma once

// One row of the raid targets panel: a suggested player (avatar, name, level, alliance emblem and
// short name) from the user notes cache, selectable, with the attack button that opens the card of
// that player. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/modules/alliances/alliance_logo_view_model.h"

namespace game {

class RaidTargetItemViewModel final
    : public core::RootSimpleViewModel,
      public core::ISelectable,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>, int64_t> {
 public:
  using SelectedHandler = std::function<void(const std::shared_ptr<RaidTargetItemViewModel>&)>;

  core::BoolProperty IsSelected;
  core::IntProperty AvatarId;
  core::StringProperty Name;
  core::StringProperty Level;
  core::StringProperty Title;
  std::shared_ptr<AllianceLogoViewModel> UserAllianceLogo =
      std::make_shared<AllianceLogoViewModel>();
  core::StringProperty AllianceShortName;

  VIEW_MODEL(RaidTargetItemViewModel, core::RootSimpleViewModel, VM_FIELD(IsSelected),
             VM_FIELD(AvatarId), VM_FIELD(Name), VM_FIELD(Level), VM_FIELD(Title),
             VM_FIELD(UserAllianceLogo), VM_FIELD(AllianceShortName), VM_COMMAND(AttackClick),
             VM_COMMAND(OnClick))

  // Fills the row from the player's note; without a cached note the row is cleared (its selection
  // and emblem stay).
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard, const int64_t& userId) override;
  void SetSelectedCallback(SelectedHandler selected) { _selected = std::move(selected); }

  // Opens the card of the row's player, unless the player is inside a scene or raiding.
  void AttackClick();
  // Toggles the selection and tells the panel.
  void OnClick();

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  // The user id's low 32 bits; compare UserId to tell two players apart.
  int32_t Id() const override { return static_cast<int32_t>(UserId); }

  int64_t UserId = 0;

 private:
  static constexpr std::string_view LevelKey = "l10n:ratings-form/list-item/level#label";

  SelectedHandler _selected;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

}  // namespace game
