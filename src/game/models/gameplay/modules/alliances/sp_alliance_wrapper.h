#pragma once

// The player's loaded alliance, and a visited alliance, as the alliance commands and the screens
// use them: the alliance's record with its appearance and its membership (members, join requests,
// invitations sent). Read through the read-only faces under the gameplay model's read guard;
// changed under its edit guard (alliance commands' replies, the long poll's hooks, the loader).
//
// The loaded alliance (built with userOwner true) polls its own segment for as long as its
// refresh hook is on; a visited one (userOwner false) is only read and never installed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/date_time.h"
#include "base/event_handlers.h"
#include "core/app/services.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/ids/alliances/alliance_member_rank_id.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_invitation.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_missions_wrapper.h"

namespace logging {
class ILog;
}  // namespace logging

namespace game {

class IAutoRefresh;
struct AutoRefreshInput;
struct AutoRefreshOutput;

// The alliance envelope's forms, defined in game/models/protocol/alliance_envelope.h, which a
// caller of the request methods below includes.
template <class T>
struct AllianceRequestDto;
template <class T>
struct AllianceResponseDto;
enum class ResponseKind : int32_t;

// The name of a rank as messages print it: "Leader", "Member", "Invited", else the number.
std::string AllianceMemberRankName(AllianceMemberRankId rank);

// The alliance's names and emblem.
class ISpAllianceAppearanceWrapperReadonly {
 public:
  virtual ~ISpAllianceAppearanceWrapperReadonly() = default;

  // Subscribed through the read-only face: mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SpAllianceAppearanceWrapper.OnChanged"};

  virtual const std::string& ShortName() const = 0;
  virtual const std::string& Description() const = 0;
  virtual const std::string& Language() const = 0;
  // The emblem; all indices 0 when the record holds none.
  virtual const AllianceLogo& Logo() const = 0;
};

class ISpAllianceMembersWrapperReadonly {
 public:
  virtual ~ISpAllianceMembersWrapperReadonly() = default;

  // Every member, of every rank, in list order.
  virtual std::vector<std::shared_ptr<const AllianceMember>> All() const = 0;
  // The members of exactly `rank`, or (orHigher) of `rank` or a higher rank, in list order.
  virtual std::vector<std::shared_ptr<const AllianceMember>> With(AllianceMemberRankId rank,
                                                                  bool orHigher) const = 0;
  // The first member of rank Leader; none when there is none.
  virtual std::shared_ptr<const AllianceMember> Leader() const = 0;
  virtual std::shared_ptr<const AllianceMember> One(int64_t userId) const = 0;
  virtual std::shared_ptr<const AllianceMember> One(AllianceMemberRankId with,
                                                    bool orHigher) const = 0;
  // As One; a LogicException when there is none: "Member with id '{0}' was not found.", "Member
  // with rank '{0}' or higher was not found." (orHigher) or "Member with rank '{0}' was not
  // found.", the rank by name.
  virtual std::shared_ptr<const AllianceMember> Required(int64_t userId) const = 0;
  virtual std::shared_ptr<const AllianceMember> Required(AllianceMemberRankId with,
                                                         bool orHigher) const = 0;
  virtual bool Have(int64_t userId) const = 0;
  virtual int32_t Count() const = 0;
  virtual int32_t Count(AllianceMemberRankId with, bool orHigher) const = 0;
  // The number of members allowed now.
  virtual int32_t Limit() const = 0;
  // No free member place: the members of every rank but Invited are at least the limit.
  virtual bool LimitReached() const = 0;
  // The size extensions bought, and whether no further one can be bought now.
  virtual int32_t LimitExtensions() const = 0;
  virtual bool LimitExtensionsBlocked() const = 0;
  // Players may join without a request.
  virtual bool NewMembersEnabled() const = 0;
  // The lowest hero level the alliance asks of a member.
  virtual int32_t RequiredLevel() const = 0;
};

// The join requests waiting for a decision, matched on the applicant's user id.
class ISpAllianceRequestsWrapperReadonly {
 public:
  virtual ~ISpAllianceRequestsWrapperReadonly() = default;

  virtual std::vector<std::shared_ptr<const AllianceRequest>> All() const = 0;
  virtual std::shared_ptr<const AllianceRequest> One(int64_t userId) const = 0;
  // LogicException "Request for user with id '{0}' was not found." when there is none.
  virtual std::shared_ptr<const AllianceRequest> Required(int64_t userId) const = 0;
  virtual bool Have(int64_t userId) const = 0;
};

// The open invitations the alliance has sent, matched on the invited player's user id.
class ISpAllianceInvitationsWrapperReadonly {
 public:
  virtual ~ISpAllianceInvitationsWrapperReadonly() = default;

  virtual std::vector<std::shared_ptr<const AllianceInvitation>> All() const = 0;
  virtual std::shared_ptr<const AllianceInvitation> One(int64_t userId) const = 0;
  // LogicException "Invitation for user with id '{0}' was not found." when there is none.
  virtual std::shared_ptr<const AllianceInvitation> Required(int64_t userId) const = 0;
  virtual bool Have(int64_t userId) const = 0;
};

class ISpAllianceMembershipWrapperReadonly {
 public:
  virtual ~ISpAllianceMembershipWrapperReadonly() = default;

  // Queued by every change of the members, requests or invitations, and by a full refresh.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SpAllianceMembershipsWrapper.OnChanged"};

  virtual const ISpAllianceMembersWrapperReadonly& Members() const = 0;
  virtual const ISpAllianceRequestsWrapperReadonly& Requests() const = 0;
  virtual const ISpAllianceInvitationsWrapperReadonly& Invitations() const = 0;
};

class ISpAllianceWrapperReadonly {
 public:
  virtual ~ISpAllianceWrapperReadonly() = default;

  virtual int64_t Id() const = 0;
  virtual int64_t Revision() const = 0;
  // The full name, which travels beside the alliance's record.
  virtual const std::string& Name() const = 0;
  virtual bool DeletionInProgress() const = 0;
  virtual std::optional<base::DateTime> DeletionTime() const = 0;
  // Queued by a write of the deletion state.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SpAllianceWrapper.OnChanged"};
  virtual const ISpAllianceAppearanceWrapperReadonly& Appearance() const = 0;
  virtual const ISpAllianceMembershipWrapperReadonly& Membership() const = 0;
  virtual const ISpAllianceMissionsWrapperReadonly& Missions() const = 0;
  // AllianceId = the alliance's id, KnownAllianceRevision = the revision of its data.
  virtual void SetRequest(AllianceRequestDto<void>& dto) const = 0;
};

class SpAllianceWrapper;
class SpAllianceMembershipWrapper;

// The setters write the record and queue the appearance's OnChanged.
class SpAllianceAppearanceWrapper final : public GameplayWrapper<IGameplayModel>,
                                          public ISpAllianceAppearanceWrapperReadonly {
 public:
  SpAllianceAppearanceWrapper(IGameplayModel& model, std::shared_ptr<AllianceGameData> data);

  const std::string& ShortName() const override;
  const std::string& Description() const override;
  const std::string& Language() const override;
  const AllianceLogo& Logo() const override;
  void SetShortName(std::string value);
  void SetDescription(std::string value);
  void SetLanguage(std::string value);
  void SetLogo(AllianceLogo value);

  // The appearance record; made empty when the alliance's record has none.
  AllianceAppearanceData& Data() const;

 private:
  const std::shared_ptr<AllianceGameData> _data;
};

// The members; every change queues the membership's OnChanged of the alliance it belongs to.
class SpAllianceMembersWrapper final : public GameplayWrapper<IGameplayModel>,
                                       public ISpAllianceMembersWrapperReadonly {
 public:
  SpAllianceMembersWrapper(IGameplayModel& model, std::shared_ptr<AllianceGameData> data,
                           const SpAllianceMembershipWrapper& membership);

  std::vector<std::shared_ptr<const AllianceMember>> All() const override;
  std::vector<std::shared_ptr<const AllianceMember>> With(AllianceMemberRankId rank,
                                                          bool orHigher) const override;
  std::shared_ptr<const AllianceMember> Leader() const override;
  std::shared_ptr<const AllianceMember> One(int64_t userId) const override;
  std::shared_ptr<const AllianceMember> One(AllianceMemberRankId with,
                                            bool orHigher) const override;
  std::shared_ptr<const AllianceMember> Required(int64_t userId) const override;
  std::shared_ptr<const AllianceMember> Required(AllianceMemberRankId with,
                                                 bool orHigher) const override;
  bool Have(int64_t userId) const override { return One(userId) != nullptr; }
  int32_t Count() const override;
  int32_t Count(AllianceMemberRankId with, bool orHigher) const override;
  int32_t Limit() const override;
  bool LimitReached() const override;
  int32_t LimitExtensions() const override;
  bool LimitExtensionsBlocked() const override;
  bool NewMembersEnabled() const override;
  int32_t RequiredLevel() const override;

  // These three queue the membership's OnChanged; the two after them queue nothing.
  void SetLimit(int32_t value);
  void SetLimitExtensions(int32_t value);
  void SetLimitExtensionsBlocked(bool value);
  void SetNewMembersEnabled(bool value);
  void SetRequiredLevel(int32_t value);

  // Appends the member, or puts it in the place of a held member of the same user id.
  void Add(std::shared_ptr<AllianceMember> member);
  // That object; nothing is removed when it is not held. Both queue the event.
  void Remove(const AllianceMember& member);
  void Remove(int64_t userId);

  // Rebuilds the index by user id from the record's list; the edits above and the alliance's
  // full merge call it, so the record's members are changed through them.
  void Reindex();

 private:
  const std::shared_ptr<AllianceGameData> _data;
  const SpAllianceMembershipWrapper& _membership;
  // The first member of each user id, for One(userId) and Have.
  std::unordered_map<int64_t, std::shared_ptr<AllianceMember>> _byUserId;
};

class SpAllianceRequestsWrapper final : public GameplayWrapper<IGameplayModel>,
                                        public ISpAllianceRequestsWrapperReadonly {
 public:
  SpAllianceRequestsWrapper(IGameplayModel& model, std::shared_ptr<AllianceGameData> data,
                            const SpAllianceMembershipWrapper& membership);

  std::vector<std::shared_ptr<const AllianceRequest>> All() const override;
  std::shared_ptr<const AllianceRequest> One(int64_t userId) const override;
  std::shared_ptr<const AllianceRequest> Required(int64_t userId) const override;
  bool Have(int64_t userId) const override { return One(userId) != nullptr; }

  // A new request of the user at `now`; as Add(request).
  void Add(int64_t userId, base::DateTime now);
  // Appends the request, or puts it in the place of a held one of the same user id.
  void Add(std::shared_ptr<AllianceRequest> request);
  void Remove(const AllianceRequest& request);
  void Remove(int64_t userId);

 private:
  const std::shared_ptr<AllianceGameData> _data;
  const SpAllianceMembershipWrapper& _membership;
};

class SpAllianceInvitationsWrapper final : public GameplayWrapper<IGameplayModel>,
                                           public ISpAllianceInvitationsWrapperReadonly {
 public:
  SpAllianceInvitationsWrapper(IGameplayModel& model, std::shared_ptr<AllianceGameData> data,
                               const SpAllianceMembershipWrapper& membership);

  std::vector<std::shared_ptr<const AllianceInvitation>> All() const override;
  std::shared_ptr<const AllianceInvitation> One(int64_t userId) const override;
  std::shared_ptr<const AllianceInvitation> Required(int64_t userId) const override;
  bool Have(int64_t userId) const override { return One(userId) != nullptr; }

  // Appends the invitation, or puts it in the place of a held one for the same player.
  void Add(std::shared_ptr<AllianceInvitation> invitation);
  void Remove(const AllianceInvitation& invitation);
  void Remove(int64_t userId);

 private:
  const std::shared_ptr<AllianceGameData> _data;
  const SpAllianceMembershipWrapper& _membership;
};

class SpAllianceMembershipWrapper final : public GameplayWrapper<IGameplayModel>,
                                          public ISpAllianceMembershipWrapperReadonly {
 public:
  SpAllianceMembershipWrapper(IGameplayModel& model, const std::shared_ptr<AllianceGameData>& data);

  const ISpAllianceMembersWrapperReadonly& Members() const override { return *_members; }
  const ISpAllianceRequestsWrapperReadonly& Requests() const override { return *_requests; }
  const ISpAllianceInvitationsWrapperReadonly& Invitations() const override {
    return *_invitations;
  }
  SpAllianceMembersWrapper& Members() { return *_members; }
  SpAllianceRequestsWrapper& Requests() { return *_requests; }
  SpAllianceInvitationsWrapper& Invitations() { return *_invitations; }

 private:
  std::shared_ptr<SpAllianceMembersWrapper> _members;
  std::shared_ptr<SpAllianceRequestsWrapper> _requests;
  std::shared_ptr<SpAllianceInvitationsWrapper> _invitations;
};

class SpAllianceWrapper : public GameplayWrapper<IGameplayModel>,
                          public ISpAllianceWrapperReadonly {
 public:
  // A loaded alliance (userOwner true) polls `segmentId`: its refresh hook is on once the
  // wrapper is built by Create, which subscribes the long poll's hooks (the auto-refresh service
  // is then required). A visited one (userOwner false) needs no service. A null record is an
  // ArgumentNullException "data".
  static std::shared_ptr<SpAllianceWrapper> Create(IGameplayModel& model, int64_t id,
                                                   std::string name, int32_t segmentId,
                                                   std::shared_ptr<AllianceGameData> data,
                                                   bool userOwner);

  int64_t Id() const override { return _id; }
  int64_t Revision() const override { return _data->Revision; }
  const std::string& Name() const override { return _name; }
  bool DeletionInProgress() const override { return _data->DeletionInProgress; }
  std::optional<base::DateTime> DeletionTime() const override { return _data->DeletionTime; }
  const ISpAllianceAppearanceWrapperReadonly& Appearance() const override { return *_appearance; }
  const ISpAllianceMembershipWrapperReadonly& Membership() const override { return *_membership; }
  const ISpAllianceMissionsWrapperReadonly& Missions() const override { return *_missions; }
  void SetRequest(AllianceRequestDto<void>& dto) const override;

  SpAllianceAppearanceWrapper& Appearance() { return *_appearance; }
  SpAllianceMembershipWrapper& Membership() { return *_membership; }
  SpAllianceMissionsWrapper& Missions() { return *_missions; }
  int32_t SegmentId() const noexcept { return _segmentId; }
  const std::shared_ptr<AllianceGameData>& Data() const noexcept { return _data; }
  // Each queues OnChanged.
  void SetDeletionInProgress(bool value);
  void SetDeletionTime(std::optional<base::DateTime> value);

  // Partial with nothing changed when AllianceRevision is 0 or not newer than the one held;
  // otherwise Full, merging the data in place and taking the name (warning "Full alliance
  // refresh"), when AllianceGameData is present, or Partial taking the new revision alone. Data
  // without its membership or missions part changes nothing either (an error is logged).
  virtual ResponseKind ProcessResponse(AllianceResponseDto<void>& dto);
  // Called by the composite model right after it stores this wrapper as its Alliance: the
  // missions plan their pushes (OnCreated).
  virtual void OnCreate();
  // The hash of the alliance's data.
  virtual int32_t CalcHash() const;
  // True when the refresh hook was on: the segment disabled once and the hooks unsubscribed.
  bool TryDisableAutoRefresh();

  // The long poll of the alliance's segment carries its id and known revision; its answer's
  // "alliance" member goes to ProcessResponse.
  void OnAutoRefreshStarting(IGameplayModel& model, AutoRefreshInput& input, int32_t segmentId);
  void OnAutoRefreshSucceed(IGameplayModel& model, AutoRefreshInput& input,
                            AutoRefreshOutput& output);

 protected:
  SpAllianceWrapper(IGameplayModel& model, int64_t id, std::string name, int32_t segmentId,
                    std::shared_ptr<AllianceGameData> data, bool userOwner);

  // Switches the refresh hook off, then the base (which disposes the children).
  void ReleaseManaged() override;

 private:
  static logging::ILog& Log();

  const int64_t _id;
  std::string _name;
  const int32_t _segmentId;
  const std::shared_ptr<AllianceGameData> _data;
  core::Dep<IAutoRefresh> _autoRefresh;
  bool _autoRefreshOn = false;
  base::HandlerId _startingHandler = 0;
  base::HandlerId _succeedHandler = 0;
  std::shared_ptr<SpAllianceAppearanceWrapper> _appearance;
  std::shared_ptr<SpAllianceMembershipWrapper> _membership;
  std::shared_ptr<SpAllianceMissionsWrapper> _missions;
};

}  // namespace game
