/*
 * Shows the old daily cards: when the player's challenges change, the panel hands its cells the
 * cards by position, and each cell derives its state, texts and task rows from its card. A cell
 * keeps the card's id, not the card, and looks it up again at each tick. The tick runs only while
 * there is waiting time to show, and _ticking mirrors that subscription, so the two must change
 * together. Opening a card goes through a command, whose end marks the cell for a refresh.
 */
#include "game/view_models/modules/challenge_chest/challenge_daily_view_model.h"

#include <optional>
#include <vector>

#include "base/format.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/commands/open_daily_card_cmd.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_goals.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_old_daily_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/challenge_chest/challenge_extension.h"
#include "game/view_models/modules/challenge_chest/challenge_tab_providers.h"
#include "game/view_models/modules/challenge_chest/player_challenges.h"

namespace game {

void ChallengeDailyTaskItemViewModel::Set(const SettableData& data) {
  Count.Set(data.Count);
  Name.Set(data.Name);
  IsCompleted.Set(data.IsCompleted);
}

// Empty for a challenge without a daily goal and for goals other than kill, collect and loot; Set
// still adds the row, with its points and completion.
std::string ChallengeDailytemViewModel::GetTaskName(const Challenge& challenge,
                                                    core::ILocalization& localization,
                                                    const IStaticDataService& staticData) {
  const DailyChallengeGoal* goal = challenge.Daily ? challenge.Daily->Goal.get() : nullptr;
  if (!goal || !(goal->IsKill() || goal->IsCollect() || goal->IsLoot())) return std::string();
  return ChallengeExtension::LocalizedName(*challenge.Daily, staticData, localization);
}

// Needs a card not yet opened, its waiting time over and its turn come. The moment itself still
// counts as waiting: a card available at 12:00:00 can't be opened at 12:00:00, only after it. A
// card without a time has no wait.
bool ChallengeDailytemViewModel::IsOpenable(core::GuardRef<IGameplayModelReadonly> guard,
                                            const DailyChallengeCard& card, base::DateTime now) {
  if (card.IsOpened) return false;
  if (card.WillBeAvailableAt && (*card.WillBeAvailableAt - now).TotalSeconds() >= 0) return false;
  return OldDailyTabDataProvider::IsNextInTurn(guard, card);
}

std::shared_ptr<DailyChallengeCard> ChallengeDailytemViewModel::FindCard(
    core::GuardRef<IGameplayModelReadonly> guard) const {
  const auto* challenges = PlayerChallenges(*guard.Model());
  return challenges ? challenges->OldCards().One(_id) : nullptr;
}

void ChallengeDailytemViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard, int32_t cardId) {
  _id = cardId;
  const auto card = FindCard(guard);
  if (!card) {
    // The card has left the model: nothing to show or count down.
    if (_ticking) Subscriber.DisableOnNormalized();
    _ticking = false;
    return;
  }
  const bool openable = IsOpenable(guard, *card, _time->UtcNow());
  // An opened card is never openable, so it clears both flags; for an unopened one exactly one of
  // the two is set.
  NeedActivate.Set(!openable && !card->IsOpened);
  CanOpen.Set(openable);
  const std::string timer = TimerText(*card);
  // The text naming the previous card gives way to the open button and to the running timer, so it
  // shows only when neither applies.
  if (openable || !timer.empty()) {
    OpenText.Set(std::string());
  } else {
    OpenText.Set(_localization->LocalizeFormat(OpenTextKey, _prevIndex));
  }
  IsOpened.Set(card->IsOpened);
  Title.Set(_localization->LocalizeFormat(TitleKey, _index));

  std::vector<ChallengeDailyTaskItemData> rows;
  int32_t points = 0;
  for (const auto& challenge : card->Challenges) {
    if (!challenge) continue;
    const auto type = challenge->Type(*_staticData);
    ChallengeDailyTaskItemData row;
    row.IsCompleted = challenge->IsCompleted();
    // A challenge whose type or points are missing counts 0 but keeps its row: 10, missing and 5
    // give three rows and 15 points.
    row.Count = type && type->Reward.ChallengePoints ? *type->Reward.ChallengePoints : 0;
    row.Name = GetTaskName(*challenge, *_localization, *_staticData);
    points += row.Count;
    rows.push_back(std::move(row));
  }
  core::CollectionSetterExtensions::Set(Tasks, rows);
  PointsCount.Set(points);
  const auto statics = _staticData->Data();
  // Without static data the two reward numbers keep their former values.
  if (statics && statics->Challenges) {
    CrystalCount.Set(statics->Challenges->OldDailyCardsOpenReward.Crystals);
    OpenPointsCount.Set(statics->Challenges->OldDailyCardsOpenReward.Points);
  }
  RefreshTimer(guard, *card);
}

// Empty means no wait: no time set, or a time reached or past. RefreshTimer starts and stops the
// tick by this.
std::string ChallengeDailytemViewModel::TimerText(const DailyChallengeCard& card) const {
  if (!card.WillBeAvailableAt) return std::string();
  const double seconds = (*card.WillBeAvailableAt - _time->UtcNow()).TotalSeconds();
  return seconds > 0 ? _localization->LocalizeTime(seconds, core::DateFormatSize::Two, false)
                     : std::string();
}

// Subscribes and unsubscribes only when the text turns from empty to filled or back, so repeated
// calls during a countdown change just the text. A disabled cell shows the text but starts no
// tick.
void ChallengeDailytemViewModel::RefreshTimer(core::GuardRef<IGameplayModelReadonly> guard,
                                              const DailyChallengeCard& card) {
  const std::string text = TimerText(card);
  OpenTimer.Set(text);
  if (!text.empty() && !_ticking && Enabled()) {
    Subscriber.EnableOnNormalized(guard);
    _ticking = true;
  } else if (text.empty() && _ticking) {
    Subscriber.DisableOnNormalized();
    _ticking = false;
  }
}

void ChallengeDailytemViewModel::OnDisabled() {
  // Disabling drops every subscription, the tick's too.
  _ticking = false;
  RootGameplayRefreshableViewModel::OnDisabled();
}

// Updates the timer alone; flags and rows change in Set. The card is looked up anew because it may
// have left the model since the last tick.
void ChallengeDailytemViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto card = FindCard(guard);
  if (!card) {
    Subscriber.DisableOnNormalized();
    _ticking = false;
    return;
  }
  RefreshTimer(guard, *card);
}

void ChallengeDailytemViewModel::Open() {
  // An id of 0 means no card was set; _opening drops further taps until the command finishes.
  if (_opening || _id == 0) return;
  auto cmd = std::make_shared<OpenDailyCardCmd>(_id);
  // The weak pointer lets the cell go away while the command runs; the callback then does nothing.
  cmd->IfFinished([weak = WeakFrom(this)] {
    const auto self = weak.lock();
    if (!self) return;
    self->_opening = false;
    self->MarkAsDirty();
  });
  // Set before Execute: a command finishing inside the call would clear the flag first, and
  // setting it afterwards would block the button for good.
  _opening = true;
  cmd->Execute();
}

void ChallengeDailyViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                        core::GuardRef<IGameplayModelReadonly> guard) {
  RootGameplayRefreshableViewModel::Subscribe(subscriber, guard);
  if (const auto* challenges = PlayerChallenges(*guard.Model())) {
    subscriber.Enable(challenges->OnChanged);
  }
}

void ChallengeDailyViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  RootGameplayRefreshableViewModel::Refresh(guard);
  const auto* challenges = PlayerChallenges(*guard.Model());
  if (!challenges) return;
  const auto cards = challenges->OldCards().All();
  // Pairs cards and cells up to the shorter of the two: three cards and four cells set the first
  // three and leave the fourth as it was. A null card leaves its cell untouched too.
  for (size_t k = 0; k < cards.size() && k < Items.size(); ++k) {
    if (cards[k]) Items[k]->Set(guard, cards[k]->Id);
  }
}

}  // namespace game
