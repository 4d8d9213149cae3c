#pragma once

// "Crafting.BoostBench": finishes a bench's running iteration for crystals (with `all`, every
// iteration its storage still allows), at once; the server's price replaces the local one, and a
// rejection takes the boost and the payment back.

#include <cstdint>
#include <memory>
#include <optional>

#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct BoostBenchCraftingIn final {
  int32_t BenchId = 0;
  bool All = false;  // also finish every iteration still possible after the running one

  JSON_RECORD(BoostBenchCraftingIn, JF(BenchId, "b"), JF(All, "a"));
};

struct BoostBenchCraftingOut final {
  std::optional<Resources> Price;  // what the server charged

  JSON_RECORD(BoostBenchCraftingOut, JF(Price, "r"));
};

class BoostBenchCraftingCmd final
    : public UserLogicCmd<BoostBenchCraftingIn, BoostBenchCraftingOut> {
 public:
  using In = BoostBenchCraftingIn;
  using Out = BoostBenchCraftingOut;

  BoostBenchCraftingCmd(int32_t benchId, bool all);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the bench (171) is a bench (2), it has an order (0 "Bench crafting is not in
  // progress."), the order is Active (3 "Order must be active."), then the price of the rest of
  // the iteration and, with `all`, the pending iterations must be affordable (5).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Boosts the order count + 1 times, removes it from the bench when finished, pays, queues the
  // bench's OnObjectChanged and plans the bench's pushes again.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // The balance follows the server's price (not recorded for undo); a reply without one keeps
  // the local payment.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  // Replays the undo and plans the bench's pushes again from the restored state.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  int32_t _count = 0;
  Resources _price;
  UndoStatePtr<IGameplayModel> _undo;
};

}  // namespace game
