#pragma once

// The named text resources of TextResourcesConfig: the first item whose name equals the asked
// one under ASCII case-insensitive comparison gives its asset's text. Main thread (the
// configuration asset is loaded on first use).

#include <optional>
#include <string>
#include <string_view>

#include "core/app/service.h"
#include "plugins/text_resources/text_resources_service.h"

namespace game {

class TextResourcesService final : public core::Service, public plugins::ITextResourcesService {
 public:
  // None without the configuration, without an item of that name or without its asset.
  std::optional<std::string> TryLoad(std::string_view name) const override;
};

}  // namespace game
