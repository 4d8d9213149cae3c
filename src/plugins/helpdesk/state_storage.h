#pragma once

// The string store the help-desk plugin keeps its state in.

#include <optional>
#include <string>

namespace plugins {

class IStateStorage {
 public:
  virtual ~IStateStorage() = default;
  // The value under `key`, or none.
  virtual std::optional<std::string> GetString(const std::string& key) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  // Makes the values set so far durable.
  virtual void Save() = 0;
};

}  // namespace plugins
