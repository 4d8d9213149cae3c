#pragma once

// "LogOpenBank": tells the server why the bank was opened (the reason's button and shortfall;
// its window is not sent). The answer changes nothing.

#include <optional>

#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "json/record.h"

namespace game {

struct LogOpenBankIn final {
  std::optional<BankButtonClickFrom> BankClick;
  std::optional<MissingResourcesData> MissingResources;

  JSON_RECORD(LogOpenBankIn, JF(BankClick, "b"), JF(MissingResources, "m"));
};

class LogOpenBankCmd final : public GameLogicInputCmd<LogOpenBankIn> {
 public:
  using In = LogOpenBankIn;

  explicit LogOpenBankCmd(const PurchaseReason& reason);

 protected:
  In OnStart() override { return _input; }
  OkStatus OnOk() override { return OkStatus::Default; }

 private:
  In _input;
};

}  // namespace game
