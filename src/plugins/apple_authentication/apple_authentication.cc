/*
 * Copies the platform's sign-in result field by field into the plugin's response record.
 */
#include "plugins/apple_authentication/apple_authentication.h"

#include <utility>

namespace plugins {

AppleResponse ToAppleResponse(const platform::social_logins::AppleSignInResult& result) {
  AppleResponse response;
  response.Error = result.Error;
  // Converted by number, so both enums must keep the same numbering.
  response.State = static_cast<UserCredentialState>(result.CredentialState);
  AppleUserInfo userInfo;
  if (result.UserInfo) {
    userInfo.Error = result.UserInfo->Error;
    userInfo.Token = result.UserInfo->IdToken;
    userInfo.UserId = result.UserInfo->UserId;
  }
  // Set even without platform user information, then with empty fields.
  response.UserInfo = std::move(userInfo);
  return response;
}

}  // namespace plugins
