#pragma once

// The Linux stand-in for the platform's cloud storage: the engine's stored settings in the
// "cloud" folder of the persistent data folder (one owner-only file per key, replaced
// atomically; the stored settings' key rules). Numbers are stored as their text. Every set is
// written through, so Save has nothing left to do. Any thread.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/stored_settings.h"
#include "plugins/cloud_storage/cloud_storage.h"

namespace plugins {

class LinuxCloudStorage final : public ICloudStorage {
 public:
  static constexpr std::string_view kFolderName = "cloud";

  // Over the application's persistent data folder.
  LinuxCloudStorage();
  // Over the key files of `folder`.
  explicit LinuxCloudStorage(std::filesystem::path folder);

  bool IsExist(std::string_view key) override;
  std::string GetString(std::string_view key) override;
  float GetFloat(std::string_view key) override;
  int32_t GetInt(std::string_view key) override;
  void SetString(std::string_view key, std::string_view value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetInt(std::string_view key, int32_t value) override;
  // Deletes every key of the folder (files with a valid key's name; nothing else is touched).
  void DeleteAll() override;
  void DeleteKey(std::string_view key) override;
  void Save() override {}

 private:
  std::filesystem::path _folder;
  platform::engine::StoredSettings _settings;
};

}  // namespace plugins
