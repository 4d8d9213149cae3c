/*
 * Offers the choice between the current account and the one already bound to Facebook, shown as
 * two cards. OnEnabled fills both cards and gives them one shared callback; a click leads to
 * OnSelectedAccount, which moves the selection and unlocks the apply button. OnApplyClick then
 * either restarts into the bound account or links Facebook to the current one. A card's id is its
 * account type, and both the selection and the apply step rely on that.
 */
#include "game/view_models/modules/account_links/facebook_login_popup_view_model.h"

#include <optional>
#include <utility>

#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/login/commands/connect_facebook_cmd.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& AccountChoiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FacebookLoginPopupViewModel");
  return log;
}

}  // namespace

void UserAccountDataViewModel::Set(const SettableData& data) {
  _onClick = data.OnClick;
  _id = static_cast<int32_t>(data.AccountType);
  AccountTypeId.Set(_id);
  AvatarIconIndex.Set(data.AvatarTypeId);
  Name.Set(data.Name);
  Level.Set(_localization->LocalizeFormat(LevelKey, data.Level));
  AllianceShortName.Set(data.AllianceShortName);
}

void UserAccountDataViewModel::OnClick() {
  // A copy: the action may set the card again.
  const auto onClick = _onClick;
  if (onClick) onClick(std::static_pointer_cast<UserAccountDataViewModel>(shared_from_this()));
}

void FacebookLoginPopupViewModel::OnEnabled() {
  Base::OnEnabled();
  // Each enabling starts with no choice made, so apply stays locked until a card is clicked.
  _selected.reset();
  IsApplyActive.Set(false);
  // The cards store this callback, so a strong capture would let them keep the popup alive.
  const auto onClick = [weak = WeakFrom(this)](const std::shared_ptr<core::ISelectable>& card) {
    if (const auto self = weak.lock()) self->OnSelectedAccount(card);
  };
  UserAccountSettableData current;
  current.AccountType = UserAccountType::CurrentUser;
  current.OnClick = onClick;
  {
    const auto guard = _gameplay->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    // Without a user the current card keeps the record's defaults, with only its type and click
    // set.
    if (model.HasUser()) {
      const ISpUserWrapperReadonly& user = model.User();
      if (const auto* hero = user.Hero()) {
        current.AvatarTypeId = static_cast<int32_t>(hero->Avatar());
        current.Name = hero->Name();
        current.Level = hero->Level();
      }
      const auto* own = user.Alliance();
      // An alliance name needs three things in turn: the user's alliance, its id and a cached note
      // for that id. If one is missing, the name stays at its default.
      const auto allianceId = own ? own->Id() : std::nullopt;
      const auto alliance = allianceId ? model.AllianceNotes().Get(*allianceId) : nullptr;
      if (alliance) current.AllianceShortName = alliance->ShortName;
    }
  }
  CurrentUserData->Set(current);

  UserAccountSettableData bound;
  bound.AccountType = UserAccountType::BoundToFacebookUser;
  bound.OnClick = onClick;
  const auto& navigation = Navigation();
  // Without a note this card shows defaults but can still be selected, since applying it needs
  // only the relogin data.
  if (navigation && navigation->BoundUserNote()) {
    const UserNote& note = *navigation->BoundUserNote();
    bound.AvatarTypeId = static_cast<int32_t>(note.AvatarTypeId);
    bound.Name = note.Name;
    bound.Level = note.Level;
  }
  BoundUserData->Set(bound);
}

void FacebookLoginPopupViewModel::OnSelectedAccount(
    const std::shared_ptr<core::ISelectable>& selected) {
  if (!selected) return;
  const auto previous = _selected.lock();
  // A second click on the chosen card changes nothing; it does not deselect it, so once apply is
  // active a choice exists.
  if (previous && previous->Id() == selected->Id()) return;
  if (previous && previous->Selected()) previous->SetSelected(false);
  selected->SetSelected(true);
  _selected = selected;
  IsApplyActive.Set(true);
}

void FacebookLoginPopupViewModel::OnApplyClick() {
  const auto selected = _selected.lock();
  const auto& navigation = Navigation();
  if (!selected || !navigation) return;
  // The bound account is entered by a restart with its login data; no link command is sent.
  if (selected->Id() == static_cast<int32_t>(UserAccountType::BoundToFacebookUser)) {
    _restart->RequestRestart(RestartParameters::WithExplicitLogin(
        std::make_shared<ExplicitLoginData>(navigation->ReloginData())));
    return;
  }
  // From here the current account was chosen. The link command names the other account by the
  // note's SocialId, so without a note there is nothing to send.
  if (!navigation->BoundUserNote()) {
    AccountChoiceLog().Warn("No note of the account bound to Facebook: nothing is linked");
    navigation->Close();
    return;
  }
  auto cmd = std::make_shared<ConnectFacebookCmd>(navigation->BoundUserNote()->SocialId, true);
  // Taken out of the navigation so the status update runs even when the popup is gone by then;
  // closing, in contrast, needs the popup alive and enabled.
  const auto update = navigation->UpdateFacebookStatus();
  cmd->IfOk([update] {
    if (update) update();
  });
  cmd->IfFinished([weak = WeakFrom(this)] {
    const auto self = weak.lock();
    if (self && self->Enabled() && self->Navigation()) self->Navigation()->Close();
  });
  cmd->Execute();
}

}  // namespace game
