#pragma once

// The two pre-seeds game requests are signed and replies checked with. They are shared with the
// game server, so they are client settings; the defaults are the values of the game servers
// this client is built for.

#include <memory>
#include <string>
#include <string_view>

#include "core/app/service.h"
#include "core/models/settings/client_settings_service.h"

namespace game {

class ISignatureSeedProvider {
 public:
  virtual ~ISignatureSeedProvider() = default;

  // 32 characters each.
  virtual std::string RequestPreSeed() const = 0;
  virtual std::string ResponsePreSeed() const = 0;
};

// The client setting that overrides the built-in pre-seeds.
struct SignatureSeedSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "SignatureSeedSettings";

  static constexpr std::string_view kDefaultRequestPreSeed = "c5f8a21e9d0b4e7fa3b61d58e92c07f4";
  static constexpr std::string_view kDefaultResponsePreSeed = "7e3d90b2a6f14c85be0d2f79a1c6e538";

  std::string RequestPreSeed{kDefaultRequestPreSeed};
  std::string ResponsePreSeed{kDefaultResponsePreSeed};
};

// The pre-seeds of the client's SignatureSeedSettings, or the defaults without that record.
class SignatureSeedProvider final : public core::Service, public ISignatureSeedProvider {
 public:
  SignatureSeedProvider() = default;

  std::string RequestPreSeed() const override;
  std::string ResponsePreSeed() const override;

 protected:
  void GetServices(core::Services& services) override;

 private:
  std::shared_ptr<const SignatureSeedSettings> Settings() const;  // none without the record

  core::Dep<core::ClientSettingsService> _clientSettings;
};

}  // namespace game
