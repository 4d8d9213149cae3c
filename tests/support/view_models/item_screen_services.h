#pragma once

// What the tests of the item cells and their panels share beside the gameplay view-model fixture:
// the services the cells pull at construction (the static data, the server settings, a recording
// sound service and analytics) in their registry slots, and the lines of a parameter list as
// "type value colour". A fixture member declared before the view models it makes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/models/analytics/firebase_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/inventory_item_params_view_model.h"
#include "support/recording_firebase_service.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"

namespace game::test {

class ItemScreenServices {
 public:
  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  std::shared_ptr<RecordingSoundService> sound = std::make_shared<RecordingSoundService>();
  std::shared_ptr<test_support::RecordingFirebaseService> analytics =
      std::make_shared<test_support::RecordingFirebaseService>();

 private:
  core::test::ScopedService<IStaticDataService> _staticsSlot{statics};
  core::test::ScopedService<ServerSettingsService> _settingsSlot{settings};
  core::test::ScopedService<ISoundService> _soundSlot{sound};
  core::test::ScopedService<core::IFirebaseService> _analyticsSlot{analytics};
};

// The list's lines as "type value colour" ("(none)" for a value without text).
inline std::vector<std::string> ParameterLines(const InventoryItemParamsViewModel& list) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < list.Params.Count(); ++i) {
    const auto& line = list.Params.At(i);
    lines.push_back(std::to_string(line->ParameterType.Value()) + " " +
                    line->ParameterValue.Value().value_or("(none)") + " " +
                    std::to_string(line->ParameterColorIndex.Value()));
  }
  return lines;
}

}  // namespace game::test
