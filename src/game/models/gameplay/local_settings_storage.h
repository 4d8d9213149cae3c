#pragma once

// The settings records kept on the device: each record as its JSON text under its stable name
// in the engine's stored key-value settings. Saving none deletes the key. The application's
// storage writes on the process's file writer (base::FileWriter::Shared()): a save answers before
// the disk is written, every read sees it at once, and a write that fails is logged as an error
// naming the file; the client flushes the writer at stop. A record type that is not a JSON record
// cannot be stored here (NotSupportedException).
//
// A stored record that cannot be read (a cut or garbage text, an empty text or "null", which no
// save writes, a folder in the file's place) is moved aside beside it, kept, named in a warning,
// and read as none; SetAsidePlace then says where it went. When it cannot be moved aside the read
// fails with an IOException naming the file, since a later save would replace it.

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/file_writer.h"
#include "core/models/settings/settings_storage.h"
#include "platform/engine/stored_settings.h"

namespace game {

class LocalSettingsStorage final : public core::IDynamicSettingsStorage {
 public:
  // The stored settings of the application's persistent data path, on the process's writer.
  LocalSettingsStorage();
  // The stored settings of `folder`, written on `writer`.
  LocalSettingsStorage(std::filesystem::path folder, std::shared_ptr<base::FileWriter> writer);
  explicit LocalSettingsStorage(platform::engine::StoredSettings settings);

  std::shared_ptr<const void> ReadRaw(const core::SettingType& type) override;
  bool SaveRaw(const core::SettingType& type, std::shared_ptr<const void> value) override;
  std::optional<std::string> SetAsidePlace(const core::SettingType& type) const override;

 private:
  // Moves the unreadable record of `type` aside and notes where; `reason` says what was wrong.
  void SetAside(const core::SettingType& type, const std::string& reason);

  platform::engine::StoredSettings _settings;
  mutable std::mutex _setAsideLock;                             // guards _setAside
  std::unordered_map<std::string_view, std::string> _setAside;  // by record name
};

}  // namespace game
