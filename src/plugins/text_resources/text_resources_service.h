#pragma once

// The project's text resources: named texts listed in its text-resource configuration (word
// lists, tables). The resource subsystem owns the implementation.

#include <optional>
#include <string>
#include <string_view>

namespace plugins {

class ITextResourcesService {
 public:
  virtual ~ITextResourcesService() = default;
  // The text of the resource listed under `name` (names compared without regard to case); none
  // when the configuration or the resource is missing.
  virtual std::optional<std::string> TryLoad(std::string_view name) const = 0;
};

}  // namespace plugins
