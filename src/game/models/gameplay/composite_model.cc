/*
 * Builds, hands out and tears down the parts of the client model. Initialize creates the fixed
 * parts in order, and their accessors go through Required, which turns an empty slot into an
 * exception. The player and the alliance arrive later through SetUser and SetAlliance and may be
 * absent. CompositeModelService puts a new model in place at each initialisation.
 */
#include "game/models/gameplay/composite_model.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/dynamic_cloud_settings_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/location_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/moving_user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "game/models/login/login_wrapper.h"

namespace game {

namespace {

// Disposes `part` and empties its slot, skipping an empty one.
template <class T>
void DisposePart(std::shared_ptr<T>& part) {
  // Slots can be empty here: no player signed in, or InitializeParts threw halfway.
  if (!part) return;
  // The slot is emptied before Dispose runs, so code called from Dispose finds no part in the
  // model rather than one being torn down; the local pointer keeps it alive until then.
  auto taken = std::move(part);
  part.reset();
  taken->Dispose();
}

}  // namespace

// Const, yet returns a mutable reference, because a const shared_ptr does not make its target
// const. That lets the const and non-const accessors share it.
template <class T>
T& CompositeModel::Required(const std::shared_ptr<T>& part) const {
  // Parts built before a failed start stay usable: if creating _chat throws, Login() still answers
  // while Chat() reports the cause.
  if (part) return *part;
  if (_initializeFailure) {
    // Every later use says what stopped the start (a stored record that cannot be read, say).
    throw base::InvalidOperationException(
        "The model is not initialized: " + base::ExceptionMessage(_initializeFailure),
        _initializeFailure);
  }
  throw base::InvalidOperationException("The model is not initialized");
}

void CompositeModel::Initialize() {
  // Cleared first, so a part missing after a later successful start is not blamed on an old error.
  _initializeFailure = nullptr;
  try {
    InitializeParts();
  } catch (...) {
    _initializeFailure = std::current_exception();
    throw;
  }
}

// The parts receive this model while later slots are still empty, so whatever a constructor or
// Subscribe asks of the model must be built earlier. During _chat->Subscribe(), for example,
// TrackedMap() answers but Rating() throws.
void CompositeModel::InitializeParts() {
  // The stores are the application's: absent in a model built without them.
  _login = std::make_shared<LoginWrapper>(core::Pull<IDynamicLocalSettingsService>().Get(),
                                          core::Pull<IDynamicCloudSettingsService>().Get());
  _support = std::make_shared<SupportWrapper>(static_cast<const ILoginModelReadonly&>(*this));
  _localGameSettings =
      std::make_shared<LocalGameSettingsWrapper>(core::Pull<IDynamicLocalSettingsService>().Get());
  IGameplayModel& gameplay = *this;
  _userNotes = std::make_shared<UserNoteWrapper>(gameplay);
  _allianceNotes = std::make_shared<AllianceNoteWrapper>(gameplay);
  _locationNotes = std::make_shared<LocationNoteWrapper>(gameplay);
  _movingUserNotes = std::make_shared<MovingUserNoteWrapper>(gameplay);
  _trackedMap = std::make_shared<TrackedMapWrapper>(gameplay);
  // Subscribing after the assignment means that code reached from Subscribe already finds the part
  // through TrackedMap().
  _trackedMap->Subscribe();
  _chat = std::make_shared<ChatWrapper>(gameplay);
  _chat->Subscribe();
  _rating = std::make_shared<RatingWrapper>(gameplay);
}

// A missing fixed part throws midway, after the parts before it were visited: with only _rating
// empty, Pause has paused all the others when the exception leaves.
template <class TVisit>
void CompositeModel::ForEachPart(TVisit visit) const {
  if (_user) visit(static_cast<IWrapper&>(*_user));
  if (_alliance) visit(static_cast<IWrapper&>(*_alliance));
  visit(static_cast<IWrapper&>(Required(_login)));
  visit(static_cast<IWrapper&>(Required(_support)));
  visit(static_cast<IWrapper&>(Required(_localGameSettings)));
  visit(static_cast<IWrapper&>(Required(_userNotes)));
  visit(static_cast<IWrapper&>(Required(_locationNotes)));
  visit(static_cast<IWrapper&>(Required(_allianceNotes)));
  visit(static_cast<IWrapper&>(Required(_movingUserNotes)));
  visit(static_cast<IWrapper&>(Required(_trackedMap)));
  visit(static_cast<IWrapper&>(Required(_chat)));
  visit(static_cast<IWrapper&>(Required(_rating)));
}

void CompositeModel::Pause() {
  ForEachPart([](IWrapper& part) { part.Pause(); });
}

void CompositeModel::Resume() {
  ForEachPart([](IWrapper& part) { part.Resume(); });
}

// Works on a partly built model, and a second call finds only empty slots and does nothing.
// Neither change event is raised here.
void CompositeModel::Uninitialize() {
  DisposePart(_user);
  DisposePart(_alliance);
  DisposePart(_login);
  DisposePart(_support);
  DisposePart(_localGameSettings);
  DisposePart(_userNotes);
  DisposePart(_locationNotes);
  DisposePart(_allianceNotes);
  DisposePart(_movingUserNotes);
  DisposePart(_trackedMap);
  DisposePart(_chat);
  DisposePart(_rating);
}

int32_t CompositeModel::CalcHash() const {
  // Unsigned arithmetic wraps on overflow, where signed overflow would be undefined. User hash 2
  // and alliance hash 5 give 794 ^ 5 = 799. The other parts do not contribute, so a change in chat
  // or notes leaves the hash as it was.
  uint32_t hash = _user ? static_cast<uint32_t>(_user->CalcHash()) * 397u : 0u;
  if (_alliance) hash ^= static_cast<uint32_t>(_alliance->CalcHash());
  return static_cast<int32_t>(hash);
}

SpUserWrapper& CompositeModel::User() {
  if (!_user) throw base::InvalidOperationException("No player has signed in");
  return *_user;
}

const ISpUserWrapperReadonly& CompositeModel::User() const {
  if (!_user) throw base::InvalidOperationException("No player has signed in");
  return *_user;
}

void CompositeModel::SetUser(std::shared_ptr<SpUserWrapper> value) {
  // A second sign-in in one run leaves no old player subscribed to the pollers.
  if (_user && _user != value) DisposePart(_user);
  _user = std::move(value);
  // Called after the slot is filled, so OnCreated can already reach the new player through User().
  if (_user) _user->OnCreated();
  UserWrapperChanged.Enqueue();
}

// Defined here because the conversion to the read-only base needs the complete class, which the
// header only forward-declares.
const ISpAllianceWrapperReadonly* CompositeModel::Alliance() const { return _alliance.get(); }

// Passing null drops the current alliance; Alliance() then returns nullptr, whereas User() throws
// without a player.
void CompositeModel::SetAlliance(std::shared_ptr<SpAllianceWrapper> value) {
  if (_alliance && _alliance != value) DisposePart(_alliance);
  _alliance = std::move(value);
  if (_alliance) _alliance->OnCreate();
  AllianceWrapperChanged.Enqueue();
}

// Both overloads return the same object, the const one narrowed to its read-only base.
const IUserNoteWrapperReadonly& CompositeModel::UserNotes() const { return Required(_userNotes); }
IUserNoteWrapper& CompositeModel::UserNotes() { return Required(_userNotes); }
const IAllianceNoteWrapperReadonly& CompositeModel::AllianceNotes() const {
  return Required(_allianceNotes);
}
IAllianceNoteWrapper& CompositeModel::AllianceNotes() { return Required(_allianceNotes); }
const ILocationNoteWrapperReadonly& CompositeModel::LocationNotes() const {
  return Required(_locationNotes);
}
ILocationNoteWrapper& CompositeModel::LocationNotes() { return Required(_locationNotes); }
const IMovingUserNoteWrapperReadonly& CompositeModel::MovingUserNotes() const {
  return Required(_movingUserNotes);
}
IMovingUserNoteWrapper& CompositeModel::MovingUserNotes() { return Required(_movingUserNotes); }
const TrackedMapWrapperReadonly& CompositeModel::TrackedMap() const {
  return Required(_trackedMap);
}
TrackedMapWrapper& CompositeModel::TrackedMap() { return Required(_trackedMap); }
const ChatWrapperReadonly& CompositeModel::Chat() const { return Required(_chat); }
ChatWrapper& CompositeModel::Chat() { return Required(_chat); }
const RatingWrapperReadonly& CompositeModel::Rating() const { return Required(_rating); }
RatingWrapper& CompositeModel::Rating() { return Required(_rating); }
const LoginWrapperReadonly& CompositeModel::Login() const { return Required(_login); }
LoginWrapper& CompositeModel::Login() { return Required(_login); }
const SupportWrapperReadonly& CompositeModel::Support() const { return Required(_support); }
SupportWrapper& CompositeModel::Support() { return Required(_support); }
const LocalGameSettingsWrapperReadonly& CompositeModel::LocalGameSettings() const {
  return Required(_localGameSettings);
}
LocalGameSettingsWrapper& CompositeModel::LocalGameSettings() {
  return Required(_localGameSettings);
}

base::Task CompositeModelService::OnInitialize() {
  // Must precede the base call, which initialises the model set here. Being new, it carries over
  // no parts or recorded failure from an earlier run.
  SetModel(std::make_shared<CompositeModel>());
  return GuardService::OnInitialize();
}

}  // namespace game
