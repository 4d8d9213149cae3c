/*
 * Wraps one shared AllianceGameData record in a tree of small objects: the alliance on top, below
 * it appearance, missions and membership, and below membership the members, requests and
 * invitations. They are all handed the same record pointer, so the record is changed in place and
 * a merge reaches every part of the tree. The members wrapper also keeps an index by user id,
 * which has to be rebuilt after its list changes. List edits write the record first and then queue
 * the membership's event. A loaded alliance puts its id and revision into the outgoing poll, and
 * ProcessResponse compares revisions before it takes anything from the answer.
 */
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/auto_refresh.h"  // the alliance and user envelopes
#include "game/models/gameplay/auto_refresh_hooks.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "logging/log_manager.h"

namespace game {

namespace {

// Logo() returns a reference, so it needs an object that outlives the call even when the record
// has no emblem. The function-local static is built once, on first use, and shared by every
// alliance.
const AllianceLogo& NoAllianceLogo() {
  static const AllianceLogo none;
  return none;
}

// The alliance's membership part, made empty when the record has none (a write needs one).
AllianceMembershipData& HeldMembership(AllianceGameData& data) {
  if (!data.MembershipData) data.MembershipData = std::make_shared<AllianceMembershipData>();
  return *data.MembershipData;
}

// A smaller number means a higher rank, so "or higher" is a <= test. With orHigher, a held rank
// numbered 1 matches an asked rank numbered 2, while a held 3 does not; without it, only the equal
// rank matches.
bool RankMatches(AllianceMemberRankId held, AllianceMemberRankId rank, bool orHigher) {
  return orHigher ? static_cast<int32_t>(held) <= static_cast<int32_t>(rank) : held == rank;
}

// The records of a list of the membership part, read-only; none for an absent part or list.
template <class T>
std::vector<std::shared_ptr<const T>> AllOf(
    const std::shared_ptr<AllianceMembershipData>& membership,
    std::optional<std::vector<std::shared_ptr<T>>> AllianceMembershipData::*list) {
  // The list is chosen by a pointer to member, so one template serves members, requests and
  // invitations. The result is a snapshot of the pointers: later additions or removals do not
  // alter it, but the records it points to are the held ones, not copies.
  std::vector<std::shared_ptr<const T>> all;
  if (!membership || !((*membership).*list)) return all;
  const auto& held = *((*membership).*list);
  all.assign(held.begin(), held.end());
  return all;
}

// Linear search that returns the first record of the user id, or null when the part, the list or
// the record is absent. Requests and invitations use it; members are looked up through their index
// instead.
template <class T>
std::shared_ptr<const T> OneOf(
    const std::shared_ptr<AllianceMembershipData>& membership,
    std::optional<std::vector<std::shared_ptr<T>>> AllianceMembershipData::*list, int64_t userId) {
  if (!membership || !((*membership).*list)) return nullptr;
  for (const auto& record : *((*membership).*list)) {
    if (record->UserId == userId) return record;
  }
  return nullptr;
}

// The record appended, or put in the place of a held one of the same user id: a reply that
// repeats what a long poll already brought never lists a player twice.
template <class T>
void AddOrReplace(std::optional<std::vector<std::shared_ptr<T>>>& list, std::shared_ptr<T> record) {
  // The list is optional in the record, so the first addition has to create it before it can be
  // searched.
  if (!list) list.emplace();
  auto found = std::find_if(list->begin(), list->end(), [&record](const std::shared_ptr<T>& held) {
    return held->UserId == record->UserId;
  });
  // Replacing keeps the position in the list. With user ids 5, 8, 9 held, adding a record for 8
  // leaves three entries with the new one still second; adding one for 4 makes it the fourth.
  if (found != list->end()) {
    *found = std::move(record);
  } else {
    list->push_back(std::move(record));
  }
}

// Erases the first match only and does nothing when there is none. T cannot be deduced from a
// lambda passed as a std::function, which is why the callers name it explicitly.
template <class T>
void RemoveWhere(std::optional<std::vector<std::shared_ptr<T>>>& list,
                 const std::function<bool(const T&)>& match) {
  if (!list) return;
  auto found = std::find_if(list->begin(), list->end(),
                            [&match](const std::shared_ptr<T>& held) { return match(*held); });
  if (found != list->end()) list->erase(found);
}

}  // namespace

// The switch has no default, so a compiler that checks switches over enums can point out a rank
// added later without a name here. The number is the fallback for values that reach the end.
std::string AllianceMemberRankName(AllianceMemberRankId rank) {
  switch (rank) {
    case AllianceMemberRankId::Leader:
      return "Leader";
    case AllianceMemberRankId::Member:
      return "Member";
    case AllianceMemberRankId::Invited:
      return "Invited";
  }
  return std::to_string(static_cast<int32_t>(rank));
}

// --- Appearance ---

SpAllianceAppearanceWrapper::SpAllianceAppearanceWrapper(IGameplayModel& model,
                                                         std::shared_ptr<AllianceGameData> data)
    : GameplayWrapper(model), _data(std::move(data)) {}

// Gives a reference into the shared record rather than a copy, so a setter's write through it is
// seen by everything else that holds the record.
AllianceAppearanceData& SpAllianceAppearanceWrapper::Data() const {
  if (!_data->AppearanceData) _data->AppearanceData = std::make_shared<AllianceAppearanceData>();
  return *_data->AppearanceData;
}

const std::string& SpAllianceAppearanceWrapper::ShortName() const { return Data().ShortName; }
const std::string& SpAllianceAppearanceWrapper::Description() const { return Data().Description; }
const std::string& SpAllianceAppearanceWrapper::Language() const { return Data().Language; }

const AllianceLogo& SpAllianceAppearanceWrapper::Logo() const {
  const auto& logo = Data().Logo;
  return logo ? *logo : NoAllianceLogo();
}

void SpAllianceAppearanceWrapper::SetShortName(std::string value) {
  Data().ShortName = std::move(value);
  OnChanged.Enqueue();
}

void SpAllianceAppearanceWrapper::SetDescription(std::string value) {
  Data().Description = std::move(value);
  OnChanged.Enqueue();
}

void SpAllianceAppearanceWrapper::SetLanguage(std::string value) {
  Data().Language = std::move(value);
  OnChanged.Enqueue();
}

// A new emblem object takes the place of the old one, so a reference obtained earlier from Logo()
// must not be kept across this call. The event is queued after the write, as in the other setters.
void SpAllianceAppearanceWrapper::SetLogo(AllianceLogo value) {
  Data().Logo = std::make_shared<AllianceLogo>(value);
  OnChanged.Enqueue();
}

// --- Members ---

SpAllianceMembersWrapper::SpAllianceMembersWrapper(IGameplayModel& model,
                                                   std::shared_ptr<AllianceGameData> data,
                                                   const SpAllianceMembershipWrapper& membership)
    : GameplayWrapper(model), _data(std::move(data)), _membership(membership) {
  // The index has to be filled before the first One(userId) or Have, which do not look at the
  // list. Reindex reads only _data, so it can run while the membership that owns this object is
  // still being constructed.
  Reindex();
}

// Needed after any change to the member list, because lookups by id answer from the index alone:
// without it they would miss an added member and still return a removed or replaced one. If 3
// members were indexed and the list now has 4 distinct ids, three nodes are reused and one is
// allocated.
void SpAllianceMembersWrapper::Reindex() {
  // The index's nodes are taken out and filled anew, so that rebuilding it after a full refresh
  // allocates only for the members it did not hold before.
  std::vector<decltype(_byUserId)::node_type> spare;
  spare.reserve(_byUserId.size());
  while (!_byUserId.empty()) spare.push_back(_byUserId.extract(_byUserId.begin()));
  const auto& membership = _data->MembershipData;
  // The index has been emptied by this point, so a record without members leaves it empty rather
  // than stale.
  if (!membership || !membership->Members) return;
  _byUserId.reserve(membership->Members->size());
  for (const auto& member : *membership->Members) {
    // Tested before a spare node is taken, so that a repeated id does not use one up. It also
    // guarantees that the insert below finds the key free.
    if (_byUserId.contains(member->UserId)) continue;  // the first member of an id
    if (spare.empty()) {
      _byUserId.emplace(member->UserId, member);
      continue;
    }
    auto node = std::move(spare.back());
    spare.pop_back();
    // A key can be changed only while its node is outside the map. Both key and value are
    // overwritten, so nothing of the member the node held before remains in it.
    node.key() = member->UserId;
    node.mapped() = member;
    _byUserId.insert(std::move(node));
  }
}

std::vector<std::shared_ptr<const AllianceMember>> SpAllianceMembersWrapper::All() const {
  return AllOf(_data->MembershipData, &AllianceMembershipData::Members);
}

std::vector<std::shared_ptr<const AllianceMember>> SpAllianceMembersWrapper::With(
    AllianceMemberRankId rank, bool orHigher) const {
  std::vector<std::shared_ptr<const AllianceMember>> members = All();
  // Works on the snapshot made by All(), so the record's own list is untouched, and erase_if keeps
  // the order of the members that stay.
  std::erase_if(members, [rank, orHigher](const std::shared_ptr<const AllianceMember>& member) {
    return !RankMatches(member->Rank, rank, orHigher);
  });
  return members;
}

std::shared_ptr<const AllianceMember> SpAllianceMembersWrapper::Leader() const {
  return One(AllianceMemberRankId::Leader, false);
}

std::shared_ptr<const AllianceMember> SpAllianceMembersWrapper::One(int64_t userId) const {
  auto found = _byUserId.find(userId);
  return found == _byUserId.end() ? nullptr : found->second;
}

// Scans in list order and stops at the first match, so with orHigher it returns the earliest
// member of a sufficient rank, not necessarily the highest one.
std::shared_ptr<const AllianceMember> SpAllianceMembersWrapper::One(AllianceMemberRankId with,
                                                                    bool orHigher) const {
  const auto& membership = _data->MembershipData;
  if (!membership || !membership->Members) return nullptr;
  for (const auto& member : *membership->Members) {
    if (RankMatches(member->Rank, with, orHigher)) return member;
  }
  return nullptr;
}

std::shared_ptr<const AllianceMember> SpAllianceMembersWrapper::Required(int64_t userId) const {
  auto member = One(userId);
  if (!member) throw core::LogicException("Member with id '{0}' was not found.", userId);
  return member;
}

// Repeats the search of One and builds the rank's name only on the failing path. The message
// depends on orHigher, so that it states which search found nobody.
std::shared_ptr<const AllianceMember> SpAllianceMembersWrapper::Required(AllianceMemberRankId with,
                                                                         bool orHigher) const {
  auto member = One(with, orHigher);
  if (member) return member;
  const std::string rank = AllianceMemberRankName(with);
  if (orHigher) throw core::LogicException("Member with rank '{0}' or higher was not found.", rank);
  throw core::LogicException("Member with rank '{0}' was not found.", rank);
}

// Counts the entries of every rank, invited players included, so it can exceed Limit() while
// places are still free. With a limit of 20, 18 members and 5 invited players give 23 here, yet
// LimitReached() is false.
int32_t SpAllianceMembersWrapper::Count() const {
  const auto& membership = _data->MembershipData;
  return membership && membership->Members ? static_cast<int32_t>(membership->Members->size()) : 0;
}

int32_t SpAllianceMembersWrapper::Count(AllianceMemberRankId with, bool orHigher) const {
  const auto& membership = _data->MembershipData;
  if (!membership || !membership->Members) return 0;
  return static_cast<int32_t>(std::count_if(
      membership->Members->begin(), membership->Members->end(),
      [with, orHigher](const auto& member) { return RankMatches(member->Rank, with, orHigher); }));
}

int32_t SpAllianceMembersWrapper::Limit() const {
  return _data->MembershipData ? _data->MembershipData->MembersLimit : 0;
}

// Invited players take no place, hence the count of rank Member or higher. The test is >= because
// the count may already be above the limit. Without a membership part both sides are 0, and 0 >= 0
// reports the limit as reached.
bool SpAllianceMembersWrapper::LimitReached() const {
  return Count(AllianceMemberRankId::Member, true) >= Limit();
}

int32_t SpAllianceMembersWrapper::LimitExtensions() const {
  return _data->MembershipData ? _data->MembershipData->MembersLimitExtensions : 0;
}

bool SpAllianceMembersWrapper::LimitExtensionsBlocked() const {
  return _data->MembershipData && _data->MembershipData->MembersLimitExtensionsBlocked;
}

// An absent membership part reads as true here, unlike LimitExtensionsBlocked, which reads as
// false.
bool SpAllianceMembersWrapper::NewMembersEnabled() const {
  return !_data->MembershipData || _data->MembershipData->NewMembersEnabled;
}

int32_t SpAllianceMembersWrapper::RequiredLevel() const {
  return _data->MembershipData ? _data->MembershipData->RequiredMemberLevel : 0;
}

void SpAllianceMembersWrapper::SetLimit(int32_t value) {
  HeldMembership(*_data).MembersLimit = value;
  // _membership is a const reference, and the event can still be queued through it because
  // OnChanged is declared mutable. Listeners therefore subscribe once, on the membership, for all
  // three lists.
  _membership.OnChanged.Enqueue();
}

void SpAllianceMembersWrapper::SetLimitExtensions(int32_t value) {
  HeldMembership(*_data).MembersLimitExtensions = value;
  _membership.OnChanged.Enqueue();
}

void SpAllianceMembersWrapper::SetLimitExtensionsBlocked(bool value) {
  HeldMembership(*_data).MembersLimitExtensionsBlocked = value;
  _membership.OnChanged.Enqueue();
}

// Creates the membership part when there is none; from then on NewMembersEnabled() reads the
// stored flag instead of its default of true.
void SpAllianceMembersWrapper::SetNewMembersEnabled(bool value) {
  HeldMembership(*_data).NewMembersEnabled = value;
}

void SpAllianceMembersWrapper::SetRequiredLevel(int32_t value) {
  HeldMembership(*_data).RequiredMemberLevel = value;
}

void SpAllianceMembersWrapper::Add(std::shared_ptr<AllianceMember> member) {
  if (!member) throw base::ArgumentNullException("member");
  AddOrReplace(HeldMembership(*_data).Members, std::move(member));
  // AddOrReplace may have swapped the object for this id, and the index would go on returning the
  // old one until it is rebuilt.
  Reindex();
  _membership.OnChanged.Enqueue();
}

// Matches by address, so a different object with the same user id is not removed. The list and the
// index may be the last owners of the member, so the caller's reference can be dangling once this
// returns unless the caller holds a pointer of its own.
void SpAllianceMembersWrapper::Remove(const AllianceMember& member) {
  RemoveWhere<AllianceMember>(HeldMembership(*_data).Members,
                              [&member](const AllianceMember& held) { return &held == &member; });
  Reindex();
  _membership.OnChanged.Enqueue();
}

void SpAllianceMembersWrapper::Remove(int64_t userId) {
  RemoveWhere<AllianceMember>(HeldMembership(*_data).Members, [userId](const AllianceMember& held) {
    return held.UserId == userId;
  });
  Reindex();
  _membership.OnChanged.Enqueue();
}

// --- Requests ---

SpAllianceRequestsWrapper::SpAllianceRequestsWrapper(IGameplayModel& model,
                                                     std::shared_ptr<AllianceGameData> data,
                                                     const SpAllianceMembershipWrapper& membership)
    : GameplayWrapper(model), _data(std::move(data)), _membership(membership) {}

std::vector<std::shared_ptr<const AllianceRequest>> SpAllianceRequestsWrapper::All() const {
  return AllOf(_data->MembershipData, &AllianceMembershipData::Requests);
}

std::shared_ptr<const AllianceRequest> SpAllianceRequestsWrapper::One(int64_t userId) const {
  return OneOf(_data->MembershipData, &AllianceMembershipData::Requests, userId);
}

std::shared_ptr<const AllianceRequest> SpAllianceRequestsWrapper::Required(int64_t userId) const {
  auto request = One(userId);
  if (!request) throw core::LogicException("Request for user with id '{0}' was not found.", userId);
  return request;
}

// A second request by the same user does not add an entry: the overload it calls replaces the held
// request, which then carries the new time at the old position.
void SpAllianceRequestsWrapper::Add(int64_t userId, base::DateTime now) {
  Add(std::make_shared<AllianceRequest>(userId, now));
}

void SpAllianceRequestsWrapper::Add(std::shared_ptr<AllianceRequest> request) {
  if (!request) throw base::ArgumentNullException("request");
  AddOrReplace(HeldMembership(*_data).Requests, std::move(request));
  _membership.OnChanged.Enqueue();
}

// Compares addresses, not user ids; pass the object obtained from One, Required or All. The event
// is queued even when nothing matched.
void SpAllianceRequestsWrapper::Remove(const AllianceRequest& request) {
  RemoveWhere<AllianceRequest>(
      HeldMembership(*_data).Requests,
      [&request](const AllianceRequest& held) { return &held == &request; });
  _membership.OnChanged.Enqueue();
}

void SpAllianceRequestsWrapper::Remove(int64_t userId) {
  RemoveWhere<AllianceRequest>(
      HeldMembership(*_data).Requests,
      [userId](const AllianceRequest& held) { return held.UserId == userId; });
  _membership.OnChanged.Enqueue();
}

// --- Invitations ---

SpAllianceInvitationsWrapper::SpAllianceInvitationsWrapper(
    IGameplayModel& model, std::shared_ptr<AllianceGameData> data,
    const SpAllianceMembershipWrapper& membership)
    : GameplayWrapper(model), _data(std::move(data)), _membership(membership) {}

std::vector<std::shared_ptr<const AllianceInvitation>> SpAllianceInvitationsWrapper::All() const {
  return AllOf(_data->MembershipData, &AllianceMembershipData::Invitations);
}

std::shared_ptr<const AllianceInvitation> SpAllianceInvitationsWrapper::One(int64_t userId) const {
  return OneOf(_data->MembershipData, &AllianceMembershipData::Invitations, userId);
}

std::shared_ptr<const AllianceInvitation> SpAllianceInvitationsWrapper::Required(
    int64_t userId) const {
  auto invitation = One(userId);
  if (!invitation) {
    throw core::LogicException("Invitation for user with id '{0}' was not found.", userId);
  }
  return invitation;
}

// The null check comes first, because AddOrReplace reads the user id of the new record, and so
// that a rejected call leaves the record unchanged and queues nothing.
void SpAllianceInvitationsWrapper::Add(std::shared_ptr<AllianceInvitation> invitation) {
  if (!invitation) throw base::ArgumentNullException("invitation");
  AddOrReplace(HeldMembership(*_data).Invitations, std::move(invitation));
  _membership.OnChanged.Enqueue();
}

void SpAllianceInvitationsWrapper::Remove(const AllianceInvitation& invitation) {
  RemoveWhere<AllianceInvitation>(
      HeldMembership(*_data).Invitations,
      [&invitation](const AllianceInvitation& held) { return &held == &invitation; });
  _membership.OnChanged.Enqueue();
}

// Needs only the player's id, so it suits a caller that holds no invitation object. An id without
// an invitation leaves the list as it is, but the event is still queued.
void SpAllianceInvitationsWrapper::Remove(int64_t userId) {
  RemoveWhere<AllianceInvitation>(
      HeldMembership(*_data).Invitations,
      [userId](const AllianceInvitation& held) { return held.UserId == userId; });
  _membership.OnChanged.Enqueue();
}

// --- Membership ---

SpAllianceMembershipWrapper::SpAllianceMembershipWrapper(
    IGameplayModel& model, const std::shared_ptr<AllianceGameData>& data)
    : GameplayWrapper(model) {
  // The children store *this as a reference in order to queue its OnChanged, so they must not be
  // used for edits after this object is gone. During construction they only keep the reference and
  // do not call through it.
  _members = Add(std::make_shared<SpAllianceMembersWrapper>(model, data, *this));
  _requests = Add(std::make_shared<SpAllianceRequestsWrapper>(model, data, *this));
  _invitations = Add(std::make_shared<SpAllianceInvitationsWrapper>(model, data, *this));
}

// --- Alliance ---

logging::ILog& SpAllianceWrapper::Log() {
  static logging::ILog& log = logging::LogManager::GetLogger("SpAllianceWrapper");
  return log;
}

std::shared_ptr<SpAllianceWrapper> SpAllianceWrapper::Create(IGameplayModel& model, int64_t id,
                                                             std::string name, int32_t segmentId,
                                                             std::shared_ptr<AllianceGameData> data,
                                                             bool userOwner) {
  // The constructor is protected, so make_shared cannot reach it and the object is created with
  // new. Subscribing is left until the alliance is fully built, because the hooks are given a
  // reference to it.
  std::shared_ptr<SpAllianceWrapper> alliance(
      new SpAllianceWrapper(model, id, std::move(name), segmentId, std::move(data), userOwner));
  if (userOwner) {
    // TryDisableAutoRefresh does nothing unless this flag is set, so it goes up before the service
    // is touched. The two handler fields passed to the subscription are the ones later handed to
    // ReleaseAutoRefreshHooks.
    alliance->_autoRefreshOn = true;
    alliance->_autoRefresh->Enable(segmentId);
    SubscribeAutoRefreshHooks(alliance->_autoRefresh.Get(), *alliance, alliance->_startingHandler,
                              alliance->_succeedHandler);
  }
  return alliance;
}

// A null record is refused in the initializer list, before any child is built on it. The body uses
// _data because the parameter has been moved from by then. The refresh service is marked as
// required only for the player's own alliance.
SpAllianceWrapper::SpAllianceWrapper(IGameplayModel& model, int64_t id, std::string name,
                                     int32_t segmentId, std::shared_ptr<AllianceGameData> data,
                                     bool userOwner)
    : GameplayWrapper(model),
      _id(id),
      _name(std::move(name)),
      _segmentId(segmentId),
      _data(data ? std::move(data) : throw base::ArgumentNullException("data")),
      _autoRefresh(ServiceHandle(), /*required=*/userOwner) {
  _appearance = Add(std::make_shared<SpAllianceAppearanceWrapper>(model, _data));
  _membership = Add(std::make_shared<SpAllianceMembershipWrapper>(model, _data));
  _missions = Add(std::make_shared<SpAllianceMissionsWrapper>(model, _data));
}

// The counterpart of ProcessResponse: the revision sent here is the one that an answer's
// AllianceRevision is later compared with.
void SpAllianceWrapper::SetRequest(AllianceRequestDto<>& dto) const {
  dto.AllianceId = _id;
  dto.KnownAllianceRevision = _data->Revision;
}

void SpAllianceWrapper::SetDeletionInProgress(bool value) {
  _data->DeletionInProgress = value;
  OnChanged.Enqueue();
}

void SpAllianceWrapper::SetDeletionTime(std::optional<base::DateTime> value) {
  _data->DeletionTime = value;
  OnChanged.Enqueue();
}

// Takes a reply only when it is newer than the held data. With revision 7 held, a reply at 0, 6 or
// 7 changes nothing; a reply at 9 without data only moves the revision to 9; a reply at 9 with
// complete data is merged and returns Full.
ResponseKind SpAllianceWrapper::ProcessResponse(AllianceResponseDto<>& dto) {
  if (dto.AllianceRevision == 0 || _data->Revision >= dto.AllianceRevision) {
    return ResponseKind::Partial;
  }
  if (dto.AllianceGameData) {
    const AllianceGameData& incoming = *dto.AllianceGameData;
    if (!incoming.MembershipData || !incoming.Missions) {
      // Merging it would drop the members or the missions: the held data and revision stay, so
      // the next request, still naming the old revision, brings the whole data again.
      Log().ErrorFormat("Full alliance refresh of [ {0} ] without its {1} part is ignored.", _id,
                        incoming.MembershipData ? "missions" : "membership");
      return ResponseKind::Partial;
    }
    // The record is merged in place instead of being replaced, because every child wrapper keeps
    // its own pointer to this same object and would go on reading the old one.
    _data->Update(*this, *dto.AllianceGameData);
    // The name is not part of the record, so it is taken separately; a reply without a name keeps
    // the current one.
    if (dto.Name) _name = *dto.Name;
    Log().Warn("Full alliance refresh");
    return ResponseKind::Full;
  }
  // Reached only when the reply carries no alliance data, so advancing the revision here cannot
  // hide a data part that was refused above.
  _data->Revision = dto.AllianceRevision;
  return ResponseKind::Partial;
}

void SpAllianceWrapper::OnCreate() { _missions->OnCreated(); }

int32_t SpAllianceWrapper::CalcHash() const { return _data->CalcHash(); }

// Can be called repeatedly: the flag is cleared before the service is called, so a second call,
// such as the one from ReleaseManaged after an explicit one, returns false and does not disable
// the segment twice. It also returns false for a visited alliance, whose flag was never set.
bool SpAllianceWrapper::TryDisableAutoRefresh() {
  if (!_autoRefreshOn) return false;
  _autoRefreshOn = false;
  const std::shared_ptr<IAutoRefresh> autoRefresh = _autoRefresh.Get();
  if (autoRefresh) autoRefresh->Disable(_segmentId);
  ReleaseAutoRefreshHooks(autoRefresh, _startingHandler, _succeedHandler);
  return true;
}

void SpAllianceWrapper::OnAutoRefreshStarting(IGameplayModel& /*model*/, AutoRefreshInput& input,
                                              int32_t segmentId) {
  // The hook is told which segment is being polled; a poll of another segment leaves without this
  // alliance's request.
  if (segmentId != _segmentId) return;
  // The optional part must exist before SetRequest can write into it, and emplace also discards
  // any earlier content.
  input.AllianceRefresh.emplace();
  SetRequest(*input.AllianceRefresh);
}

void SpAllianceWrapper::OnAutoRefreshSucceed(IGameplayModel& /*model*/, AutoRefreshInput& /*input*/,
                                             AutoRefreshOutput& output) {
  // An answer without an alliance part is ignored. The returned ResponseKind is not needed here,
  // since ProcessResponse has already applied whatever it accepted.
  if (output.AllianceRefresh) ProcessResponse(*output.AllianceRefresh);
}

void SpAllianceWrapper::ReleaseManaged() {
  // Must come before the base call, which disposes the children: with the hooks still subscribed,
  // a poll's answer could reach an alliance whose parts have already been released.
  TryDisableAutoRefresh();
  GameplayWrapper::ReleaseManaged();
}

}  // namespace game
