/*
 * Sends a request with no input to the given address, and on a good reply replaces the current
 * static data with the received tables; an empty reply is refused before the service is touched.
 */
#include "game/models/gameplay/modules/scenes/commands/get_static_data_dev_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/static_data.h"

namespace game {

GetStaticDataDevCmd::GetStaticDataDevCmd(const core::IAppBackend* backend, std::string url)
    : EditorLogicCmd(backend) {
  SetUrl(std::move(url));
  SetServerMethod("GetStaticDataDev");
}

GetStaticDataDevCmd::OkStatus GetStaticDataDevCmd::OnOk(const std::shared_ptr<StaticData>& output) {
  if (!output) throw base::InvalidOperationException("The reply holds no static data.");
  _staticData->Set(output);
  return OkStatus::Default;
}

}  // namespace game
