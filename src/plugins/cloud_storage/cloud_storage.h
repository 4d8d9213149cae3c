#pragma once

// The platform's cloud key-value storage: texts, 32-bit integers and floats by key, kept for the
// player beyond the device. CloudStorageManager::Create makes the platform's form.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plugins {

class ICloudStorage {
 public:
  virtual ~ICloudStorage() = default;

  virtual bool IsExist(std::string_view key) = 0;
  // The stored text; the empty text for a key that holds none.
  virtual std::string GetString(std::string_view key) = 0;
  // The stored number; 0 for a key that holds none or holds no number.
  virtual float GetFloat(std::string_view key) = 0;
  virtual int32_t GetInt(std::string_view key) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void DeleteAll() = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // Makes the changes durable.
  virtual void Save() = 0;
};

class CloudStorageManager final {
 public:
  CloudStorageManager() = delete;
  // The platform's cloud storage; on Linux the stand-in over the data folder's "cloud" folder.
  static std::shared_ptr<ICloudStorage> Create();
};

}  // namespace plugins
