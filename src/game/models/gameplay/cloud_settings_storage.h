#pragma once

// The settings records kept in the platform's cloud storage: each record as its JSON text under
// its stable name, the storage saved after every write. Saving none writes the text "null",
// which reads back as none. A record type that is not a JSON record cannot be stored here
// (NotSupportedException).
//
// A stored text that cannot be read is warned about by key (never by value), kept under the key
// plus ".bad" in the same storage, removed from the key and read as none, so one damaged record
// does not stop the start and the next save writes a good one.

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/models/settings/settings_storage.h"
#include "plugins/cloud_storage/cloud_storage.h"

namespace game {

class CloudSettingsStorage final : public core::IDynamicSettingsStorage {
 public:
  static constexpr std::string_view kSetAsideSuffix = ".bad";

  // Over the platform's cloud storage (CloudStorageManager::Create).
  CloudSettingsStorage();
  explicit CloudSettingsStorage(std::shared_ptr<plugins::ICloudStorage> cloudStorage);

  std::shared_ptr<const void> ReadRaw(const core::SettingType& type) override;
  bool SaveRaw(const core::SettingType& type, std::shared_ptr<const void> value) override;
  std::optional<std::string> SetAsidePlace(const core::SettingType& type) const override;

 private:
  const std::shared_ptr<plugins::ICloudStorage> _cloudStorage;
  mutable std::mutex _setAsideLock;              // guards _setAside
  std::set<std::string, std::less<>> _setAside;  // record names set aside by this storage
};

}  // namespace game
