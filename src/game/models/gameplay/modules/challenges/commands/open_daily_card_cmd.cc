/*
 * Opens an old daily card locally in PreEdit and lets the server's answer roll the row on in Edit.
 * Edit treats the row as a ring: it finds the opened card and both neighbours, checks the answer,
 * and changes the row only if nothing needed is missing. The slot before the card takes the
 * replacement, the slot after it takes the time, and the notifications come last because they work
 * from the updated state.
 */
#include "game/models/gameplay/modules/challenges/commands/open_daily_card_cmd.h"

#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/challenges/card_is_available_to_open_notification.h"
#include "game/models/gameplay/modules/challenges/challenge_card_daily_notification.h"
#include "game/models/gameplay/modules/challenges/commands/challenge_cmd_steps.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_old_daily_challenges_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"
#include "json/json_main.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::OpenDailyCardIn, ::game::OpenDailyCardOut);

namespace game {

OpenDailyCardCmd::OpenDailyCardCmd(int32_t cardId) {
  _input.Id = cardId;
  SetServerMethod("Challenges.OpenDailyCard");
}

void OpenDailyCardCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const ISpChallengesWrapperReadonly* challenges = model.User().Challenges();
  if (!challenges) throw base::InvalidOperationException("The player has no challenges.");
  challenges->OldCards().EnsureCanOpen(input.Id);
}

void OpenDailyCardCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpChallengesWrapper* challenges = model.User().Challenges();
  if (!challenges) throw base::InvalidOperationException("The card opening was not validated.");
  // Runs ahead of the answer; Edit later builds on the opened card, and Undo needs this state to
  // close it again.
  _undo = challenges->OldCards().Open(input.Id);
}

void OpenDailyCardCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  SpChallengesWrapper* challenges = model.User().Challenges();
  // The card and its neighbours in ring order, all found before anything changes.
  std::shared_ptr<DailyChallengeCard> card;
  std::shared_ptr<DailyChallengeCard> before;
  std::shared_ptr<DailyChallengeCard> after;
  int32_t beforeIndex = -1;
  int32_t afterIndex = -1;
  const char* reason = nullptr;
  if (challenges) {
    const std::vector<std::shared_ptr<DailyChallengeCard>> cards = challenges->OldCards().All();
    card = challenges->OldCards().One(input.Id);
    // An id that is not in the row leaves this at -1, so both neighbours stay null and the check
    // below refuses the answer.
    const int32_t at = card ? challenges->OldCards().IndexOf(*card) : -1;
    if (at >= 0) {
      const auto count = static_cast<int32_t>(cards.size());
      // Adding count keeps the left side from going negative at the first slot. In a row of four,
      // slot 0 has (0 + 4 - 1) % 4 = 3 before it and 1 after it; slot 3 has 2 before it and (3 +
      // 1) % 4 = 0 after it.
      beforeIndex = (at + count - 1) % count;
      before = cards[static_cast<size_t>(beforeIndex)];
      afterIndex = (at + 1) % count;
      after = cards[static_cast<size_t>(afterIndex)];
    }
  }
  if (!card || !before || !after) {
    // This also covers a model without challenges and an empty neighbour slot, since both leave
    // one of the pointers null.
    reason = "the opened card is gone";
  } else if (!card->IsFirstEver() && !output.NewCard) {
    // The first ever card replaces nothing, so only the other cards need a new one; the time is
    // required for both.
    reason = "no new card";
  } else if (!output.NextWillBeAvailableAt) {
    reason = "no time for the next card";
  }
  if (reason) {
    SkipUnappliedChallengeAnswer(_autoRefresh.Get().get(), "Challenges.OpenDailyCard", reason,
                                 json::ToJsonStr(output));
    return;
  }
  // For the first ever card the slot before it is left alone, and a new card in the answer is
  // ignored.
  if (!card->IsFirstEver()) {
    challenges->OldCards().Add(output.NewCard, beforeIndex);
    // In a row of two the slot after the card is the one before it: the new card takes the time.
    after = challenges->OldCards().All()[static_cast<size_t>(afterIndex)];
  }
  after->WillBeAvailableAt = output.NextWillBeAvailableAt;
  challenges->OnChanged.Enqueue();
  // Built from the card after its time is set, so the notification sees the new time and not the
  // old one.
  std::make_shared<CardIsAvailableToOpenNotification>(*after)->Schedule(model);
  std::make_shared<ChallengeCardDailyNotification>()->Schedule(model);
}

void OpenDailyCardCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // Emptying the member first means the opening can be taken back only once.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
