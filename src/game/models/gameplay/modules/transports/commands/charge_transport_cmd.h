#pragma once

// "Transport.Charge": fuel from the transport's fuel slots buys activity, one charge at a time,
// up to the type's longest activity; the charges are taken at once and given back on a rejection.

#include <cstdint>
#include <optional>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct ChargeTransportIn final {
  int32_t TransportId = 0;

  JSON_RECORD(ChargeTransportIn, JF(TransportId, "x"));
};

struct ChargeTransportOut final {
  std::optional<ActivityObjectInfo> ActivityInfo;

  JSON_RECORD(ChargeTransportOut, JF(ActivityInfo, "a"));
};

class ChargeTransportCmd final : public UserLogicCmd<ChargeTransportIn, ChargeTransportOut> {
 public:
  using In = ChargeTransportIn;
  using Out = ChargeTransportOut;

  explicit ChargeTransportCmd(int32_t transportId);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // The transport, and fuel for one charge in its fuel slots: 700 "Transport with id {0} cannot
  // be charged." otherwise, and for a type that cannot be charged (no charging rules, no fuel
  // list, or a charge that adds no time).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Charges while the activity left is below the type's longest and fuel for a charge is there.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // The server's activity; a reply without it fails with FormatException before any change.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  In _input;
  UndoStatePtr<IGameplayModel> _undo = UndoState::EmptyGameplay();
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
