#include "support/fake_gameplay_model.h"

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/alliances/location_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/moving_user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/protocol/alliance_envelope.h"

namespace game::test {

RecordingNormalizer::~RecordingNormalizer() = default;

// The entry shows both arguments, as in "SetMode(Light, restore)" or "SetMode(Full)"; `restore`
// has no effect beyond the log.
void RecordingNormalizer::SetMode(IGameplayModel& /*model*/, NormalizationMode value,
                                  bool restore) {
  _log.push_back(std::string(value == NormalizationMode::Light ? "SetMode(Light" : "SetMode(Full") +
                 (restore ? ", restore)" : ")"));
  mode = value;
}

// Drops the remainder and adds one step: 1,234,567 ticks leave 234,567, so the answer is
// 2,000,000. A time already on the grid comes back unchanged, so rounding twice gives the same
// time.
base::DateTime RecordingNormalizer::NormalizeTime(base::DateTime time) const {
  int64_t rest = time.Ticks() % 1'000'000;
  return rest == 0 ? time : base::DateTime(time.Ticks() - rest + 1'000'000);
}

base::DateTime RecordingNormalizer::NormalizeNow() const {
  return NormalizeTime(base::DateTime::UtcNow());
}

base::DateTime RecordingNormalizer::Normalize(IGameplayModel& /*model*/, bool lite) {
  // Logged before the failure switches are looked at, so a call that throws still appears in the
  // log.
  _log.push_back(lite ? "Normalize(lite)" : "Normalize");
  if (failNormalize || (failNormalizeInLight && mode == NormalizationMode::Light)) {
    throw std::runtime_error("normalize failed");
  }
  return normalizedTo;
}

base::DateTime RecordingNormalizer::Normalize(IGameplayModel& model, base::DateTime time,
                                              bool lite) {
  lastTime = time;
  return Normalize(model, lite);
}

RecordingSpUserWrapper::RecordingSpUserWrapper(IGameplayModel& model, CallLog& log)
    : SpUserWrapper(model, /*userId=*/0, /*data=*/nullptr), _log(log) {}
RecordingSpUserWrapper::~RecordingSpUserWrapper() = default;

// The pending changes are read but not cleared, here or in ChangesSent, so the next request
// carries them again unless the test resets them.
void RecordingSpUserWrapper::SetRequest(UserRequestDto<>& dto, const UserChanges& commandChanges) {
  _log.push_back("SetRequest");
  dto.KnownUserRevision = revision;
  dto.UserChanges = UserChangesDto::Merge(pendingChanges, commandChanges.Get());
}

void RecordingSpUserWrapper::ChangesSent(
    const UserChangesDto& /*request*/, const std::optional<UserChangesResponseDto>& /*response*/) {
  _log.push_back("ChangesSent");
}

ResponseKind RecordingSpUserWrapper::ProcessResponse(UserResponseDto<>& dto) {
  _log.push_back("ProcessResponse");
  // The revision only moves forward: with 7 held, a reply of 5 leaves 7 and one of 9 makes it 9.
  // This precedes the look at `kind`, so a forced answer still takes the newer revision.
  if (dto.UserRevision > revision) revision = dto.UserRevision;
  if (kind) return *kind;
  return dto.UserGameData ? ResponseKind::Full : ResponseKind::Partial;
}

void RecordingSpUserWrapper::ProcessError(const UserRequestDto<>& /*dto*/,
                                          const std::exception_ptr& /*e*/) {
  _log.push_back("ProcessError");
}

void RecordingSpUserWrapper::UpdateLastActivityTime() { _log.push_back("UpdateLastActivityTime"); }

FakeAllianceNotes::~FakeAllianceNotes() = default;

int32_t FakeAllianceNotes::Count() const { return static_cast<int32_t>(notes.size()); }

bool FakeAllianceNotes::Contains(const int64_t& allianceId) const {
  return notes.contains(allianceId);
}

// Hands out a copy, so a caller's note keeps its values through a later Update, Remove or Clear.
std::shared_ptr<const AllianceNote> FakeAllianceNotes::Get(const int64_t& allianceId) const {
  auto it = notes.find(allianceId);
  return it == notes.end() ? nullptr : std::make_shared<const AllianceNote>(it->second);
}

std::vector<std::shared_ptr<const AllianceNote>> FakeAllianceNotes::Get() const {
  return Get([](const AllianceNote&) { return true; });
}

// The map's order makes the result ascend by id, so Find answers the match with the lowest id. An
// empty predicate matches nothing.
std::vector<std::shared_ptr<const AllianceNote>> FakeAllianceNotes::Get(
    const Predicate& where) const {
  std::vector<std::shared_ptr<const AllianceNote>> found;
  for (const auto& [id, note] : notes) {
    if (where && where(note)) found.push_back(std::make_shared<const AllianceNote>(note));
  }
  return found;
}

std::shared_ptr<const AllianceNote> FakeAllianceNotes::Find(const Predicate& predicate) const {
  auto found = Get(predicate);
  return found.empty() ? nullptr : found.front();
}

void FakeAllianceNotes::Update(const std::shared_ptr<AllianceNote>& note) {
  if (note) notes[note->Id] = *note;
}

// Edits the stored note in place and does nothing for an unknown id. The map key is not updated,
// so an edit must leave the note's Id alone.
void FakeAllianceNotes::Update(const int64_t& allianceId, const Edit& edit) {
  auto it = notes.find(allianceId);
  if (it != notes.end() && edit) edit(it->second);
}

void FakeAllianceNotes::Clear() { notes.clear(); }

void FakeAllianceNotes::Update(
    const std::optional<std::vector<std::shared_ptr<AllianceNote>>>& list) {
  // No list means no change, not an empty set. A present list adds or replaces by id and keeps the
  // other notes; with an id listed twice, the later note wins.
  if (!list) return;
  for (const auto& note : *list) {
    if (note) notes[note->Id] = *note;
  }
}

bool FakeAllianceNotes::Remove(const int64_t& allianceId) { return notes.erase(allianceId) > 0; }

FakeSpAllianceWrapper::FakeSpAllianceWrapper(IGameplayModel& model, CallLog& log, int64_t id)
    : SpAllianceWrapper(model, id, "", 0, std::make_shared<AllianceGameData>(),
                        /*userOwner=*/false),
      _log(log) {}
// `revision` is read through Data() because `data` has been moved into the base by then; the base
// is initialized before the members.
FakeSpAllianceWrapper::FakeSpAllianceWrapper(IGameplayModel& model, CallLog& log, int64_t id,
                                             std::string name, int32_t segmentId,
                                             std::shared_ptr<AllianceGameData> data)
    : SpAllianceWrapper(model, id, std::move(name), segmentId, std::move(data),
                        /*userOwner=*/false),
      revision(Data()->Revision),
      _log(log) {}
FakeSpAllianceWrapper::~FakeSpAllianceWrapper() = default;

void FakeSpAllianceWrapper::SetRequest(AllianceRequestDto<>& dto) const {
  _log.push_back("Alliance.SetRequest");
  dto.AllianceId = Id();
  dto.KnownAllianceRevision = revision;
}

ResponseKind FakeSpAllianceWrapper::ProcessResponse(AllianceResponseDto<>& /*dto*/) {
  _log.push_back("Alliance.ProcessResponse");
  return kind;
}

void FakeSpAllianceWrapper::OnCreate() { _log.push_back("Alliance.OnCreate"); }

// The null log selects `ownLog`. The class declares it ahead of `user`, so it is built before
// `user` takes its reference and destroyed after it.
FakeGameplayModel::FakeGameplayModel() : FakeGameplayModel(nullptr) {}

FakeGameplayModel::FakeGameplayModel(CallLog& log) : FakeGameplayModel(&log) {}

// The own log is named only here, once the object's construction has begun.
FakeGameplayModel::FakeGameplayModel(CallLog* log)
    : user(*this, log ? *log : ownLog),
      userNotes(std::make_shared<UserNoteWrapper>(*this)),
      locationNotes(std::make_shared<LocationNoteWrapper>(*this)),
      movingUserNotes(std::make_shared<MovingUserNoteWrapper>(*this)),
      trackedMap(std::make_shared<TrackedMapWrapper>(*this)),
      chat(std::make_shared<ChatWrapper>(*this)),
      rating(std::make_shared<RatingWrapper>(*this)) {}

FakeGameplayModel::~FakeGameplayModel() = default;

// These accessors dereference shared pointers that a test may replace, so the pointers must not be
// null, and a reference taken earlier does not follow a replacement.
const IUserNoteWrapperReadonly& FakeGameplayModel::UserNotes() const { return *userNotes; }
IUserNoteWrapper& FakeGameplayModel::UserNotes() { return *userNotes; }
const ILocationNoteWrapperReadonly& FakeGameplayModel::LocationNotes() const {
  return *locationNotes;
}
ILocationNoteWrapper& FakeGameplayModel::LocationNotes() { return *locationNotes; }
const IMovingUserNoteWrapperReadonly& FakeGameplayModel::MovingUserNotes() const {
  return *movingUserNotes;
}
IMovingUserNoteWrapper& FakeGameplayModel::MovingUserNotes() { return *movingUserNotes; }
const TrackedMapWrapperReadonly& FakeGameplayModel::TrackedMap() const { return *trackedMap; }
TrackedMapWrapper& FakeGameplayModel::TrackedMap() { return *trackedMap; }
const ChatWrapperReadonly& FakeGameplayModel::Chat() const { return *chat; }
ChatWrapper& FakeGameplayModel::Chat() { return *chat; }
const RatingWrapperReadonly& FakeGameplayModel::Rating() const { return *rating; }
RatingWrapper& FakeGameplayModel::Rating() { return *rating; }

}  // namespace game::test
