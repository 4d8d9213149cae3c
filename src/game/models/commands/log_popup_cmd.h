#pragma once

// "Popups.LogOnShow": tells the server that a popup was shown. The answer changes nothing.

#include <cstdint>

#include "game/models/commands/game_logic_cmds.h"
#include "json/record.h"

namespace game {

enum class PopupTypeId : int32_t { NotEnoughEnergy = 1 };

struct LogPopupIn final {
  PopupTypeId TypeId = PopupTypeId::NotEnoughEnergy;

  JSON_RECORD(LogPopupIn, JF(TypeId, "i"));
};

class LogPopupCmd final : public GameLogicInputCmd<LogPopupIn> {
 public:
  using In = LogPopupIn;

  explicit LogPopupCmd(PopupTypeId typeId) : _typeId(typeId) {
    SetServerMethod("Popups.LogOnShow");
  }

 protected:
  In OnStart() override { return In{_typeId}; }
  OkStatus OnOk() override { return OkStatus::Default; }

 private:
  PopupTypeId _typeId;
};

}  // namespace game
