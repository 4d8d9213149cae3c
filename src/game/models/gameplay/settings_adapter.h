#pragma once

// The cloud settings service offered to the help-desk plugin as a plain string store.
//
// The strings are help-desk identity and tokens: they stay in memory, in the cloud service's
// cached SettingsAdapterData, which is stored without them, and are gone after a restart. Runs on
// the caller's thread and adds no locking.

#include <optional>
#include <string>
#include <string_view>

#include "base/dictionary.h"
#include "core/app/services.h"
#include "game/models/gameplay/dynamic_cloud_settings_service.h"
#include "json/record.h"
#include "plugins/helpdesk/state_storage.h"

namespace game {

struct SettingsAdapterData {
  static constexpr std::string_view kSettingName =
      "Game.Models.Common.Settings.SettingsAdapter+SettingsAdapterData";

  // Not written into the stored record (no key).
  base::Dictionary<std::string, std::string> Settings;

  JSON_RECORD_DECL(SettingsAdapterData);
};

class SettingsAdapter final : public plugins::IStateStorage {
 public:
  std::optional<std::string> GetString(const std::string& key) override;
  // Saves a copy of the record with `value` under `key` through the cloud settings service.
  void SetString(const std::string& key, const std::string& value) override;
  // Nothing to do: every SetString saves.
  void Save() override {}

 private:
  core::Dep<IDynamicCloudSettingsService> _cloudSettings =
      core::PullRequired<IDynamicCloudSettingsService>();
};

}  // namespace game
