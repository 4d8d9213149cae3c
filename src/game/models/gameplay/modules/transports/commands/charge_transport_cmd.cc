/*
 * Charges a transport ahead of the server's answer: it takes fuel from the transport's storage and
 * extends the activity's end time. Validate refuses when not even one charge can be paid for;
 * PreEdit then takes as many charges as fit or as the fuel allows, recording a reverse step for
 * each change in _undo. Edit replaces the predicted activity with the one in the reply, while Undo
 * plays the recorded steps back. PreEdit, Edit and Undo enqueue OnChanged so that listeners
 * follow.
 */
#include "game/models/gameplay/modules/transports/commands/charge_transport_cmd.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/dictionary.h"
#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::ChargeTransportIn, ::game::ChargeTransportOut);

namespace game {
namespace {

SpTransportsWrapper& ChargedTransports(SpUserWrapper& user) {
  SpTransportsWrapper* transports = user.Transports();
  if (!transports) throw base::InvalidOperationException("The player's model has no transports.");
  return *transports;
}

[[noreturn]] void RefuseCharge(int32_t id) {
  throw core::LogicException(static_cast<int32_t>(ErrorCodes::Transport_CannotBeCharged),
                             "Transport with id {0} cannot be charged.", id);
}

// The type's charging rules; none for a type without a row or whose charge could never end
// (no fuel list, or a charge that adds no time).
const ActivityTypeInfo* ChargingRules(const TransportType* type) {
  if (!type || !type->ActivityInfo) return nullptr;
  const ActivityTypeInfo& rules = *type->ActivityInfo;
  if (rules.ChargeIngredients.Count() == 0 || !(rules.TimePerCharge > base::TimeSpan())) {
    return nullptr;
  }
  return &rules;
}

}  // namespace

ChargeTransportCmd::ChargeTransportCmd(int32_t transportId) {
  SetServerMethod("Transport.Charge");
  _input.TransportId = transportId;
}

ChargeTransportCmd::InputTuple ChargeTransportCmd::Start(IGameplayModel& /*model*/) {
  return _input;
}

void ChargeTransportCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  // The checks only read the player's model behind the read-only face.
  SpUserWrapper& user =
      const_cast<IGameplayModel&>(dynamic_cast<const IGameplayModel&>(model)).User();
  const SpTransportsWrapper& transports = ChargedTransports(user);
  const Transport& transport = transports.Required(input.TransportId);
  const std::shared_ptr<const StaticData> data = _static->Data();
  const auto type = data ? transport.Type(*data) : nullptr;
  const ActivityTypeInfo* rules = ChargingRules(type.get());
  if (!rules) RefuseCharge(input.TransportId);
  SpInventoryWrapper* inventory = transports.Inventory();
  const auto storage = inventory ? inventory->Storage(transport.StorageId) : nullptr;
  base::Dictionary<InventoryItemTypeId, int32_t> fuel;
  for (const auto& [item, count] : rules->ChargeIngredients) {
    // The rules key their ingredients by another type than the storage check takes, so the keys
    // are cast one by one.
    fuel.Set(static_cast<InventoryItemTypeId>(item), count);
  }
  // Asks for the fuel of a single charge only; how many charges are really taken is settled in
  // PreEdit.
  if (!storage || !storage->CanWithdraw(fuel, SlotTypeId::Fuel)) RefuseCharge(input.TransportId);
}

void ChargeTransportCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpUserWrapper& user = model.User();
  SpTransportsWrapper& transports = ChargedTransports(user);
  const std::shared_ptr<Transport> transport = transports.One(input.TransportId);
  // Called for the error it raises on an unknown id. One() is used above because the undo steps
  // need a shared pointer to watch.
  if (!transport) transports.Required(input.TransportId);
  const std::shared_ptr<const StaticData> data = _static->Data();
  const auto type = data ? transport->Type(*data) : nullptr;
  const ActivityTypeInfo* rules = ChargingRules(type.get());
  if (!rules) RefuseCharge(input.TransportId);
  const SpUserNormalizationWrapper* normalization = user.Normalization();
  if (!normalization) throw base::InvalidOperationException("The player's model has no clock.");

  // Read once, so that the start, the remaining time and the new end are all measured from the
  // same instant.
  const base::DateTime now = normalization->Time();
  // A transport with no activity counts as ending now, which makes the remaining time zero.
  const base::DateTime until = transport->ActivityInfo ? transport->ActivityInfo->UntilTime : now;
  base::TimeSpan remaining = until - now;
  CompositeStorageWrapper storage;
  storage.With(transports.Inventory() ? transports.Inventory()->Storage(transport->StorageId)
                                      : nullptr);
  // The undo steps hold the transport weakly: they do not keep it alive, and they do nothing once
  // it is gone.
  const std::weak_ptr<Transport> charged = transport;
  // Starts from an empty undo, so that it covers this run's changes only.
  _undo = UndoState::EmptyGameplay();
  // Nothing is sent: the fuel taken comes back.
  UndoOnFailure rollback(_undo, model);
  // With a maximum of 60 minutes and 25 per charge, an empty transport goes 25, 50, 60 and pays
  // for three charges; with fuel for two it stops at 50. One already at the maximum takes no fuel.
  while (remaining < rules->MaxTime) {
    UndoStatePtr<ISharedModel> withdrawn;
    if (!storage.TryWithdraw(rules->ChargeIngredients, SlotTypeId::Fuel, withdrawn)) break;
    // Recorded right after each withdrawal, so a failure in a later round still returns the fuel
    // taken so far.
    UndoState::SaveTo(UndoState::AsGameplay(withdrawn), _undo);
    // The last charge may be cut short; its fuel is taken whole.
    remaining = std::min(remaining + rules->TimePerCharge, rules->MaxTime);
  }
  if (!transport->ActivityInfo) {
    // Recorded before the activity is created. Undoing it removes the whole activity, since there
    // was none before.
    UndoState::SaveTo(UndoState::Gameplay([charged] {
                        if (const auto held = charged.lock()) held->ActivityInfo.reset();
                      }),
                      _undo);
    transport->ActivityInfo.emplace();
    transport->ActivityInfo->FromTime = now;
  }
  UndoState::SaveTo(UndoState::Gameplay([charged, until] {
                      const auto held = charged.lock();
                      // Checks the activity again because the step above may already have reset
                      // it, so the two steps can run in either order.
                      if (held && held->ActivityInfo) held->ActivityInfo->UntilTime = until;
                    }),
                    _undo);
  transport->ActivityInfo->UntilTime = now + remaining;
  // From here the changes stand, and _undo is kept for Undo() should the command fail later.
  rollback.Dismiss();
  transports.OnChanged.Enqueue();
}

void ChargeTransportCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    if (!output.ActivityInfo) throw base::FormatException("The reply has no activity ('a').");
    SpTransportsWrapper& transports = ChargedTransports(model.User());
    // The server's times win over those worked out in PreEdit. The fuel already withdrawn is not
    // touched here.
    transports.Required(input.TransportId).ActivityInfo = output.ActivityInfo;
    transports.OnChanged.Enqueue();
  });
}

void ChargeTransportCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // Empties _undo before running it, so a second call has nothing left to reverse.
  std::exchange(_undo, UndoState::EmptyGameplay())->Undo(model);
  if (SpTransportsWrapper* transports = model.User().Transports()) transports->OnChanged.Enqueue();
}

}  // namespace game
