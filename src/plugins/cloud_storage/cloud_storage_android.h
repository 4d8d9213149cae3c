#pragma once

// The phone's cloud storage: the static methods of the maker's Java class, every call with a
// class handle of its own. Main thread only: the construction's call and every operation are
// guarded, and a Java failure reaches the caller.

#include <cstdint>
#include <string>
#include <string_view>

#include "plugins/cloud_storage/cloud_storage.h"

namespace plugins {

class CloudStorageAndroid final : public ICloudStorage {
 public:
  static constexpr const char* kClassName = "com.velmora.cloud_storage.CloudStorage";

  // Initialization with the application context.
  CloudStorageAndroid();

  bool IsExist(std::string_view key) override;
  std::string GetString(std::string_view key) override;
  float GetFloat(std::string_view key) override;
  int32_t GetInt(std::string_view key) override;
  void SetString(std::string_view key, std::string_view value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetInt(std::string_view key, int32_t value) override;
  void DeleteAll() override;
  void DeleteKey(std::string_view key) override;
  void Save() override;
};

}  // namespace plugins
