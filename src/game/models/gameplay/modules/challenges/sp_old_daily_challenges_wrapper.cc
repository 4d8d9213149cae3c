/*
 * Looks up, replaces and opens the cards of the player's row. Reads go down one chain, from the
 * game data to its challenges part to the cards part, and a missing link reads as an empty row.
 * EnsureCanOpen holds the opening rules and changes nothing; Open makes the change without
 * consulting them and gathers its steps into one undo state. Add writes into the same row
 * directly.
 */
#include "game/models/gameplay/modules/challenges/sp_old_daily_challenges_wrapper.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/collections/extensions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/challenges/challenge_progress.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo.h"

namespace game {

UndoStatePtr<IGameplayModel> GiveTo(const DailyChallengeCardOpenReward& reward,
                                    IGameplayModel& model) {
  SpUserWrapper& user = model.User();
  SpChallengesWrapper* challenges = user.Challenges();
  SpAccountWrapper* account = user.Account();
  // Both wrappers are tested before the first change, so a missing account can't leave the points
  // given without the crystals.
  if (!challenges || !account) {
    throw base::InvalidOperationException("The player has no challenges or no account.");
  }
  UndoStatePtr<IGameplayModel> undo = challenges->ChangePoints(reward.Points);
  UndoState::SaveTo(account->Add(Resources::OfCrystals(reward.Crystals)), undo);
  return undo;
}

UserChallengesData* ISpOldDailyChallengesWrapperReadonly::Challenges() const {
  return _gameData ? _gameData->ChallengesData.get() : nullptr;
}

OldUserDailyChallengesData* ISpOldDailyChallengesWrapperReadonly::Daily() const {
  const UserChallengesData* data = Challenges();
  return data ? data->OldDaily.get() : nullptr;
}

// Answers a copy of the list, so replacing a card in the row doesn't disturb a caller's loop; the
// cards themselves are shared, and changes to them show in both.
std::vector<std::shared_ptr<DailyChallengeCard>> ISpOldDailyChallengesWrapperReadonly::All() const {
  const OldUserDailyChallengesData* daily = Daily();
  return daily ? daily->Cards : std::vector<std::shared_ptr<DailyChallengeCard>>{};
}

std::shared_ptr<DailyChallengeCard> ISpOldDailyChallengesWrapperReadonly::One(int32_t id) const {
  for (const auto& card : All()) {
    // The row may hold empty places, so each card is tested before its id is read.
    if (card && card->Id == id) return card;
  }
  return nullptr;
}

std::shared_ptr<DailyChallengeCard> ISpOldDailyChallengesWrapperReadonly::Required(
    int32_t id) const {
  if (auto card = One(id)) return card;
  std::vector<int32_t> ids;
  for (const auto& card : All()) {
    if (card) ids.push_back(card->Id);
  }
  throw core::LogicException(0, base::Format("Couldn't find card with [ {0} ] id. ", id) +
                                    "There are only: " + core::AsFormattedString(ids) + ".");
}

// Compares addresses, not ids: a copy of a card with the same id gives -1.
int32_t ISpOldDailyChallengesWrapperReadonly::IndexOf(const DailyChallengeCard& card) const {
  const OldUserDailyChallengesData* daily = Daily();
  if (!daily) return -1;
  const auto& cards = daily->Cards;
  const auto found = std::find_if(cards.begin(), cards.end(),
                                  [&](const auto& held) { return held.get() == &card; });
  return found == cards.end() ? -1 : static_cast<int32_t>(found - cards.begin());
}

void ISpOldDailyChallengesWrapperReadonly::EnsureCanOpen(int32_t id) const {
  const auto card = Required(id);
  if (card->IsOpened) {
    throw core::LogicException(
        0, base::Format("Couldn't open card [ {0} ]: it is already opened.", card->Id));
  }
  // The first ever card skips both the neighbour test and the time test below.
  if (card->IsFirstEver()) return;
  const auto cards = All();
  // Required took the card from this same row, so IndexOf finds it and the cast never sees -1.
  const auto at = static_cast<size_t>(IndexOf(*card));
  // Adding the size before taking 1 keeps the unsigned value from wrapping below zero. With 4
  // cards, position 0 gives (0 + 4 - 1) % 4 = 3, the last card, and position 2 gives 5 % 4 = 1. An
  // empty place before the card doesn't block it.
  const auto& previous = cards[(at + cards.size() - 1) % cards.size()];
  if (previous && !previous->IsOpened) {
    throw core::LogicException(
        0, base::Format("Couldn't open card [ {0} ]: previous card with [ {1} ] id is closed.",
                        card->Id, previous->Id));
  }
  if (!card->WillBeAvailableAt) return;
  // Without a clock, now is the earliest time, so a card still waiting for a later time stays
  // closed.
  const base::DateTime now = Time ? Time->UtcNow() : base::DateTime::MinValue();
  if (*card->WillBeAvailableAt <= now) return;
  throw core::LogicException(
      0, base::Format("Couldn't open card [ {0} ]: it will be available only at [ {1} ]. ",
                      card->Id, card->WillBeAvailableAt->ToString()) +
             base::Format("But now is [ {0} ].", now.ToString()));
}

void SpOldDailyChallengesWrapper::Add(std::shared_ptr<DailyChallengeCard> card, int32_t at) {
  if (!card) throw base::ArgumentNullException("card");
  OldUserDailyChallengesData* daily = Daily();
  // A missing cards part counts as 0 cards, so the range test refuses every index and daily is not
  // null past it. With 4 cards, 0 to 3 pass and 4 is refused.
  const auto count = static_cast<int32_t>(daily ? daily->Cards.size() : 0);
  if (at < 0 || at >= count) {
    throw core::LogicException(
        0, base::Format(
               "Couldn't add card: specified index [ {0} ] is out of total cards count [ {1} ] "
               "range.",
               at, count));
  }
  UserChallengesData& data = *Challenges();
  // The id is set while the pointer still holds the card; the move into the row below empties it.
  card->Id = data.NextId;
  data.NextId = ChallengeProgress::AddSaturated(data.NextId, 1);
  daily->Cards[static_cast<size_t>(at)] = std::move(card);
}

// Tests only that the card, the static data and both wrappers exist. Whether the card may be
// opened is EnsureCanOpen's question.
UndoStatePtr<IGameplayModel> SpOldDailyChallengesWrapper::Open(int32_t id) {
  const auto card = Required(id);
  // The local pointer keeps the static data alive for the whole call, as GiveTo reads the reward
  // from it by reference.
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  if (!data || !data->Challenges) {
    throw core::LogicException(0, "The static data has no challenges section.");
  }
  SpChallengesWrapper* challenges = Model().User().Challenges();
  // GiveTo makes the same test, but by then the card would be marked opened and the undo state
  // lost with the exception. Everything that can be refused here is refused before the first
  // change.
  if (!challenges || !Model().User().Account()) {
    throw base::InvalidOperationException("The player has no challenges or no account.");
  }
  // The lambda holds its own pointer to the card, so the reference it gives stays valid even after
  // Add has put another card in that place.
  UndoStatePtr<IGameplayModel> undo =
      Undo::Update<bool>([card]() -> bool& { return card->IsOpened; }, true);
  UndoState::SaveTo(
      Undo::Update<std::optional<base::DateTime>>(
          [card]() -> std::optional<base::DateTime>& { return card->WillBeAvailableAt; },
          std::nullopt),
      undo);
  UndoState::SaveTo(GiveTo(data->Challenges->OldDailyCardsOpenReward, Model()), undo);
  UndoState::SaveTo(Undo::Enqueue(challenges->OnChanged), undo);
  return undo;
}

}  // namespace game
