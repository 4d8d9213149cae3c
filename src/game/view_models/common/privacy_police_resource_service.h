#pragma once

// The privacy-policy texts by language code, as the consent dialog reads them; the view layer
// implements it over the project's privacy-policy configuration.

#include <optional>
#include <string>
#include <string_view>

namespace game {

class IPrivacyPoliceResourceService {
 public:
  virtual ~IPrivacyPoliceResourceService() = default;
  // The text of the resource whose name equals `name` ignoring case; none without the
  // configuration or such a resource.
  virtual std::optional<std::string> TryLoad(std::string_view name) const = 0;
};

}  // namespace game
