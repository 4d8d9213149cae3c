#pragma once

// The services the item icon and the item parameter list pull at construction, for tests of
// their light holders (tooltips, popups, bank rows) that run without a signed-in player: a guard
// service over a fake gameplay model and empty server settings, and the static data. A fixture
// member declared before the view models it makes.

#include <memory>
#include <utility>

#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "support/call_log.h"
#include "support/fake_composite_model.h"
#include "support/scoped_service.h"

namespace game::test {

class ItemCellServices {
 public:
  // Registers `ownStatics` as the static data; a test that has registered its own passes it.
  explicit ItemCellServices(
      std::shared_ptr<StaticDataService> ownStatics = std::make_shared<StaticDataService>())
      : statics(std::move(ownStatics)) {}

  CallLog log;
  std::shared_ptr<StaticDataService> statics;
  std::shared_ptr<FakeCompositeModelService> models =
      std::make_shared<FakeCompositeModelService>(log);
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();

 private:
  core::test::ScopedService<IStaticDataService> _staticsSlot{statics};
  core::test::ScopedService<core::IGuardService<IGameplayModelReadonly>> _modelSlot{
      std::shared_ptr<core::IGuardService<IGameplayModelReadonly>>(models,
                                                                   &models->GameplayReadonly())};
  core::test::ScopedService<ServerSettingsService> _settingsSlot{settings};
};

}  // namespace game::test
