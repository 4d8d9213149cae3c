#pragma once

// The developers' command that fetches a whole set of game-design tables from a given address
// and makes it the current static data.

#include <memory>
#include <string>

#include "core/app/services.h"
#include "game/models/commands/editor_logic_cmds.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class GetStaticDataDevCmd final : public EditorLogicOutputCmd<std::shared_ptr<StaticData>> {
 public:
  // Asks `url` for "GetStaticDataDev" with no input. ArgumentNullException "backend" ("backend
  // required") without a backend; InvalidOperationException without a static data service.
  GetStaticDataDevCmd(const core::IAppBackend* backend, std::string url);

 protected:
  // Hands the tables to the static data service, which builds their lookups before it publishes
  // them. A reply without tables fails the run (InvalidOperationException) and leaves the
  // current data in use: the service would clear it.
  OkStatus OnOk(const std::shared_ptr<StaticData>& output) override;

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
