/*
 * Clears the other popups away, fills the texts from the bound account's note and the kind of
 * login data, and hands that same login data to the restart service on Relogin.
 */
#include "game/view_models/modules/account_links/relogin_popup_view_model.h"

#include <memory>
#include <string>
#include <vector>

#include "core/view_models/navigation/window_request.h"

namespace game {

void ReloginPopupViewModel::OnEnabled() {
  Base::OnEnabled();
  const auto& navigation = Navigation();
  // A snapshot: closing changes the chain.
  const std::vector<std::shared_ptr<core::IWindowRequest>> chain = _popups->Chain();
  for (const auto& request : chain) {
    // The popup's own request is told apart by its navigation object, so it stays open.
    if (request && request->Navigation() != navigation) _popups->Close(request);
  }
  if (!navigation || !navigation->BoundUserNote()) return;
  const UserNote& note = *navigation->BoundUserNote();
  UserName.Set(note.Name);
  UserLevel.Set(_localization->LocalizeFormat(LevelKey, note.Level));
  AvatarId.Set(static_cast<int32_t>(note.AvatarTypeId));
  // Apple credentials decide first; login data without them is shown as Facebook.
  const bool apple = navigation->ReloginData().AppleCredentials.has_value();
  if (apple) {
    WarningMessage.Set(_localization->Localize(AppleWarningKey));
  } else {
    // Any platform type other than Google Play Games gets the iOS text.
    const bool playGames =
        _platforms->PlatformType() == plugins::SocialPlatformsType::GooglePlayGames;
    WarningMessage.Set(
        _localization->Localize(playGames ? FacebookWarningKey : FacebookIosWarningKey));
  }
  LoginType.Set(static_cast<int32_t>(apple ? LoginTypeId::Apple : LoginTypeId::Facebook));
  Title.Set(_localization->Localize(apple ? AppleTitleKey : FacebookTitleKey));
  Description.Set(_localization->Localize(apple ? AppleDescriptionKey : FacebookDescriptionKey));
}

void ReloginPopupViewModel::Relogin() {
  const auto& navigation = Navigation();
  if (!navigation) return;
  // The restart gets its own copy of the login data, which does not depend on the popup staying
  // open.
  _restart->RequestRestart(RestartParameters::WithExplicitLogin(
      std::make_shared<ExplicitLoginData>(navigation->ReloginData())));
}

}  // namespace game
