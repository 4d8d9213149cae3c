/*
 * Chains authentication, sign-in and, if refused for it, agreement acceptance, each command being
 * started from the previous one's callback. The callbacks hold a shared pointer to the road, so it
 * outlives its caller's reference while a command is pending. Finish and Fail are the two ends:
 * each writes its result and the done flag under one lock, so a reader that sees Done() also finds
 * the outcome. The mutex is never held while a command executes.
 */
#include "game/models/login/commands/login_road.h"

#include <utility>

#include "base/exceptions.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/network/logic_exception.h"
#include "game/models/login/commands/accept_user_agreement_cmd.h"
#include "game/models/login/commands/authenticate_cmd.h"
#include "game/models/login/commands/sign_in_cmd.h"
#include "game/models/protocol/error_codes.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& LoginRoadLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<LoginRoad>();
  return log;
}

// Rethrows to learn the exception's type; a null pointer or any exception other than a
// LogicException counts as no refusal.
bool IsAgreementRefusal(const std::exception_ptr& e) {
  try {
    // Rethrowing a null exception_ptr is undefined, hence the test.
    if (e) std::rethrow_exception(e);
  } catch (const core::LogicException& logic) {
    return logic.Code() == static_cast<int32_t>(ErrorCodes::UserAgreementIsNotAccepted);
  } catch (...) {
  }
  return false;
}

}  // namespace

void LoginRoad::Start() {
  {
    std::lock_guard lock(_mutex);
    // Reads and sets the flag in one locked step, so of two concurrent calls only one goes on. The
    // lock ends with this block because Record takes the same non-recursive mutex.
    if (std::exchange(_started, true)) {
      throw base::InvalidOperationException("The login road has started already");
    }
  }
  auto self = shared_from_this();
  auto cmd = std::make_shared<AuthenticateCmd>();
  cmd->IfOk([self](auto& c) {
       const auto& output = c.Output()->Value.Value;
       if (!output.Success) return self->Fail(nullptr);
       self->SignIn(output.Success->SocialData.value_or(UserSocialData()));
     })
      .IfError([self](auto& c) { self->Fail(c.Exception()); });
  // Recorded before Execute, so the step precedes whatever the callbacks record.
  Record("Authenticate");
  cmd->Execute();
}

bool LoginRoad::Done() const {
  std::lock_guard lock(_mutex);
  return _done;
}

bool LoginRoad::SignedIn() const {
  std::lock_guard lock(_mutex);
  return _signedIn;
}

std::exception_ptr LoginRoad::Error() const {
  std::lock_guard lock(_mutex);
  return _error;
}

std::vector<std::string> LoginRoad::Steps() const {
  std::lock_guard lock(_mutex);
  return _steps;
}

std::shared_ptr<const SignInResultDto> LoginRoad::Reply() const {
  std::lock_guard lock(_mutex);
  return _reply;
}

void LoginRoad::SignIn(const UserSocialData& socialData) {
  auto self = shared_from_this();
  auto cmd = std::make_shared<SignInCmd>(socialData);
  cmd->SetErrorPolicy(core::ErrorHandlePolicy::Silent);
  cmd->IfOk([self](auto& c) { self->Finish(c.Output()->Value); })
      .IfError([self, socialData](auto& c) {
        // The first refusal leads to Accept and a second SignIn; a second refusal finds _accepted
        // set and fails, so the two cannot loop. A road with one refusal records Authenticate,
        // SignIn, UserAgreement.Accept, SignIn, Signed in.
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

void LoginRoad::Accept(const UserSocialData& socialData) {
  auto self = shared_from_this();
  auto cmd = std::make_shared<AcceptUserAgreementCmd>(
      std::vector<int32_t>{static_cast<int32_t>(UserAgreement::ProcessingPersonalDataEu)});
  cmd->IfOk([self, socialData] { self->SignIn(socialData); }).IfError([self](auto& c) {
    self->Fail(c.Exception());
  });
  Record("UserAgreement.Accept");
  cmd->Execute();
}

void LoginRoad::Record(std::string step) {
  std::lock_guard lock(_mutex);
  _steps.push_back(std::move(step));
}

void LoginRoad::Finish(const SignInResultDto& reply) {
  LoginRoadLog().InfoFormat("Signed in, static data {0}",
                            std::string(reply.StaticData ? "from the reply" : "from the cache"));
  std::lock_guard lock(_mutex);
  // The road keeps its own copy, so Reply() does not depend on the command's output staying alive.
  _reply = std::make_shared<const SignInResultDto>(reply);
  _steps.emplace_back("Signed in");
  _signedIn = true;
  _done = true;
}

void LoginRoad::Fail(std::exception_ptr e) {
  std::lock_guard lock(_mutex);
  _error = std::move(e);
  _steps.emplace_back("Failed");
  _done = true;
}

}  // namespace game
