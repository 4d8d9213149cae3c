#pragma once

// Stand-ins for the gameplay part of the composite model, the player's model, the loaded alliance
// and the normalizer (the login part and the whole composite: fake_composite_model.h). They
// record what the commands ask of them into one call log, in order. Used under the model's
// guards, so by one thread at a time. Their bodies and the model's parts are in
// fake_gameplay_model.cc, so a test unit compiles neither them nor the parts it does not use:
// a test that reaches a part (the chat, the tracked map, the notes, the ratings) includes that
// part's header.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/protocol/user_envelope.h"
#include "support/call_log.h"

namespace game {
class ChatWrapper;
class LocationNoteWrapper;
class MovingUserNoteWrapper;
class RatingWrapper;
class TrackedMapWrapper;
class UserNoteWrapper;
}  // namespace game

namespace game::test {

class RecordingNormalizer final : public INormalizer {
 public:
  explicit RecordingNormalizer(CallLog& log) : _log(log) {}
  ~RecordingNormalizer() override;

  NormalizationMode Mode() const override { return mode; }
  // Records every call, also one that sets the mode already set.
  void SetMode(IGameplayModel& model, NormalizationMode value, bool restore) override;
  int32_t PeriodMilliseconds() const override { return 100; }
  // The grid rounding of the real normalizer: up onto 100 ms.
  base::DateTime NormalizeTime(base::DateTime time) const override;
  base::DateTime NormalizeNow() const override;
  base::DateTime Normalize(IGameplayModel& model, bool lite) override;
  // Recorded as the form without a time, with the time kept in `lastTime`.
  base::DateTime Normalize(IGameplayModel& model, base::DateTime time, bool lite) override;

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
  RecordingSpUserWrapper(IGameplayModel& model, CallLog& log);
  ~RecordingSpUserWrapper() override;

  // The revision held, and the pending changes merged with the command's.
  void SetRequest(UserRequestDto<>& dto, const UserChanges& commandChanges) override;
  void ChangesSent(const UserChangesDto& request,
                   const std::optional<UserChangesResponseDto>& response) override;
  // Full with the reply's whole state, else Partial; a newer revision is taken. `kind` overrides.
  ResponseKind ProcessResponse(UserResponseDto<>& dto) override;
  void ProcessError(const UserRequestDto<>& dto, const std::exception_ptr& e) override;
  void UpdateLastActivityTime() override;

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
  int32_t Count() const override;
  bool Contains(const int64_t& allianceId) const override;
  std::shared_ptr<const AllianceNote> Get(const int64_t& allianceId) const override;
  std::vector<std::shared_ptr<const AllianceNote>> Get() const override;
  std::vector<std::shared_ptr<const AllianceNote>> Get(const Predicate& where) const override;
  std::shared_ptr<const AllianceNote> Find(const Predicate& predicate) const override;
  void Update(const std::shared_ptr<AllianceNote>& note) override;
  void Update(const std::optional<std::vector<std::shared_ptr<AllianceNote>>>& list) override;
  void Update(const int64_t& allianceId, const Edit& edit) override;
  bool Remove(const int64_t& allianceId) override;
  void Clear() override;

  std::map<int64_t, AllianceNote> notes;
};

// The loaded alliance over a record of its own (a visited form: no long poll), which a test fills
// through the wrapper's parts; the envelope's calls are logged and answered by the fields below.
class FakeSpAllianceWrapper : public SpAllianceWrapper {
 public:
  FakeSpAllianceWrapper(IGameplayModel& model, CallLog& log, int64_t id);
  // Over `data`, the alliance's record as the server sent it.
  FakeSpAllianceWrapper(IGameplayModel& model, CallLog& log, int64_t id, std::string name,
                        int32_t segmentId, std::shared_ptr<AllianceGameData> data);
  ~FakeSpAllianceWrapper() override;

  // The id and `revision`.
  void SetRequest(AllianceRequestDto<void>& dto) const override;
  // Answers `kind`, changing nothing.
  ResponseKind ProcessResponse(AllianceResponseDto<void>& dto) override;
  void OnCreate() override;
  int32_t CalcHash() const override { return static_cast<int32_t>(revision); }

  int64_t revision = 0;
  ResponseKind kind = ResponseKind::Partial;

 private:
  CallLog& _log;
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
  const IUserNoteWrapperReadonly& UserNotes() const override;
  IUserNoteWrapper& UserNotes() override;
  const IAllianceNoteWrapperReadonly& AllianceNotes() const override { return notes; }
  IAllianceNoteWrapper& AllianceNotes() override { return notes; }
  const ILocationNoteWrapperReadonly& LocationNotes() const override;
  ILocationNoteWrapper& LocationNotes() override;
  const IMovingUserNoteWrapperReadonly& MovingUserNotes() const override;
  IMovingUserNoteWrapper& MovingUserNotes() override;
  const TrackedMapWrapperReadonly& TrackedMap() const override;
  TrackedMapWrapper& TrackedMap() override;
  const ChatWrapperReadonly& Chat() const override;
  ChatWrapper& Chat() override;
  const RatingWrapperReadonly& Rating() const override;
  RatingWrapper& Rating() override;

  CallLog ownLog;
  RecordingSpUserWrapper user;
  // When set, User() is this player's model (one built with its modules) in place of `user`.
  std::shared_ptr<SpUserWrapper> player;
  std::unique_ptr<FakeSpAllianceWrapper> alliance;  // none: the player has no alliance
  FakeAllianceNotes notes;
  // The other parts are the real ones, built with this model and the services in place then
  // (their events' queue among them); a test may put the notes and the tracked map anew once its
  // own services are in place.
  std::shared_ptr<UserNoteWrapper> userNotes;
  std::shared_ptr<LocationNoteWrapper> locationNotes;
  std::shared_ptr<MovingUserNoteWrapper> movingUserNotes;
  std::shared_ptr<TrackedMapWrapper> trackedMap;
  std::shared_ptr<ChatWrapper> chat;
  std::shared_ptr<RatingWrapper> rating;
  int32_t gold = 0;  // a value for commands under test to edit

 private:
  // `log` none: the own log.
  explicit FakeGameplayModel(CallLog* log);
};

}  // namespace game::test
