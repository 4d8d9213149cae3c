// The account switches of the account links through the assembled client with the local
// social-login layers: a Facebook user bound to another account ends in the relogin popup with
// that account's note, and its button restarts the client with the Facebook login, which signs in
// as that account; a maker's account bound to another game account (-210) asks first, and Yes
// restarts the client into that account the same way.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/social_records.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "base/exceptions.h"
#include "core/app/app.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/command.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/explicit_login_data.h"
#include "game/models/login/login_model.h"
#include "game/models/login/login_wrapper.h"
#include "game/models/login/velmora_id_password.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/account_links/facebook_view_model.h"
#include "game/view_models/modules/account_links/navigation/velmora_sign_in_popup_navigation.h"
#include "game/view_models/modules/account_links/relogin_popup_view_model.h"
#include "game/view_models/modules/account_links/velmora_popups_view_models.h"
#include "game/views/modules/account_links/relogin_popup.h"
#include "game/views/modules/account_links/velmora_sign_in_popup.h"
#include "platform/engine/game_object.h"
#include "platform/social_logins/local_social_identities.h"
#include "support/app_assembly.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

class AccountReloginE2eTest : public ::testing::Test {
 protected:
  static SignedInAssembly::Options WithLocalLayers() {
    SignedInAssembly::Options options;
    options.localSocialLogins = true;
    return options;
  }
  void SetUp() override {
    // The relogin popup asks for the other account's note.
    run.game.Route("GetUserNotes");
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
    ownId = SignedInId();
    ASSERT_NE(ownId, 0);
  }

  // The game account the client is signed in with; 0 while the model is busy or holds none.
  int64_t SignedInId() {
    int64_t id = 0;
    run.RunFramesUntil([&] {
      auto models = core::App::Get<core::IGuardService<ILoginModelReadonly>>();
      if (!models) return false;
      auto guard = models->TryRead();
      if (!guard.Acquired()) return false;
      const DeviceUser* user = guard.Model()->Login().Auth().GetCurrent();
      if (user && user->Credentials) id = user->Credentials->Id;
      return true;
    });
    return id;
  }

  // The view model the shown window of type TWindow made; null when none was within the bound.
  template <class TWindow, class TViewModel>
  TViewModel* ShownViewModel(const std::string& name) {
    TViewModel* found = nullptr;
    run.RunFramesUntil([&] {
      const auto object = run.assembly->Host().FindObject(name);
      if (!object || !object->ActiveSelf()) return false;
      const auto window = object->GetComponent<TWindow>();
      if (!window || !window->DataContext()) return false;
      found = dynamic_cast<TViewModel*>(window->DataContext()->ViewModel());
      return found != nullptr;
    });
    return found;
  }

  // The view's press of a command without a parameter, dispatched with the next frames.
  static bool Press(core::IViewModel& viewModel, const std::string& name) {
    core::IViewModelMember* member = nullptr;
    if (!viewModel.TryGetMember(name, member)) return false;
    auto* command = dynamic_cast<core::Command<>*>(member);
    if (!command) return false;
    command->GetViewCommand()->Push(core::NoArg{});
    return true;
  }

  // The login the restart the client asked for carries, once it is asked; then the restart's
  // sign-in with it, as the loading road makes it.
  std::shared_ptr<const ExplicitLoginData> RestartsWithLogin() {
    std::shared_ptr<const ExplicitLoginData> login;
    run.RunFramesUntil([&] {
      login = run.assembly->backend->CurrentRestartParameters().ExplicitLogin;
      return login != nullptr;
    });
    return login;
  }
  bool SignInAfterTheRestart(const std::shared_ptr<const ExplicitLoginData>& login) {
    if (!run.RunFramesUntil([&] { return run.assembly->State() != core::AppUpdateState::Loop; })) {
      return false;
    }
    return run.SignIn(login);
  }

  SignedInAssembly run{WithLocalLayers()};
  int64_t ownId = 0;
};

TEST_F(AccountReloginE2eTest, AFacebookUserBoundElsewhereOffersThatAccountAndItsButtonSignsInAsIt) {
  const auto local =
      platform::social_logins::LoadOrCreateLocalSocialIdentities(run.dataFolder.Path());
  // Another account holds the local Facebook user; its hero is known to the world's notes.
  const int64_t other = run.auth.World().Change([&](local_server::World& w) {
    local_server::Account& account = w.AddGuest();
    account.Guest = false;
    account.FacebookId = local.FacebookUserId;
    local_server::Neighbour hero;
    hero.Note.Id = account.Id;
    hero.Note.SocialId = AuthWrapper::CreateSocialId(account.Id);
    hero.Note.Name = "Ember Rook";
    hero.Note.Level = 12;
    w.Neighbours.push_back(hero);
    return account.Id;
  });
  ASSERT_NE(other, ownId);

  auto row = std::make_shared<FacebookViewModel>();
  row->Enable();
  row->LoginAndConnect();
  ReloginPopupViewModel* popup =
      ShownViewModel<ReloginPopup, ReloginPopupViewModel>("ReloginPopup");
  ASSERT_NE(popup, nullptr) << "the relogin popup never opened";
  EXPECT_EQ(popup->UserName.Value(), "Ember Rook");
  EXPECT_EQ(popup->LoginType.Value(), static_cast<int32_t>(LoginTypeId::Facebook));
  // Nothing moved on the server: the user stays with the other account.
  const auto holder = run.auth.World().Read([&](const local_server::World& w) {
    for (const auto& account : w.Accounts) {
      if (account.FacebookId == local.FacebookUserId) return account.Id;
    }
    return int64_t{0};
  });
  EXPECT_EQ(holder, other);

  ASSERT_TRUE(Press(*popup, "ReloginWithFBAccount"));
  const auto login = RestartsWithLogin();
  ASSERT_TRUE(login && login->FacebookCredentials) << "no restart with the Facebook login";
  EXPECT_EQ(login->FacebookCredentials->UserId, local.FacebookUserId);
  row->Disable();
  row.reset();
  ASSERT_TRUE(SignInAfterTheRestart(login)) << base::ExceptionMessage(run.SignInError());
  EXPECT_EQ(SignedInId(), other);
}

TEST_F(AccountReloginE2eTest, AMakersAccountBoundElsewhereAsksAndYesSignsInAsThatAccount) {
  constexpr const char* kOtherEmail = "other@players.invalid";
  constexpr const char* kOtherPassword = "Birch9Ash2";
  const int64_t other = run.auth.World().Change([&](local_server::World& w) {
    local_server::Account& account = w.AddGuest();
    account.Email = kOtherEmail;
    account.PasswordDigest = VelmoraIdPasswordDigest(kOtherPassword);
    account.Guest = false;
    return account.Id;
  });

  std::make_shared<VelmoraSignInPopupNavigation>()->Open();
  VelmoraSignInPopupViewModel* popup =
      ShownViewModel<VelmoraSignInPopup, VelmoraSignInPopupViewModel>("VelmoraSignInPopup");
  ASSERT_NE(popup, nullptr) << "the sign-in popup never opened";
  popup->Email.Set(std::string(kOtherEmail));
  popup->Password.Set(std::string(kOtherPassword));
  popup->SignIn();
  const std::string bound = core::App::Get<core::ILocalization>()->Localize(
      VelmoraSignInPopupViewModel::BoundToAnotherKey);
  const auto ask =
      run.OpenAlert([&](const AlertPopupNavigation& alert) { return alert.Description == bound; });
  ASSERT_NE(ask, nullptr) << "the client never asked about the other account";
  ask->Click(DialogButton::Yes);

  const auto login = RestartsWithLogin();
  ASSERT_TRUE(login && login->GlobalCredentials) << "no restart with the maker's login";
  EXPECT_EQ(login->GlobalCredentials->Email, kOtherEmail);
  // The password goes out only as its digest.
  EXPECT_EQ(login->GlobalCredentials->Password, VelmoraIdPasswordDigest(kOtherPassword));
  ASSERT_TRUE(SignInAfterTheRestart(login)) << base::ExceptionMessage(run.SignInError());
  EXPECT_EQ(SignedInId(), other);
  for (const auto& log : run.logs.Logs()) {
    EXPECT_EQ(log.Message.find(kOtherPassword), std::string::npos) << log.Message;
  }
}

}  // namespace
}  // namespace game
