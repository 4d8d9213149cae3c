#pragma once

// Stand-ins for the gameplay and login parts of the composite model, the player's model, the
// loaded alliance and the normalizer. They record what the commands ask of them into one call
// log, in order. Used under the model's guards, so by one thread at a time. Their destructors
// and the models' constructors are defined in fake_gameplay_model.cc, so their tables of virtual
// functions are compiled there once and not in every test that uses them.

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/task.h"
#include "core/models/guards/guard_service.h"
#include "core/models/guards/model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/location_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/moving_user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "game/models/login/login_model.h"
#include "game/models/protocol/alliance_envelope.h"
#include "game/models/protocol/user_envelope.h"

namespace game::test {

using CallLog = std::vector<std::string>;

class RecordingNormalizer final : public INormalizer {
 public:
  explicit RecordingNormalizer(CallLog& log) : _log(log) {}
  ~RecordingNormalizer() override;

  NormalizationMode Mode() const override { return mode; }
  // Records every call, also one that sets the mode already set.
  void SetMode(IGameplayModel& /*model*/, NormalizationMode value, bool restore) override {
    _log.push_back(
        std::string(value == NormalizationMode::Light ? "SetMode(Light" : "SetMode(Full") +
        (restore ? ", restore)" : ")"));
    mode = value;
  }
  int32_t PeriodMilliseconds() const override { return 100; }
  // The grid rounding of the real normalizer: up onto 100 ms.
  base::DateTime NormalizeTime(base::DateTime time) const override {
    int64_t rest = time.Ticks() % 1'000'000;
    return rest == 0 ? time : base::DateTime(time.Ticks() - rest + 1'000'000);
  }
  base::DateTime NormalizeNow() const override { return NormalizeTime(base::DateTime::UtcNow()); }
  base::DateTime Normalize(IGameplayModel& /*model*/, bool lite) override {
    _log.push_back(lite ? "Normalize(lite)" : "Normalize");
    if (failNormalize || (failNormalizeInLight && mode == NormalizationMode::Light)) {
      throw std::runtime_error("normalize failed");
    }
    return normalizedTo;
  }
  // Recorded as the form without a time, with the time kept in `lastTime`.
  base::DateTime Normalize(IGameplayModel& model, base::DateTime time, bool lite) override {
    lastTime = time;
    return Normalize(model, lite);
  }

  NormalizationMode mode = NormalizationMode::Full;
  bool failNormalize = false;
  bool failNormalizeInLight = false;
  std::optional<base::DateTime> lastTime;
  // What Normalize answers as the time the model was brought to.
  base::DateTime normalizedTo;

 private:
  CallLog& _log;
};

// The player's model in its stand-in form: no data record, no modules, no services.
class RecordingSpUserWrapper final : public SpUserWrapper {
 public:
  RecordingSpUserWrapper(IGameplayModel& model, CallLog& log)
      : SpUserWrapper(model, /*userId=*/0, /*data=*/nullptr), _log(log) {}
  ~RecordingSpUserWrapper() override;

  // The revision held, and the pending changes merged with the command's.
  void SetRequest(UserRequestDto<>& dto, const UserChanges& commandChanges) override {
    _log.push_back("SetRequest");
    dto.KnownUserRevision = revision;
    dto.UserChanges = UserChangesDto::Merge(pendingChanges, commandChanges.Get());
  }
  void ChangesSent(const UserChangesDto& /*request*/,
                   const std::optional<UserChangesResponseDto>& /*response*/) override {
    _log.push_back("ChangesSent");
  }
  // Full with the reply's whole state, else Partial; a newer revision is taken. `kind` overrides.
  ResponseKind ProcessResponse(UserResponseDto<>& dto) override {
    _log.push_back("ProcessResponse");
    if (dto.UserRevision > revision) revision = dto.UserRevision;
    if (kind) return *kind;
    return dto.UserGameData ? ResponseKind::Full : ResponseKind::Partial;
  }
  void ProcessError(const UserRequestDto<>& /*dto*/, const std::exception_ptr& /*e*/) override {
    _log.push_back("ProcessError");
  }
  void UpdateLastActivityTime() override { _log.push_back("UpdateLastActivityTime"); }

  int64_t revision = 0;
  std::optional<UserChangesDto> pendingChanges;
  std::optional<ResponseKind> kind;

 private:
  CallLog& _log;
};

// The alliance notes as a plain map by id; an update stores copies and queues no events.
class FakeAllianceNotes final : public IAllianceNoteWrapper {
 public:
  ~FakeAllianceNotes() override;
  std::shared_ptr<const AllianceNote> Get(const int64_t& allianceId) const override {
    auto it = notes.find(allianceId);
    return it == notes.end() ? nullptr : std::make_shared<const AllianceNote>(it->second);
  }
  void Update(const std::optional<std::vector<std::shared_ptr<AllianceNote>>>& list) override {
    if (!list) return;
    for (const auto& note : *list) {
      if (note) notes[note->Id] = *note;
    }
  }
  bool Remove(const int64_t& allianceId) override { return notes.erase(allianceId) > 0; }

  std::map<int64_t, AllianceNote> notes;
};

class FakeSpAllianceWrapper : public SpAllianceWrapper {
 public:
  FakeSpAllianceWrapper(CallLog& log, int64_t id) : _log(log), _id(id) {}
  ~FakeSpAllianceWrapper() override;

  int64_t Id() const override { return _id; }
  void SetRequest(AllianceRequestDto<>& dto) const override {
    _log.push_back("Alliance.SetRequest");
    dto.AllianceId = _id;
    dto.KnownAllianceRevision = revision;
  }
  ResponseKind ProcessResponse(AllianceResponseDto<>& /*dto*/) override {
    _log.push_back("Alliance.ProcessResponse");
    return kind;
  }
  void OnCreate() override { _log.push_back("Alliance.OnCreate"); }
  int32_t CalcHash() const override { return static_cast<int32_t>(revision); }
  void SetDescription(const std::string& text) override {
    _log.push_back("Alliance.SetDescription(" + text + ")");
    description = text;
  }
  void SetNewMembersEnabled(bool enabled) override {
    _log.push_back(std::string("Alliance.SetNewMembersEnabled(") + (enabled ? "true" : "false") +
                   ")");
    newMembersEnabled = enabled;
  }
  void SetRequiredLevel(int32_t level) override {
    _log.push_back("Alliance.SetRequiredLevel(" + std::to_string(level) + ")");
    requiredLevel = level;
  }

  const ISpAllianceAppearanceWrapperReadonly& Appearance() const override { return _views; }
  const ISpAllianceMembershipWrapperReadonly& Membership() const override { return _views; }

  int64_t revision = 0;
  ResponseKind kind = ResponseKind::Partial;
  std::string description;
  bool newMembersEnabled = false;
  // What Appearance and Membership read; SetRequiredLevel writes the level too.
  AllianceLogo logo;
  int32_t requiredLevel = 0;
  bool limitReached = false;
  std::vector<AllianceInvitation> invitations;

 private:
  // The alliance's parts, over the fields above.
  class Views final : public ISpAllianceAppearanceWrapperReadonly,
                      public ISpAllianceMembershipWrapperReadonly,
                      public ISpAllianceMembersWrapperReadonly,
                      public ISpAllianceInvitationsWrapperReadonly {
   public:
    explicit Views(const FakeSpAllianceWrapper& owner) : _owner(owner) {}

    const AllianceLogo& Logo() const override { return _owner.logo; }
    const ISpAllianceMembersWrapperReadonly& Members() const override { return *this; }
    const ISpAllianceInvitationsWrapperReadonly& Invitations() const override { return *this; }
    int32_t RequiredLevel() const override { return _owner.requiredLevel; }
    bool LimitReached() const override { return _owner.limitReached; }
    std::vector<std::shared_ptr<const AllianceInvitation>> All() const override {
      std::vector<std::shared_ptr<const AllianceInvitation>> all;
      for (const auto& invitation : _owner.invitations) {
        all.push_back(std::make_shared<const AllianceInvitation>(invitation));
      }
      return all;
    }

   private:
    const FakeSpAllianceWrapper& _owner;
  };

  CallLog& _log;
  const int64_t _id;
  Views _views{*this};
};

class FakeGameplayModel : public IGameplayModel {
 public:
  // Calls go to a log of its own.
  FakeGameplayModel();
  explicit FakeGameplayModel(CallLog& log);
  ~FakeGameplayModel() override;

  bool HasUser() const override { return true; }
  SpUserWrapper& User() override { return player ? *player : user; }
  const ISpUserWrapperReadonly& User() const override {
    return player ? static_cast<const ISpUserWrapperReadonly&>(*player) : user;
  }
  SpAllianceWrapper* Alliance() override { return alliance.get(); }
  const ISpAllianceWrapperReadonly* Alliance() const override { return alliance.get(); }
  const IUserNoteWrapperReadonly& UserNotes() const override { return *userNotes; }
  IUserNoteWrapper& UserNotes() override { return *userNotes; }
  const IAllianceNoteWrapperReadonly& AllianceNotes() const override { return notes; }
  IAllianceNoteWrapper& AllianceNotes() override { return notes; }
  const ILocationNoteWrapperReadonly& LocationNotes() const override { return *locationNotes; }
  ILocationNoteWrapper& LocationNotes() override { return *locationNotes; }
  const IMovingUserNoteWrapperReadonly& MovingUserNotes() const override {
    return *movingUserNotes;
  }
  IMovingUserNoteWrapper& MovingUserNotes() override { return *movingUserNotes; }
  const TrackedMapWrapperReadonly& TrackedMap() const override { return *trackedMap; }
  TrackedMapWrapper& TrackedMap() override { return *trackedMap; }
  const ChatWrapperReadonly& Chat() const override { return *chat; }
  ChatWrapper& Chat() override { return *chat; }
  const RatingWrapperReadonly& Rating() const override { return rating; }
  RatingWrapper& Rating() override { return rating; }

  CallLog ownLog;
  RecordingSpUserWrapper user;
  // When set, User() is this player's model (one built with its modules) in place of `user`.
  std::shared_ptr<SpUserWrapper> player;
  std::unique_ptr<FakeSpAllianceWrapper> alliance;  // none: the player has no alliance
  FakeAllianceNotes notes;
  // The other parts are the real ones, built with this model and the services in place then
  // (their events' queue among them); a test may put the notes and the tracked map anew once its
  // own services are in place.
  std::shared_ptr<UserNoteWrapper> userNotes = std::make_shared<UserNoteWrapper>(*this);
  std::shared_ptr<LocationNoteWrapper> locationNotes = std::make_shared<LocationNoteWrapper>(*this);
  std::shared_ptr<MovingUserNoteWrapper> movingUserNotes =
      std::make_shared<MovingUserNoteWrapper>(*this);
  std::shared_ptr<TrackedMapWrapper> trackedMap = std::make_shared<TrackedMapWrapper>(*this);
  std::shared_ptr<ChatWrapper> chat = std::make_shared<ChatWrapper>(*this);
  RatingWrapper rating{*this};
  int32_t gold = 0;  // a value for commands under test to edit
};

class FakeAuthWrapper final : public AuthWrapperReadonly {
 public:
  ~FakeAuthWrapper() override;
  std::optional<int32_t> GetCurrentClusterId() const override { return currentClusterId; }
  std::shared_ptr<const GameCluster> GetCluster(int32_t id) const override {
    auto it = clusters.find(id);
    return it == clusters.end() ? nullptr : std::make_shared<const GameCluster>(it->second);
  }

  // The device state the base's reads (GetCurrent, GetClusterBlock, ...) see.
  void SetState(std::optional<DeviceAuthState> state) { _state = std::move(state); }

  std::optional<int32_t> currentClusterId;
  std::map<int32_t, GameCluster> clusters;
};

class FakeLoginWrapper final : public LoginWrapperReadonly {
 public:
  ~FakeLoginWrapper() override;
  const AuthWrapperReadonly& Auth() const override { return auth; }

  FakeAuthWrapper auth;
};

// The composite model as the game commands see it.
class FakeCompositeModel final : public core::ICompositeModel,
                                 public FakeGameplayModel,
                                 public ILoginModelReadonly {
 public:
  explicit FakeCompositeModel(CallLog& log);
  ~FakeCompositeModel() override;

  const LoginWrapperReadonly& Login() const override { return login; }
  const SupportWrapperReadonly& Support() const override { return support; }
  const LocalGameSettingsWrapperReadonly& LocalGameSettings() const override {
    return localGameSettings;
  }

  int32_t CalcHash() const override { return gold; }
  void Initialize() override {}
  void Pause() override {}
  void Resume() override {}
  void Uninitialize() override {}

  FakeLoginWrapper login;
  SupportWrapper support{*this};
  LocalGameSettingsWrapper localGameSettings;
};

// Guards of one FakeCompositeModel, made at construction (no lifecycle needed).
class FakeCompositeModelService final
    : public core::GuardService<FakeCompositeModel, IGameplayModel, IGameplayModelReadonly,
                                ILoginModelReadonly> {
 public:
  explicit FakeCompositeModelService(CallLog& log);
  ~FakeCompositeModelService() override;

  // The service as each view's guard service.
  core::IGuardService<IGameplayModel>& Gameplay() { return *this; }
  core::IGuardService<IGameplayModelReadonly>& GameplayReadonly() { return *this; }
  core::IGuardService<ILoginModelReadonly>& Login() { return *this; }
};

}  // namespace game::test
