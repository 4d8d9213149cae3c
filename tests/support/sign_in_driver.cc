/*
 * Runs the login commands as a chain in which each command's callback starts the next one or ends
 * the run. SignInDriver only forwards to a shared SignInDriverRoad, which holds the state behind
 * one mutex. The callbacks hold the road too, so it outlives a driver dropped while a command is
 * still running. A caller starts it once, polls Done, and then reads the outcome.
 */
#include "support/sign_in_driver.h"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "base/exceptions.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/network/logic_exception.h"
#include "game/models/login/commands/accept_user_agreement_cmd.h"
#include "game/models/login/commands/authenticate_cmd.h"
#include "game/models/login/commands/sign_in_cmd.h"
#include "game/models/login/commands/sign_in_dto.h"
#include "game/models/login/explicit_login_data.h"
#include "game/models/protocol/error_codes.h"

namespace test_support {

// An exception_ptr can only be inspected by rethrowing it. A null pointer, another error code or
// another exception type gives false, and nothing escapes.
bool IsAgreementRefusal(const std::exception_ptr& e) {
  try {
    if (e) std::rethrow_exception(e);
  } catch (const core::LogicException& logic) {
    return logic.Code() == static_cast<int32_t>(game::ErrorCodes::UserAgreementIsNotAccepted);
  } catch (...) {
  }
  return false;
}

// The road: authenticate, sign in (silent), on -16 accept the agreement once and sign in again.
// The commands' callbacks may come on any thread; every read is locked.
class SignInDriverRoad : public std::enable_shared_from_this<SignInDriverRoad> {
 public:
  explicit SignInDriverRoad(std::shared_ptr<const game::ExplicitLoginData> explicitLogin)
      : _explicitLogin(std::move(explicitLogin)) {}

  void Start();
  bool Done() const;
  bool SignedIn() const;
  std::exception_ptr Error() const;
  std::vector<std::string> Steps() const;
  std::shared_ptr<const game::SignInResultDto> Reply() const;

 private:
  void SignIn(const game::UserSocialData& socialData);
  void Accept(const game::UserSocialData& socialData);
  void Record(std::string step);
  void Finish(const game::SignInResultDto& reply);
  void Fail(std::exception_ptr e);

  mutable std::mutex _mutex;  // guards the members below but _accepted
  bool _started = false;
  bool _done = false;
  bool _signedIn = false;
  std::exception_ptr _error;
  std::vector<std::string> _steps;
  std::shared_ptr<const game::SignInResultDto> _reply;
  bool _accepted = false;  // the commands run one after another
  const std::shared_ptr<const game::ExplicitLoginData> _explicitLogin;
};

void SignInDriverRoad::Start() {
  {
    std::lock_guard lock(_mutex);
    // exchange returns the previous value, so the first call passes and a later one throws, even
    // if two threads race. The lock ends with this block because Record takes the same
    // non-recursive mutex.
    if (std::exchange(_started, true)) {
      throw base::InvalidOperationException("The sign-in driver has started already");
    }
  }
  // shared_from_this needs the road to be owned by a shared_ptr already, which SignInDriver's
  // constructor sees to.
  auto self = shared_from_this();
  auto cmd = std::make_shared<game::AuthenticateCmd>(std::nullopt, _explicitLogin);
  cmd->IfOk([self](auto& c) {
       const auto& output = c.Output()->Value.Value;
       if (!output.Success) return self->Fail(nullptr);
       // Missing social data is no failure: sign-in then goes ahead with a default UserSocialData.
       self->SignIn(output.Success->SocialData.value_or(game::UserSocialData()));
     })
      .IfError([self](auto& c) { self->Fail(c.Exception()); });
  // Recorded before Execute, since a callback may record the next step before Execute returns.
  Record("Authenticate");
  cmd->Execute();
}

bool SignInDriverRoad::Done() const {
  std::lock_guard lock(_mutex);
  return _done;
}

bool SignInDriverRoad::SignedIn() const {
  std::lock_guard lock(_mutex);
  return _signedIn;
}

std::exception_ptr SignInDriverRoad::Error() const {
  std::lock_guard lock(_mutex);
  return _error;
}

std::vector<std::string> SignInDriverRoad::Steps() const {
  std::lock_guard lock(_mutex);
  return _steps;
}

std::shared_ptr<const game::SignInResultDto> SignInDriverRoad::Reply() const {
  std::lock_guard lock(_mutex);
  return _reply;
}

// Runs once after authentication and again after an accepted agreement, with a new command each
// time.
void SignInDriverRoad::SignIn(const game::UserSocialData& socialData) {
  auto self = shared_from_this();
  auto cmd = std::make_shared<game::SignInCmd>(socialData);
  cmd->SetErrorPolicy(core::ErrorHandlePolicy::Silent);
  cmd->IfOk([self](auto& c) { self->Finish(c.Output()->Value); })
      .IfError([self, socialData](auto& c) {
        // The flag limits the retry. A first refusal leads to the steps Authenticate, SignIn,
        // UserAgreement.Accept, SignIn; a second refusal takes the other branch and ends in Failed
        // instead of looping.
        if (IsAgreementRefusal(c.Exception()) && !self->_accepted) {
          self->_accepted = true;
          self->Accept(socialData);
        } else {
          self->Fail(c.Exception());
        }
      });
  Record("SignIn");
  cmd->Execute();
}

// Carries the social data through, so that the repeated sign-in sends the same data as the refused
// one. If accepting fails, the run ends without another sign-in.
void SignInDriverRoad::Accept(const game::UserSocialData& socialData) {
  auto self = shared_from_this();
  auto cmd = std::make_shared<game::AcceptUserAgreementCmd>(
      std::vector<int32_t>{static_cast<int32_t>(game::UserAgreement::ProcessingPersonalDataEu)});
  cmd->IfOk([self, socialData] { self->SignIn(socialData); }).IfError([self](auto& c) {
    self->Fail(c.Exception());
  });
  Record("UserAgreement.Accept");
  cmd->Execute();
}

void SignInDriverRoad::Record(std::string step) {
  std::lock_guard lock(_mutex);
  _steps.push_back(std::move(step));
}

// Everything is set under one lock, so a thread that sees Done as true also finds the reply and
// the last step. The reply is copied and thus does not depend on the command's lifetime.
void SignInDriverRoad::Finish(const game::SignInResultDto& reply) {
  std::lock_guard lock(_mutex);
  _reply = std::make_shared<const game::SignInResultDto>(reply);
  _steps.emplace_back("Signed in");
  _signedIn = true;
  _done = true;
}

// The error may be null, so a failure shows as Done without SignedIn, not as a non-null Error.
void SignInDriverRoad::Fail(std::exception_ptr e) {
  std::lock_guard lock(_mutex);
  _error = std::move(e);
  _steps.emplace_back("Failed");
  _done = true;
}

SignInDriver::SignInDriver(std::shared_ptr<const game::ExplicitLoginData> explicitLogin)
    : _road(std::make_shared<SignInDriverRoad>(std::move(explicitLogin))) {}

void SignInDriver::Start() { _road->Start(); }

// Each getter locks on its own, so values read before Done is true may belong to different
// moments.
bool SignInDriver::Done() const { return _road->Done(); }
bool SignInDriver::SignedIn() const { return _road->SignedIn(); }
std::exception_ptr SignInDriver::Error() const { return _road->Error(); }
std::vector<std::string> SignInDriver::Steps() const { return _road->Steps(); }
std::shared_ptr<const game::SignInResultDto> SignInDriver::Reply() const { return _road->Reply(); }

}  // namespace test_support
