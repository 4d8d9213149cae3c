/*
 * Switches a transport between standing at a scene and travelling between two, and finds its
 * static type row. Move, Arrive and Return check the current state, build the next one from it and
 * hand that to Set, which clears both location fields through Reset before filling one. The undo
 * made by Reset passes unchanged to the caller, so one undo restores both fields.
 */
#include "game/models/gameplay/modules/transports/transport.h"

#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/transports/static_transport_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/protocol/error_codes.h"

namespace game {

std::string ToString(TransportTypeId id) {
  if (id == TransportTypeId::Horse) return "Horse";
  return std::to_string(static_cast<int32_t>(id));
}

// Null both when the transport section is absent and when it has no row for TypeId.
std::shared_ptr<const TransportType> Transport::Type(const StaticData& staticData) const {
  return staticData.Transport ? staticData.Transport->Type(TypeId) : nullptr;
}

// The undo takes both pointers before they are cleared below. It needs the transport to be owned
// by a shared_ptr: otherwise weak_from_this() is empty and the undo changes nothing.
UndoStatePtr<ISharedModel> Transport::Reset() {
  using Location =
      std::pair<std::shared_ptr<TransportAtSceneState>, std::shared_ptr<TransportMovingState>>;
  // The undo puts the states back on this object while it lives; one that a full update has
  // replaced is the server's state already.
  auto undo = UndoState::Shared<Location>(
      {AtSceneState, MovingState}, [self = weak_from_this()](ISharedModel&, const Location& old) {
        if (const auto transport = self.lock()) {
          transport->AtSceneState = old.first;
          transport->MovingState = old.second;
        }
      });
  AtSceneState = nullptr;
  MovingState = nullptr;
  return undo;
}

// A null state leaves the transport neither staying nor moving.
UndoStatePtr<ISharedModel> Transport::Set(std::shared_ptr<TransportAtSceneState> state) {
  auto undo = Reset();
  AtSceneState = std::move(state);
  return undo;
}

UndoStatePtr<ISharedModel> Transport::Set(std::shared_ptr<TransportMovingState> state) {
  auto undo = Reset();
  MovingState = std::move(state);
  return undo;
}

UndoStatePtr<ISharedModel> Transport::Move(EntityId owner, int32_t sceneId) {
  // Throws before anything changes, and guards the reads of AtSceneState below.
  EnsureIsStaying();
  auto moving = std::make_shared<TransportMovingState>();
  moving->FromSceneOwner = AtSceneState->SceneOwner;
  moving->FromSceneId = AtSceneState->SceneId;
  moving->ToSceneOwner = owner;
  moving->ToSceneId = sceneId;
  // The origin had to be copied first, since Set drops the scene state. From scene 3 to scene 7
  // this stores 3 as origin and 7 as destination; Arrive then gives 7, Return gives 3.
  return Set(std::move(moving));
}

UndoStatePtr<ISharedModel> Transport::Arrive() {
  EnsureIsMoving();
  auto at = std::make_shared<TransportAtSceneState>();
  at->SceneOwner = MovingState->ToSceneOwner;
  at->SceneId = MovingState->ToSceneId;
  return Set(std::move(at));
}

UndoStatePtr<ISharedModel> Transport::Return() {
  EnsureIsMoving();
  auto at = std::make_shared<TransportAtSceneState>();
  at->SceneOwner = MovingState->FromSceneOwner;
  at->SceneId = MovingState->FromSceneId;
  return Set(std::move(at));
}

void Transport::EnsureIsMoving() const {
  if (IsMoving()) return;
  throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState),
                             "Invalid transport state: must be moving.");
}

void Transport::EnsureIsStaying() const {
  if (IsStaying()) return;
  throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState),
                             "Invalid transport state: must be staying.");
}

// A travelling transport fails too, even at its origin or destination, as it has no scene state.
void Transport::EnsureIsLocatedAt(EntityId owner, int32_t sceneId) const {
  if (IsLocatedAt(owner, sceneId)) return;
  throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState),
                             "Invalid transport state: must be located at ({0}, {1}).",
                             owner.ToString(), sceneId);
}

}  // namespace game
