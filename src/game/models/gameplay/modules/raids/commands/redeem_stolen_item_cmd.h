#pragma once

// "Raids.RedeemStolenItem": buys back `count` of a stolen entry at once, before the reply (the
// price paid, the goods in the bank storage); a rejection takes the purchase back.

#include <cstdint>

#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct RedeemStolenItemIn final {
  int32_t Id = 0;  // the stolen entry
  int32_t Count = 0;

  JSON_RECORD(RedeemStolenItemIn, JF(Id, "i"), JF(Count, "c"));
};

class RedeemStolenItemCmd final : public UserLogicInputCmd<RedeemStolenItemIn> {
 public:
  using In = RedeemStolenItemIn;

  RedeemStolenItemCmd(int32_t id, int32_t count);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // The entry, the count within it, and the price affordable (code 5).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo;
};

}  // namespace game
