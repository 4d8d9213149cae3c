/*
 * Answers Sign in with Apple requests from a configuration asset, calling back before the request
 * returns. The asset is loaded once and shared by the instances built with the default
 * constructor.
 */
#include "plugins/apple_authentication/editor_apple_authentication.h"

#include <mutex>
#include <utility>

#include "base/immortal.h"
#include "platform/engine/resources.h"

namespace plugins {

std::shared_ptr<EditorAppleData> EditorAppleData::Instance() {
  static std::once_flag once;
  static base::NoDestructor<std::shared_ptr<EditorAppleData>> instance;
  // Concurrent first callers wait here until the pointer is set. If loading throws, the flag stays
  // unset and the next call tries again.
  std::call_once(once, [] {
    auto& data = instance.Get();
    data = platform::engine::Resources::Load<EditorAppleData>(kResourcePath);
    if (!data) data = platform::engine::CreateInstance<EditorAppleData>();
  });
  return instance.Get();
}

EditorAppleAuthentication::EditorAppleAuthentication()
    : EditorAppleAuthentication(EditorAppleData::Instance()) {}

EditorAppleAuthentication::EditorAppleAuthentication(std::shared_ptr<const EditorAppleData> data)
    : _data(std::move(data)) {}

// A null asset counts as disabled.
bool EditorAppleAuthentication::Available() const { return _data && _data->Enabled; }

void EditorAppleAuthentication::RequestCredentials(const std::string& /*userId*/,
                                                   Callback callback) {
  if (!callback) return;
  AppleResponse response;
  if (_data) response.State = _data->UserCredentialState;
  callback(response);
}

void EditorAppleAuthentication::Login(Callback callback) {
  if (!callback) return;
  AppleResponse response;
  AppleUserInfo userInfo;
  if (_data) userInfo.Token = _data->Token;
  // Present even when the asset has no token, so a receiver must check the token itself.
  response.UserInfo = std::move(userInfo);
  callback(response);
}

}  // namespace plugins
