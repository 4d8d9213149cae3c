#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"

#include <algorithm>
#include <utility>

#include "core/models/guards/hash.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::DailyChallengeCard);
JSON_RECORD_DEFINE(game::OldUserDailyChallengesData);

namespace game {
namespace {

// Position by position over the common length (a missing held or incoming record: the slot takes
// the incoming one), then the server's extra records appended and held ones past its length
// dropped.
template <class T>
void MergeByPosition(SpUserWrapper& user, std::vector<std::shared_ptr<T>>& held,
                     std::vector<std::shared_ptr<T>>& incoming) {
  const size_t common = std::min(held.size(), incoming.size());
  for (size_t at = 0; at < common; ++at) {
    if (held[at] && incoming[at]) {
      held[at]->Update(user, *incoming[at]);
    } else {
      held[at] = incoming[at];
    }
  }
  held.resize(common);
  for (size_t at = common; at < incoming.size(); ++at) held.push_back(std::move(incoming[at]));
}

}  // namespace

void DailyChallengeCard::Update(SpUserWrapper& user, DailyChallengeCard& other) {
  Id = other.Id;
  IsOpened = other.IsOpened;
  WillBeAvailableAt = other.WillBeAvailableAt;
  MergeByPosition(user, Challenges, other.Challenges);
}

int32_t DailyChallengeCard::CalcHash() const {
  return core::Hash::Of(Id).With(IsOpened).With(WillBeAvailableAt).With(Challenges);
}

void OldUserDailyChallengesData::Update(SpUserWrapper& user, OldUserDailyChallengesData& other) {
  Revision = other.Revision;
  IsPredefinedMode = other.IsPredefinedMode;
  MergeByPosition(user, Cards, other.Cards);
}

int32_t OldUserDailyChallengesData::CalcHash() const {
  return core::Hash::Of(Revision).With(IsPredefinedMode).With(Cards);
}

}  // namespace game
