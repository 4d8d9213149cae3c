/*
 * Names the server method; the base AuthExtLogicCmd does the rest.
 */
#include "game/models/login/commands/logoff_cmd.h"

namespace game {

LogoffCmd::LogoffCmd() { SetServerMethod("Logoff"); }

LogoffCmd::~LogoffCmd() = default;

}  // namespace game
