/*
 * Looks the commands' shared logger up once, on first use.
 */
#include "game/models/network/game_network_cmds.h"

namespace game::detail {

logging::ILog& GameCmdLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("BaseGameCmd");
  return log;
}

}  // namespace game::detail
