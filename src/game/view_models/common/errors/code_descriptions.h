#pragma once

// The code descriptions the billing and logic handlers read from text resources, once, at their
// initialisation: a JSON object from the error code to its record.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/dictionary.h"
#include "json/json_main.h"
#include "logging/log.h"
#include "plugins/text_resources/text_resources_service.h"

namespace game {

// The records of the resource `name`; empty when the resource is missing, and when it does not
// read (the failure logged: start-up goes on).
template <class TDescription>
base::Dictionary<int32_t, TDescription> LoadCodeDescriptions(
    const plugins::ITextResourcesService& resources, std::string_view name, logging::ILog& log) {
  const std::optional<std::string> text = resources.TryLoad(name);
  if (!text) return {};
  try {
    auto parsed = json::FromJsonStr<base::Dictionary<int32_t, TDescription>>(*text);
    if constexpr (std::is_same_v<decltype(parsed), base::Dictionary<int32_t, TDescription>>) {
      return parsed;
    } else {
      return parsed ? std::move(*parsed) : base::Dictionary<int32_t, TDescription>{};
    }
  } catch (...) {
    log.ErrorFormat(std::current_exception(), "The error codes resource {0} does not read", name);
    return {};
  }
}

}  // namespace game
