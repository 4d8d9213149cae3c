#pragma once

// The store of the current texts by key, as the static data's client text table fills it.
// Implemented by the localization subsystem; optional for its callers until it is registered.

#include <optional>
#include <string>

#include "base/dictionary.h"

namespace plugins {

class ILocalizationStorage {
 public:
  virtual ~ILocalizationStorage() = default;

  // Adds every key and text of the table, replacing equal keys, under the store's lock; an
  // absent table is an ArgumentNullException ("table"). Any thread.
  virtual void Append(const std::optional<base::Dictionary<std::string, std::string>>& table) = 0;
};

}  // namespace plugins
