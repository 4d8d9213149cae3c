/*
 * Keeps the player's alliance membership, join requests and invitations in the alliance record
 * inside the player's game data. Getters look that record up at each call and fall back to absent
 * values or shared empty lists. Changes go through TryInitialize, which makes a missing record,
 * then edit it and queue OnChanged. Undos hold the record they edited, not the current one, so
 * they never write to a replacement.
 */
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

namespace {

// The getters return references, so the fallback must outlive the call; a function-level static
// does.
const std::vector<std::shared_ptr<UserAllianceRequest>>& NoUserAllianceRequests() {
  static const std::vector<std::shared_ptr<UserAllianceRequest>> none;
  return none;
}

const std::vector<std::shared_ptr<UserAllianceInvitation>>& NoUserAllianceInvitations() {
  static const std::vector<std::shared_ptr<UserAllianceInvitation>> none;
  return none;
}

const std::shared_ptr<UserAllianceData>& NoUserAllianceData() {
  static const std::shared_ptr<UserAllianceData> none;
  return none;
}

// The first entry for the alliance taken out of the record's list; the undo appends the same
// object to the list of the same record (a full update may have replaced the record since).
template <class T>
UndoStatePtr<IGameplayModel> RemoveByAllianceId(
    const std::shared_ptr<UserAllianceData>& data,
    std::optional<std::vector<std::shared_ptr<T>>> UserAllianceData::*member, int64_t allianceId,
    core::Event<IGameplayModelReadonly>& changed) {
  // The member pointer lets one body serve both requests and invitations.
  auto& list = (*data).*member;
  if (!list) return UndoState::EmptyGameplay();
  auto found = std::find_if(list->begin(), list->end(), [allianceId](const std::shared_ptr<T>& e) {
    return e->AllianceId == allianceId;
  });
  if (found == list->end()) return UndoState::EmptyGameplay();
  // Copied before the erase, which destroys the list's own pointer and invalidates the iterator;
  // the undo needs the object.
  std::shared_ptr<T> removed = *found;
  list->erase(found);
  changed.Enqueue();
  // Order is not restored: with alliances 5, 7, 9, removing 7 leaves 5, 9 and the undo gives 5, 9,
  // 7. The event is captured by reference, so its owner must outlive the undo.
  return UndoState::Gameplay([data, member, removed, &changed]() {
    auto& held = (*data).*member;
    if (!held) held.emplace();
    held->push_back(removed);
    changed.Enqueue();
  });
}

}  // namespace

SpUserAllianceWrapper::SpUserAllianceWrapper(IGameplayModel& model,
                                             std::shared_ptr<UserGameData> gameData)
    : UserGameplayWrapper(model, std::move(gameData)) {
  // Uses GameData() because the `gameData` parameter was already moved into the base class.
  _missions = Add(std::make_shared<SpUserAllianceMissionsWrapper>(model, GameData()));
}

const std::shared_ptr<UserAllianceData>& SpUserAllianceWrapper::Data() const {
  const auto& record = GameData();
  return record ? record->AllianceData : NoUserAllianceData();
}

// Queues no OnChanged, so announcing the replacement is left to the caller. A null record is
// accepted and reads as no membership.
void SpUserAllianceWrapper::SetData(std::shared_ptr<UserAllianceData> data) {
  if (!GameData()) throw base::InvalidOperationException("The player has no data record.");
  GameData()->AllianceData = std::move(data);
}

std::optional<int64_t> SpUserAllianceWrapper::Id() const {
  const auto& data = Data();
  return data ? data->AllianceId : std::nullopt;
}

std::optional<AllianceMemberRankId> SpUserAllianceWrapper::RankId() const {
  const auto& data = Data();
  return data ? data->RankId : std::nullopt;
}

std::optional<base::DateTime> SpUserAllianceWrapper::JoinDate() const {
  const auto& data = Data();
  return data ? data->JoinDate : std::nullopt;
}

const std::vector<std::shared_ptr<UserAllianceRequest>>& SpUserAllianceWrapper::Requests() const {
  const auto& data = Data();
  return data && data->Requests ? *data->Requests : NoUserAllianceRequests();
}

const std::vector<std::shared_ptr<UserAllianceInvitation>>& SpUserAllianceWrapper::Invitations()
    const {
  const auto& data = Data();
  return data && data->Invitations ? *data->Invitations : NoUserAllianceInvitations();
}

UserAllianceData& SpUserAllianceWrapper::TryInitialize() {
  if (!GameData()) throw base::InvalidOperationException("The player has no data record.");
  // A reference, so the new record lands in the game data itself. Only a new record gets its lists
  // here; an existing one may still lack them, which is why the Add methods check again.
  auto& data = GameData()->AllianceData;
  if (!data) {
    data = std::make_shared<UserAllianceData>();
    data->Requests.emplace();
    data->Invitations.emplace();
    data->Missions = UserAllianceMissionsData::New();
  }
  return *data;
}

base::DateTime SpUserAllianceWrapper::UtcNow() const {
  const std::shared_ptr<ITimeService> time = Time.Get();
  if (!time) throw base::InvalidOperationException("The alliance membership has no time service.");
  return time->UtcNow();
}

void SpUserAllianceWrapper::SetAsLeader(int64_t allianceId) {
  // Read before anything is touched, so a missing time service throws with the record unchanged.
  const base::DateTime now = UtcNow();
  UserAllianceData& data = TryInitialize();
  data.AllianceId = allianceId;
  // Overwrites any held rank, unlike SetAsMember, which compares first.
  data.RankId = AllianceMemberRankId::Leader;
  data.JoinDate = now;
  OnChanged.Enqueue();
}

UndoStatePtr<IGameplayModel> SpUserAllianceWrapper::SetAsMember(int64_t allianceId,
                                                                AllianceMemberRankId rankId) {
  const base::DateTime now = UtcNow();
  TryInitialize();
  // A shared copy for the undo, which must reach this record even after SetData installs another.
  const std::shared_ptr<UserAllianceData> data = GameData()->AllianceData;
  struct Former {
    std::optional<int64_t> AllianceId;
    std::optional<AllianceMemberRankId> RankId;
    std::optional<base::DateTime> JoinDate;
  };
  const Former former{data->AllianceId, data->RankId, data->JoinDate};
  data->AllianceId = allianceId;
  // A smaller number is a higher rank: a held rank gives way only to a higher one.
  if (!data->RankId || static_cast<int32_t>(rankId) < static_cast<int32_t>(*data->RankId)) {
    // With rank 3 held, an incoming 2 is stored, while an incoming 4 leaves 3 in place.
    data->RankId = rankId;
  }
  data->JoinDate = now;
  OnChanged.Enqueue();
  // Restores the three values only: a record made by this call stays, with its empty lists. The
  // wrapper is captured by `this` and must outlive the undo.
  return UndoState::Gameplay([this, data, former]() {
    data->AllianceId = former.AllianceId;
    data->RankId = former.RankId;
    data->JoinDate = former.JoinDate;
    OnChanged.Enqueue();
  });
}

void SpUserAllianceWrapper::AddRequest(std::shared_ptr<UserAllianceRequest> request) {
  // Refused before TryInitialize, so a null request creates no record. Duplicates for one alliance
  // are not filtered, and a removal takes only the first.
  if (!request) throw base::ArgumentNullException("request");
  UserAllianceData& data = TryInitialize();
  if (!data.Requests) data.Requests.emplace();
  data.Requests->push_back(std::move(request));
  OnChanged.Enqueue();
}

UndoStatePtr<IGameplayModel> SpUserAllianceWrapper::RemoveRequest(int64_t allianceId) {
  // Guarantees the non-null record that the helper dereferences; the record stays even when
  // nothing is found to remove.
  TryInitialize();
  return RemoveByAllianceId(GameData()->AllianceData, &UserAllianceData::Requests, allianceId,
                            OnChanged);
}

void SpUserAllianceWrapper::AddInvitation(std::shared_ptr<UserAllianceInvitation> invitation) {
  if (!invitation) throw base::ArgumentNullException("invitation");
  UserAllianceData& data = TryInitialize();
  // A record that came through SetData may have no invitation list yet.
  if (!data.Invitations) data.Invitations.emplace();
  data.Invitations->push_back(std::move(invitation));
  OnChanged.Enqueue();
}

// Works as RemoveRequest does, on the other list; both report through the same OnChanged.
UndoStatePtr<IGameplayModel> SpUserAllianceWrapper::RemoveInvitation(int64_t allianceId) {
  TryInitialize();
  return RemoveByAllianceId(GameData()->AllianceData, &UserAllianceData::Invitations, allianceId,
                            OnChanged);
}

}  // namespace game
