#include "game/models/network/signature_seed_provider.h"

namespace game {

std::string SignatureSeedProvider::RequestPreSeed() const {
  auto settings = Settings();
  return settings ? settings->RequestPreSeed
                  : std::string(SignatureSeedSettings::kDefaultRequestPreSeed);
}

std::string SignatureSeedProvider::ResponsePreSeed() const {
  auto settings = Settings();
  return settings ? settings->ResponsePreSeed
                  : std::string(SignatureSeedSettings::kDefaultResponsePreSeed);
}

void SignatureSeedProvider::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_clientSettings);
}

std::shared_ptr<const SignatureSeedSettings> SignatureSeedProvider::Settings() const {
  return _clientSettings->Get<SignatureSeedSettings>();
}

}  // namespace game
