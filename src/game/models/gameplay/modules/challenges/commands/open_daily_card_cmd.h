#pragma once

// "Challenges.OpenDailyCard": an old daily card is opened and its opening reward given at once;
// the server's answer rolls the row on: a new card in place of the one before it and a time for
// the one after it. A rejection closes the card again and takes the reward back.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct OpenDailyCardIn final {
  int32_t Id = 0;  // the card

  JSON_RECORD(OpenDailyCardIn, JF(Id, "i"));
};

struct OpenDailyCardOut final {
  std::shared_ptr<DailyChallengeCard> NewCard;
  std::optional<base::DateTime> NextWillBeAvailableAt;

  JSON_RECORD(OpenDailyCardOut, JF(NewCard, "c"), JF(NextWillBeAvailableAt, "t"));
};

class OpenDailyCardCmd final : public UserLogicCmd<OpenDailyCardIn, OpenDailyCardOut> {
 public:
  using In = OpenDailyCardIn;
  using Out = OpenDailyCardOut;

  explicit OpenDailyCardCmd(int32_t cardId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // The cards' open check.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The card opened and its reward given; the undo state is kept.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // The card before the opened one (ring order) replaced by the new card with a fresh id, unless
  // the opened card is the first ever; the card after it given the answer's time; the challenges'
  // OnChanged queued and the two card pushes scheduled. An answer without the new card it needs,
  // without a time, or for a card the model no longer holds changes nothing and asks for the
  // whole state.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  // Replays the kept undo state (its OnChanged included).
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
