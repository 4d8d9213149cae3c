#include "platform/social_logins/sign_in_with_apple.h"

#include <utility>

namespace platform::social_logins {

void UnavailableSignInWithApple::Login(Callback callback) {
  Callback answer = std::move(callback);
  if (!answer) return;
  AppleSignInResult result;
  result.Error = kUnavailable;
  answer(result);
}

}  // namespace platform::social_logins
