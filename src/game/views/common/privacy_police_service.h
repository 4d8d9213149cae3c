#pragma once

// The privacy-policy texts of PrivacyPoliceConfig: the first item whose name equals the asked
// one, ordinal ignoring case, gives its asset's text. Main thread (the configuration asset is
// loaded on first use).

#include <optional>
#include <string>
#include <string_view>

#include "core/app/service.h"
#include "game/view_models/common/privacy_police_resource_service.h"

namespace game {

class PrivacyPoliceService final : public core::Service, public IPrivacyPoliceResourceService {
 public:
  // None without the configuration, without an item of that name or without its asset.
  std::optional<std::string> TryLoad(std::string_view name) const override;
};

}  // namespace game
