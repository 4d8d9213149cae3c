/*
 * Reads and changes the player's challenge list, points and reroll count. The data part is fetched
 * anew on each access, so nothing here holds on to it across a merge; plain reads answer empty
 * values without it, while changes go through RequiredData and throw. The Ensure methods only
 * check, and the changing methods do not call them, so a caller that needs those rules runs them
 * first. Claiming goes through Complete, which marks, pays and tracks, and then takes the
 * challenge off the list; the undo states of these steps are joined into one. Adding and rerolling
 * change the data directly and give no undo state.
 */
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/collections/extensions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/challenges/challenge_notifications.h"
#include "game/models/gameplay/modules/challenges/challenge_progress.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/undo.h"

namespace game {
namespace {

std::string RerollPrefix(const Challenge& challenge) {
  return base::Format("Couldn't reroll challenge [ Id: {0} | TypeId: {1} ]", challenge.Id,
                      challenge.TypeId);
}

std::string ClaimPrefix(const Challenge& challenge) {
  return base::Format("Couldn't get reward for challenge [ Id: {0} | TypeId: {1} ]", challenge.Id,
                      challenge.TypeId);
}

// Lists every entry's progress in the message and always throws. A null entry is printed as
// "Null", so asText is only ever given a real one.
template <class T, class F>
[[noreturn]] void RefuseWithProgress(const Challenge& challenge,
                                     const std::vector<std::shared_ptr<T>>& entries, F&& asText) {
  throw core::LogicException(
      0, ClaimPrefix(challenge) + ": goal is not completed. Current progress: " +
             core::AsFormattedString(entries, [&](const std::shared_ptr<T>& entry) {
               return entry ? asText(*entry) : std::string("Null");
             }));
}

}  // namespace

UndoStatePtr<IGameplayModel> GiveTo(const ChallengeReward& reward, IGameplayModel& model) {
  SpUserWrapper& user = model.User();
  if (reward.ChallengePoints) {
    // Worked on as a double because an effect may leave a fraction: if 10 points become 12.5, 12
    // are given.
    double points = *reward.ChallengePoints;
    if (const SpEffectsWrapper* effects = user.Effects()) {
      effects->One(&Effect::ChallengePoints).Affect(points);
    }
    SpChallengesWrapper* challenges = user.Challenges();
    if (!challenges) throw base::InvalidOperationException("The player has no challenges.");
    // The clamp comes before the cast, since converting a double outside the int32_t range is
    // undefined behaviour in C++.
    return challenges->ChangePoints(static_cast<int32_t>(
        std::clamp(std::trunc(points), static_cast<double>(std::numeric_limits<int32_t>::min()),
                   static_cast<double>(std::numeric_limits<int32_t>::max()))));
  }
  if (reward.Crystals) {
    SpAccountWrapper* account = user.Account();
    if (!account) throw base::InvalidOperationException("The player has no account.");
    return account->Add(Resources::OfCrystals(*reward.Crystals));
  }
  // A reward with neither points nor crystals is valid and changes nothing.
  return UndoState::EmptyGameplay();
}

ISpChallengesWrapperReadonly::ISpChallengesWrapperReadonly(IGameplayModel& model, int64_t userId,
                                                           std::shared_ptr<UserGameData> gameData)
    : UserGameplayWrapper(model, userId, std::move(gameData)) {
  _oldCards = Wrapper::Add(std::make_shared<SpOldDailyChallengesWrapper>(model, GameData()));
  _chest = Wrapper::Add(std::make_shared<SpChallengeChestWrapper>(model, GameData()));
}

UserChallengesData* ISpChallengesWrapperReadonly::Challenges() const {
  const auto& data = GameData();
  return data ? data->ChallengesData.get() : nullptr;
}

UserChallengesData& ISpChallengesWrapperReadonly::RequiredData() const {
  UserChallengesData* data = Challenges();
  if (!data) throw base::InvalidOperationException("The player's data has no challenges part.");
  return *data;
}

const StaticChallengesData& ISpChallengesWrapperReadonly::StaticSection() const {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  if (!data || !data->Challenges) {
    throw core::LogicException(0, "The static data has no challenges section.");
  }
  return *data->Challenges;
}

// Returns a copy of the list, so a caller can walk it while challenges are added or removed. The
// challenges themselves are shared, and changes to them are seen by everyone.
std::vector<std::shared_ptr<Challenge>> ISpChallengesWrapperReadonly::All() const {
  const UserChallengesData* data = Challenges();
  if (!data || !data->All) return {};
  return *data->All;
}

int32_t ISpChallengesWrapperReadonly::Points() const {
  const UserChallengesData* data = Challenges();
  return data ? data->Points : 0;
}

int32_t ISpChallengesWrapperReadonly::Rerolls() const {
  const UserChallengesData* data = Challenges();
  return data ? data->Rerolls : 0;
}

const base::Dictionary<int32_t, int32_t>*
ISpChallengesWrapperReadonly::ReceivedChallengesCountByCategory() const {
  const UserChallengesData* data = Challenges();
  return data ? &data->ReceivedChallengesCountByCategory : nullptr;
}

std::shared_ptr<Challenge> ISpChallengesWrapperReadonly::One(int32_t id) const {
  const UserChallengesData* data = Challenges();
  if (!data || !data->All) return nullptr;
  for (const auto& challenge : *data->All) {
    if (challenge && challenge->Id == id) return challenge;
  }
  return nullptr;
}

std::shared_ptr<Challenge> ISpChallengesWrapperReadonly::Required(int32_t id) const {
  if (auto challenge = One(id)) return challenge;
  std::vector<int32_t> ids;
  for (const auto& challenge : All()) {
    if (challenge) ids.push_back(challenge->Id);
  }
  throw core::LogicException(0, base::Format("Couldn't find [ {0} ] challenge. ", id) +
                                    "There are only " + core::AsFormattedString(ids) + ".");
}

// Compares addresses, not ids: a different object with the same id is not found.
int32_t ISpChallengesWrapperReadonly::IndexOf(const Challenge& challenge) const {
  const UserChallengesData* data = Challenges();
  if (!data || !data->All) return -1;
  const auto& all = *data->All;
  const auto found = std::find_if(all.begin(), all.end(),
                                  [&](const auto& held) { return held.get() == &challenge; });
  return found == all.end() ? -1 : static_cast<int32_t>(found - all.begin());
}

void ISpChallengesWrapperReadonly::EnsureCanReroll(int32_t id) const {
  const auto challenge = Required(id);
  if (challenge->IsDaily()) {
    throw core::LogicException(0, RerollPrefix(*challenge) + ": it is Daily.");
  }
  if (challenge->IsCompleted()) {
    throw core::LogicException(0, RerollPrefix(*challenge) + ": it is completed.");
  }
  const int32_t limit = StaticSection().MaxRerollsCountPerDay;
  // The count is of rerolls already made. With a limit of 3, a count of 2 still allows the third,
  // and a count of 3 is refused.
  if (Rerolls() < limit) return;
  throw core::LogicException(0,
                             base::Format("{0}: user reached [ {1} ] maximum of allowed rerolls.",
                                          RerollPrefix(*challenge), limit));
}

void ISpChallengesWrapperReadonly::EnsureCanClaimReward(int32_t id) const {
  const auto challenge = Required(id);
  if (challenge->IsRewardTaken) {
    throw core::LogicException(0, ClaimPrefix(*challenge) + ": reward is already taken.");
  }
  // Daily challenges are judged by their overall completion alone and return here, so the per-kind
  // checks below concern only the others.
  if (challenge->IsDaily()) {
    if (!challenge->IsCompleted()) {
      throw core::LogicException(0, ClaimPrefix(*challenge) + ": goal is not completed. ");
    }
    return;
  }
  // A kind whose holder or goal is null is passed over, which lets the same sequence of checks
  // serve every challenge.
  if (challenge->Build && challenge->Build->Goal && !challenge->Build->Goal->IsCompleted()) {
    RefuseWithProgress(*challenge, challenge->Build->Goal->Objects,
                       [](const BuildChallengeGoal::Object& object) {
                         return base::Format("{0} \u2192 IsBuilt: {1}", ToString(object.TypeId),
                                             object.IsBuilt ? "True" : "False");
                       });
  }
  if (challenge->Craft && challenge->Craft->Goal && !challenge->Craft->Goal->IsCompleted()) {
    RefuseWithProgress(*challenge, challenge->Craft->Goal->Items,
                       [](const CraftChallengeGoal::InventoryItem& item) {
                         return base::Format("{0} \u2192 {1}/{2}", ToString(item.TypeId),
                                             item.CompletedCount, item.RequiredCount);
                       });
  }
  if (challenge->Kill && challenge->Kill->Goal && !challenge->Kill->Goal->IsCompleted()) {
    RefuseWithProgress(*challenge, challenge->Kill->Goal->Npcs,
                       [](const KillChallengeGoal::Npc& npc) {
                         // The type is optional for a kill goal; without one the text before the
                         // arrow is empty.
                         return base::Format("{0} \u2192 {1}/{2}",
                                             npc.TypeId ? ToString(*npc.TypeId) : std::string(),
                                             npc.CompletedCount, npc.RequiredCount);
                       });
  }
}

// Runs when a challenge is received, not when it is completed. Without static data or a known type
// it does nothing, and the search keeps each type id in the list at most once.
void SpChallengesWrapper::RecordOneTime(UserChallengesData& data,
                                        const Challenge& challenge) const {
  const std::shared_ptr<const StaticData> statics = Static ? Static->Data() : nullptr;
  const auto type =
      statics && statics->Challenges ? statics->Challenges->Find(challenge.TypeId) : nullptr;
  if (!type || !type->IsOneTime()) return;
  auto& received = data.ReceivedChallengeTypeIds;
  if (std::find(received.begin(), received.end(), challenge.TypeId) == received.end()) {
    received.push_back(challenge.TypeId);
  }
}

void SpChallengesWrapper::Add(std::shared_ptr<Challenge> challenge) {
  if (!challenge) throw base::ArgumentNullException("challenge");
  UserChallengesData& data = RequiredData();
  // The challenge's own id is overwritten. With NextId at 7 it becomes 7 and NextId moves to 8;
  // the saturating addition stops at the upper bound instead of overflowing.
  challenge->Id = data.NextId;
  data.NextId = ChallengeProgress::AddSaturated(data.NextId, 1);
  if (!data.All) data.All.emplace();
  // Must come before the push_back, which moves the pointer away and leaves nothing to read the
  // type from.
  RecordOneTime(data, *challenge);
  data.All->push_back(std::move(challenge));
}

void SpChallengesWrapper::Add(std::shared_ptr<Challenge> challenge, int32_t at) {
  if (!challenge) throw base::ArgumentNullException("challenge");
  UserChallengesData& data = RequiredData();
  // A missing list counts as 0, so every index is refused and the list can be dereferenced below
  // without a check.
  const auto count = static_cast<int32_t>(data.All ? data.All->size() : 0);
  // Checked before an id is taken, so a refusal leaves NextId as it was. With 3 challenges only 0
  // to 2 pass; 3 does not append.
  if (at < 0 || at >= count) {
    throw core::LogicException(
        0, std::string("Couldn't add challenge:") +
               base::Format("specified index [ {0} ] is out of total challenges [ {1} ] range.", at,
                            count));
  }
  challenge->Id = data.NextId;
  data.NextId = ChallengeProgress::AddSaturated(data.NextId, 1);
  RecordOneTime(data, *challenge);
  (*data.All)[static_cast<size_t>(at)] = std::move(challenge);
}

UndoStatePtr<IGameplayModel> SpChallengesWrapper::ChangePoints(int32_t points) {
  UserChallengesData& data = RequiredData();
  // The getter looks the part up again whenever it is called, because a reference kept for the
  // undo would dangle once a merge replaced the part. The new total is worked out beforehand and
  // has no floor at zero: 5 points changed by -8 give -3.
  return Undo::Update<int32_t>([this]() -> int32_t& { return RequiredData().Points; },
                               ChallengeProgress::AddSaturated(data.Points, points));
}

UndoStatePtr<IGameplayModel> SpChallengesWrapper::Complete(
    const std::shared_ptr<Challenge>& challenge) {
  if (!challenge) throw base::ArgumentNullException("challenge");
  if (challenge->IsRewardTaken) return UndoState::EmptyGameplay();
  // The type first: a type the static data lacks fails before anything changes.
  if (!Static) throw base::InvalidOperationException("No static data service.");
  const auto type = challenge->Type(*Static);
  // Marked before the reward is given, so completing the same challenge again, even from within
  // the steps below, returns empty and does not pay twice.
  UndoStatePtr<IGameplayModel> undo =
      Undo::Update<bool>([challenge]() -> bool& { return challenge->IsRewardTaken; }, true);
  // Each further step is saved into the same state, so the caller undoes the mark, the reward and
  // the tracking together.
  UndoState::SaveTo(GiveTo(type->Reward, Model()), undo);
  if (challenge->IsDaily()) {
    UndoState::SaveTo(Track([](Tracking& tracking) { return tracking.CompletedDaily(); }), undo);
  }
  return undo;
}

UndoStatePtr<IGameplayModel> SpChallengesWrapper::ClaimReward(int32_t id) {
  const auto challenge = Required(id);
  // Never -1, since Required has just returned this very object from the list. For ids 4, 9 and
  // 12, claiming 9 gives position 1, which is also where the undo puts it back.
  const int32_t at = IndexOf(*challenge);
  UndoStatePtr<IGameplayModel> undo = Complete(challenge);
  UndoState::SaveTo(Undo::Remove<std::shared_ptr<Challenge>>(
                        at,
                        [this]() -> std::vector<std::shared_ptr<Challenge>>& {
                          UserChallengesData& data = RequiredData();
                          // Ensures there is a list to work on whenever the getter is called,
                          // including during an undo after the data has changed.
                          if (!data.All) data.All.emplace();
                          return *data.All;
                        }),
                    undo);
  // Queued through Undo so that the event belongs to the joined state; Reroll, which cannot be
  // undone, queues it directly.
  UndoState::SaveTo(Undo::Enqueue(OnChanged), undo);
  return undo;
}

void SpChallengesWrapper::Reroll(int32_t id, std::shared_ptr<Challenge> newChallenge) {
  const auto challenge = Required(id);
  // Throws for a null replacement before anything is changed, so a failed reroll is neither
  // counted nor announced. The old challenge stays alive through the local pointer until the
  // method ends.
  Add(std::move(newChallenge), IndexOf(*challenge));
  UserChallengesData& data = RequiredData();
  data.Rerolls = ChallengeProgress::AddSaturated(data.Rerolls, 1);
  OnChanged.Enqueue();
  // The notice is optional: without a notifications wrapper the reroll still stands and OnChanged
  // is still queued.
  if (GameNotificationWrapper* notifications = User().Notifications()) {
    notifications->Enqueue(std::make_shared<ChallengeRerollNotification>());
  }
}

}  // namespace game
