#pragma once

// The Profile tab of the settings form: the hero's name, portrait, gender and look on a preview.
// The name is checked while it is typed (length and forbidden words) and again on Apply, which
// sends a rename and an appearance command, each only when its part changed, and then one
// "settings saved" notice that follows the command finishing first. Refreshed when enabled and
// when marked dirty; it subscribes to no model event. Main thread.
//
// Without a selected portrait (a stored avatar missing from its gender's list) the checks and
// Apply take the hero's stored avatar; a gender without avatars in the static data cannot be
// chosen.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/common/profanity/profanity_filter_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/user_hero_appearance.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/actor/actor_equipment_view_model.h"
#include "game/view_models/modules/hero_select/gender_view_model.h"
#include "game/view_models/modules/hero_select/hero_name_rule.h"
#include "game/view_models/modules/settings/avatar_item_view_model.h"
#include "game/view_models/modules/settings/delayed_notifire.h"

namespace game {

class HeroTabViewModel final : public RootGameplayRefreshableViewModel {
 public:
  static constexpr std::string_view NotificationKey = "l10n:notification/settings-saved#label";
  static constexpr std::string_view InvalidNameKey = "l10n:settings-popup/invalid-username#label";
  static constexpr std::string_view ContainsProfanityKey = HeroNameProfanityKey;
  static constexpr std::string_view ShortNameKey = HeroNameShortKey;
  static constexpr int32_t ShortestName = 3;
  // A name must be shorter than this: 14 UTF-16 units at most.
  static constexpr int32_t LongestName = 15;

  core::IntProperty GenderId;  // a UserHeroGender
  // Written by the view; each edit from the view runs the live check.
  core::StringProperty Name{[this](const core::StringProperty::Text&,
                                   const core::StringProperty::Text&) { OnNameChanged(); }};
  core::StringProperty Warning;
  core::BoolProperty NameValid{true};
  std::shared_ptr<ActorEquipmentViewModel> Equipment = std::make_shared<ActorEquipmentViewModel>();
  std::shared_ptr<GenderViewModel> Male = std::make_shared<GenderViewModel>();
  std::shared_ptr<GenderViewModel> Female = std::make_shared<GenderViewModel>();
  core::Collection<AvatarItemViewModel> Avatars;

  VIEW_MODEL(HeroTabViewModel, RootGameplayRefreshableViewModel, VM_FIELD(GenderId), VM_FIELD(Name),
             VM_FIELD(Warning), VM_FIELD(NameValid), VM_FIELD(Equipment), VM_FIELD(Male),
             VM_FIELD(Female), VM_FIELD(Avatars), VM_COMMAND(OnApply))

  // Whether the name or the look differs from the hero's stored values.
  bool HasChanges(core::GuardRef<IGameplayModelReadonly> guard) const;
  bool IsNameChange(core::GuardRef<IGameplayModelReadonly> guard) const;
  bool IsAppearanceChange(core::GuardRef<IGameplayModelReadonly> guard) const;
  // The preview back to the hero's stored gender and look.
  void ResetAppearance();
  // Sends what changed; a press while the commands of the last one run does nothing.
  void OnApply();
  // A gender cell's click: that gender's lists and first portrait.
  void OnSelectedChanged(UserHeroGender gender);
  // A portrait cell's selection: the cell selected before is deselected.
  void OnNewAvatarSelect(const std::shared_ptr<core::ISelectable>& avatar);

  // The rule Apply holds the name to: not blank, 3 to 14 UTF-16 units, no "#" and no "№".
  static bool IsNameValid(const std::optional<std::string>& name);

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnEnabled() override;

 private:
  // The portraits of the gender, `selected` (or the hero's stored avatar) selected.
  std::vector<AvatarItemViewModel::Params> AvatarsOf(UserHeroGender gender,
                                                     std::optional<int32_t> selected);
  // The gender's avatar ids; none, with a warning, without them.
  std::optional<std::vector<int32_t>> AvatarIdsOf(UserHeroGender gender) const;
  void UpdateGenders(UserHeroGender gender);
  void OnNameChanged();
  // The avatar the checks and Apply use: the selected cell's, else the hero's stored one.
  int32_t SelectedAvatarId(const IGameplayModelReadonly& model) const;
  void TryChangeName(const IGameplayModelReadonly& model,
                     const std::shared_ptr<DelayedNotifire>& notifire,
                     const std::shared_ptr<bool>& success);
  void ShowNotificationAllSaved(bool success);
  // One command of the last Apply ended.
  void OnCommandEnded();

  std::shared_ptr<DelayedNotifire> _delayedShowNotification;
  std::shared_ptr<core::ISelectable> _selectedAvatar;
  int32_t _running = 0;  // commands of the last Apply still running

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guards =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IGameNotificationService> _gameNotifications =
      core::PullRequired<IGameNotificationService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IProfanityFilterService> _profanity = core::PullRequired<IProfanityFilterService>();
};

}  // namespace game
