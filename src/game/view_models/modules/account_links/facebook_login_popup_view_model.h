#pragma once

// The Facebook account choice: two cards, the current game account and the one bound to the
// Facebook user; applying the bound one restarts into it, applying the current one forces the
// Facebook link onto it and closes. Nothing of the system opens it today. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/restart_service.h"
#include "game/view_models/modules/account_links/navigation/facebook_login_popup_navigation.h"

namespace game {

enum class UserAccountType : int32_t { CurrentUser = 0, BoundToFacebookUser = 1 };

struct UserAccountSettableData {
  int32_t AvatarTypeId = 0;
  std::string Name;
  int32_t Level = 0;
  std::string AllianceShortName;
  UserAccountType AccountType = UserAccountType::CurrentUser;
  std::function<void(const std::shared_ptr<core::ISelectable>&)> OnClick;
};

// One account card of the choice.
class UserAccountDataViewModel final : public core::SimpleViewModel,
                                       public core::ISelectable,
                                       public core::ISettableViewModel<UserAccountSettableData> {
 public:
  using SettableData = UserAccountSettableData;
  static constexpr std::string_view LevelKey = "l10n:form-header/hero-name/level#label";

  core::IntProperty AvatarIconIndex;
  core::StringProperty Name;
  core::StringProperty Level;
  core::StringProperty AllianceShortName;
  core::BoolProperty IsSelected;
  core::IntProperty AccountTypeId;

  VIEW_MODEL(UserAccountDataViewModel, core::SimpleViewModel, VM_FIELD(AvatarIconIndex),
             VM_FIELD(Name), VM_FIELD(Level), VM_FIELD(AllianceShortName), VM_FIELD(IsSelected),
             VM_FIELD(AccountTypeId), VM_COMMAND(OnClick))

  void Set(const SettableData& data) override;
  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  int32_t Id() const override { return _id; }
  // The click action with this card, when one is set.
  void OnClick();

 protected:
  void OnDisabled() override { IsSelected.Set(false); }

 private:
  int32_t _id = 0;
  std::function<void(const std::shared_ptr<core::ISelectable>&)> _onClick;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

class FacebookLoginPopupViewModel final
    : public core::WindowSimpleViewModel<FacebookLoginPopupNavigation> {
  using Base = core::WindowSimpleViewModel<FacebookLoginPopupNavigation>;

 public:
  std::shared_ptr<UserAccountDataViewModel> BoundUserData =
      std::make_shared<UserAccountDataViewModel>();
  std::shared_ptr<UserAccountDataViewModel> CurrentUserData =
      std::make_shared<UserAccountDataViewModel>();
  core::BoolProperty IsApplyActive;

  VIEW_MODEL(FacebookLoginPopupViewModel, Base, VM_FIELD(BoundUserData), VM_FIELD(CurrentUserData),
             VM_FIELD(IsApplyActive), VM_COMMAND(OnApplyClick))

  void OnSelectedAccount(const std::shared_ptr<core::ISelectable>& selected);
  // Nothing without a selected card.
  void OnApplyClick();

 protected:
  void OnEnabled() override;

 private:
  std::weak_ptr<core::ISelectable> _selected;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _gameplay =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IRestartService> _restart = core::PullRequired<IRestartService>();
};

}  // namespace game
