#include "game/models/gameplay/modules/alliances/alliance_game_data.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "base/dictionary.h"
#include "core/models/guards/hash.h"
#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::AllianceAppearanceData);
JSON_RECORD_DEFINE(game::AllianceMember);
JSON_RECORD_DEFINE(game::AllianceRequest);
JSON_RECORD_DEFINE(game::AllianceMembershipData);
JSON_RECORD_DEFINE(game::AllianceGameData);

namespace game {

namespace {

using MemberList = std::optional<std::vector<std::shared_ptr<AllianceMember>>>;

// The shared list merge (UpdatableExtensions::UpdateAll) by user id, in linear time: an absent
// incoming list changes nothing, an absent held list takes it; otherwise held members with a match
// merge it in place, those without one are removed, and incoming members without a held match are
// appended in their order (a repeated id once). The index and the marks are flat arrays: a full
// refresh of a large alliance allocates nothing per member.
void MergeMembersByUserId(SpAllianceWrapper& alliance, MemberList& held, MemberList incoming) {
  if (!incoming) return;
  if (!held) {
    held = std::move(incoming);
    return;
  }
  const size_t count = incoming->size();
  // The first incoming position of each user id, and whether a held member took it.
  base::Dictionary<int64_t, size_t> firstByUserId;
  firstByUserId.reserve(count);
  for (size_t i = 0; i < count; ++i) firstByUserId.TryAdd((*incoming)[i]->UserId, i);
  std::vector<bool> taken(count, false);
  std::vector<std::shared_ptr<AllianceMember>> merged;
  merged.reserve(count);
  for (auto& member : *held) {
    size_t match = 0;
    // A second held record of an id goes too: the list holds each player once.
    if (!firstByUserId.TryGetValue(member->UserId, match) || taken[match]) continue;
    taken[match] = true;
    member->Update(alliance, *(*incoming)[match]);
    merged.push_back(std::move(member));
  }
  for (size_t i = 0; i < count; ++i) {
    size_t first = 0;
    firstByUserId.TryGetValue((*incoming)[i]->UserId, first);
    if (first == i && !taken[i]) merged.push_back(std::move((*incoming)[i]));
  }
  *held = std::move(merged);
}

}  // namespace

void AllianceAppearanceData::Update(SpAllianceWrapper& alliance, AllianceAppearanceData& other) {
  ShortName = std::move(other.ShortName);
  Description = std::move(other.Description);
  Language = std::move(other.Language);
  Logo = std::move(other.Logo);
  alliance.Appearance().OnChanged.Enqueue();
}

int32_t AllianceAppearanceData::CalcHash() const {
  return core::Hash::Of(ShortName).With(Description).With(Language).With(Logo);
}

void AllianceMember::Update(SpAllianceWrapper& /*alliance*/, AllianceMember& other) {
  UserId = other.UserId;
  Rank = other.Rank;
  JoinDate = other.JoinDate;
  LastActivityDate = other.LastActivityDate;
}

int32_t AllianceMember::CalcHash() const {
  return core::Hash::Of(UserId).With(Rank).With(JoinDate).With(LastActivityDate);
}

int32_t AllianceRequest::CalcHash() const { return core::Hash::Of(UserId).With(Date); }

void AllianceMembershipData::Update(SpAllianceWrapper& alliance, AllianceMembershipData& other) {
  MergeMembersByUserId(alliance, Members, std::move(other.Members));
  Requests = std::move(other.Requests);
  Invitations = std::move(other.Invitations);
  MembersLimit = other.MembersLimit;
  MembersLimitExtensions = other.MembersLimitExtensions;
  MembersLimitExtensionsBlocked = other.MembersLimitExtensionsBlocked;
  NewMembersEnabled = other.NewMembersEnabled;
  RequiredMemberLevel = other.RequiredMemberLevel;
  alliance.Membership().OnChanged.Enqueue();
}

int32_t AllianceMembershipData::CalcHash() const {
  return core::Hash::Of(Members)
      .With(Requests)
      .With(Invitations)
      .With(MembersLimit)
      .With(MembersLimitExtensions)
      .With(MembersLimitExtensionsBlocked)
      .With(RequiredMemberLevel)
      .With(NewMembersEnabled);
}

void AllianceGameData::Update(SpAllianceWrapper& alliance, AllianceGameData& other) {
  Revision = other.Revision;
  DeletionInProgress = other.DeletionInProgress;
  DeletionCannotBeCancelled = other.DeletionCannotBeCancelled;
  CreationTime = other.CreationTime;
  DeletionTime = other.DeletionTime;
  CreatorUserId = other.CreatorUserId;
  UpdatableExtensions::Update(alliance, AppearanceData, std::move(other.AppearanceData));
  UpdatableExtensions::Update(alliance, MembershipData, std::move(other.MembershipData));
  UpdatableExtensions::Update(alliance, Missions, std::move(other.Missions));
  alliance.Membership().Members().Reindex();
}

int32_t AllianceGameData::CalcHash() const {
  return core::Hash::Of(Revision)
      .With(DeletionInProgress)
      .With(DeletionCannotBeCancelled)
      .With(CreationTime)
      .With(DeletionTime)
      .With(CreatorUserId)
      .With(AppearanceData)
      .With(MembershipData)
      .With(Missions);
}

}  // namespace game
