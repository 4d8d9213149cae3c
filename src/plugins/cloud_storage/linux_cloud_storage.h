#pragma once

// The Linux stand-in for the platform's cloud storage: the engine's stored settings in the
// "cloud" folder of the persistent data folder (one owner-only file per key, replaced
// atomically; the stored settings' key rules). Numbers are stored as their text. Every set is
// queued on the process's file writer as it is made (a failed write is logged as an error), so
// Save has nothing left to do; the client flushes the writer at stop. Any thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/file_writer.h"
#include "platform/engine/stored_settings.h"
#include "plugins/cloud_storage/cloud_storage.h"

namespace plugins {

class LinuxCloudStorage final : public ICloudStorage {
 public:
  static constexpr std::string_view kFolderName = "cloud";

  // Over the application's persistent data folder, on the process's file writer.
  LinuxCloudStorage();
  // Over the key files of `folder`, written at the call.
  explicit LinuxCloudStorage(std::filesystem::path folder);
  // Over the key files of `folder`, written on `writer`.
  LinuxCloudStorage(std::filesystem::path folder, std::shared_ptr<base::FileWriter> writer);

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
  explicit LinuxCloudStorage(platform::engine::StoredSettings settings);

  std::filesystem::path _folder;
  platform::engine::StoredSettings _settings;
};

}  // namespace plugins
