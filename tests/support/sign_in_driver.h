#pragma once

// The loading sequence's login road for the end-to-end tests: authenticate, then sign in with
// the authentication's social data; a sign-in refused with UserAgreementIsNotAccepted (-16)
// accepts the personal-data agreement and signs in again, once. Sign-in runs with the silent
// error policy, as the loading screen runs it. The steps are recorded in order ("Authenticate",
// "SignIn", "UserAgreement.Accept", then "Signed in" or "Failed"); the commands' callbacks may
// come on any thread.
//
//   test_support::SignInDriver driver;
//   driver.Start();
//   ASSERT_TRUE(RunToEnd([&] { return driver.Done(); }));

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/commands/error_handle_policy.h"
#include "core/models/network/logic_exception.h"
#include "game/models/login/commands/accept_user_agreement_cmd.h"
#include "game/models/login/commands/authenticate_cmd.h"
#include "game/models/login/commands/sign_in_cmd.h"
#include "game/models/protocol/error_codes.h"

namespace test_support {

class SignInDriver : public std::enable_shared_from_this<SignInDriver> {
 public:
  void Start() {
    auto self = shared_from_this();
    auto cmd = std::make_shared<game::AuthenticateCmd>();
    cmd->IfOk([self](auto& c) {
         const auto& output = c.Output()->Value.Value;
         if (!output.Success) return self->Fail(nullptr);
         self->SignIn(output.Success->SocialData.value_or(game::UserSocialData()));
       })
        .IfError([self](auto& c) { self->Fail(c.Exception()); });
    Record("Authenticate");
    cmd->Execute();
  }

  bool Done() const {
    std::lock_guard lock(_mutex);
    return _done;
  }
  bool SignedIn() const {
    std::lock_guard lock(_mutex);
    return _signedIn;
  }
  std::exception_ptr Error() const {
    std::lock_guard lock(_mutex);
    return _error;
  }
  std::vector<std::string> Steps() const {
    std::lock_guard lock(_mutex);
    return _steps;
  }
  // The last sign-in's reply; none before one succeeded.
  std::shared_ptr<const game::SignInResultDto> Reply() const {
    std::lock_guard lock(_mutex);
    return _reply;
  }

 private:
  void SignIn(const game::UserSocialData& socialData) {
    auto self = shared_from_this();
    auto cmd = std::make_shared<game::SignInCmd>(socialData);
    cmd->SetErrorPolicy(core::ErrorHandlePolicy::Silent);
    cmd->IfOk([self](auto& c) { self->Finish(c.Output()->Value); })
        .IfError([self, socialData](auto& c) {
          if (CodeOf(c.Exception()) ==
                  static_cast<int32_t>(game::ErrorCodes::UserAgreementIsNotAccepted) &&
              !self->_accepted) {
            self->_accepted = true;
            self->Accept(socialData);
          } else {
            self->Fail(c.Exception());
          }
        });
    Record("SignIn");
    cmd->Execute();
  }

  void Accept(const game::UserSocialData& socialData) {
    auto self = shared_from_this();
    auto cmd = std::make_shared<game::AcceptUserAgreementCmd>(
        std::vector<int32_t>{static_cast<int32_t>(game::UserAgreement::ProcessingPersonalDataEu)});
    cmd->IfOk([self, socialData] { self->SignIn(socialData); }).IfError([self](auto& c) {
      self->Fail(c.Exception());
    });
    Record("UserAgreement.Accept");
    cmd->Execute();
  }

  static int32_t CodeOf(const std::exception_ptr& e) {
    try {
      if (e) std::rethrow_exception(e);
    } catch (const core::LogicException& logic) {
      return logic.Code();
    } catch (...) {
    }
    return -1;
  }

  void Record(std::string step) {
    std::lock_guard lock(_mutex);
    _steps.push_back(std::move(step));
  }
  void Finish(const game::SignInResultDto& reply) {
    std::lock_guard lock(_mutex);
    _reply = std::make_shared<const game::SignInResultDto>(reply);
    _steps.emplace_back("Signed in");
    _signedIn = true;
    _done = true;
  }
  void Fail(std::exception_ptr e) {
    std::lock_guard lock(_mutex);
    _error = std::move(e);
    _steps.emplace_back("Failed");
    _done = true;
  }

  mutable std::mutex _mutex;  // guards the members below but _accepted
  bool _done = false;
  bool _signedIn = false;
  std::exception_ptr _error;
  std::vector<std::string> _steps;
  std::shared_ptr<const game::SignInResultDto> _reply;
  bool _accepted = false;  // the commands run one after another
};

}  // namespace test_support
