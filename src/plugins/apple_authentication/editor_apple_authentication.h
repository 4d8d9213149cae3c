#pragma once

// Sign in with Apple in the editor and the headless client: answers at once from the
// configuration asset "Config/EditorAppleData" (off unless the asset enables it).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/data_asset.h"
#include "plugins/apple_authentication/apple_authentication.h"

namespace plugins {

class EditorAppleData final : public platform::engine::DataAsset {
 public:
  static constexpr std::string_view kResourcePath = "Config/EditorAppleData";

  bool Enabled = false;
  plugins::UserCredentialState UserCredentialState = UserCredentialState::Revoked;
  std::optional<std::string> Token;

  // The asset once loaded, else loaded from the resources; when it is missing, a fresh one with
  // the defaults, kept. Any thread.
  static std::shared_ptr<EditorAppleData> Instance();
};

class EditorAppleAuthentication final : public IAppleAuthentication {
 public:
  // Over EditorAppleData::Instance().
  EditorAppleAuthentication();
  explicit EditorAppleAuthentication(std::shared_ptr<const EditorAppleData> data);

  // The asset's Enabled.
  bool Available() const override;
  // With a callback: at once, a response with the asset's state only.
  void RequestCredentials(const std::string& userId, Callback callback) override;
  // With a callback: at once, a response whose user information holds only the asset's token
  // (state Revoked).
  void Login(Callback callback) override;

 private:
  const std::shared_ptr<const EditorAppleData> _data;
};

}  // namespace plugins
