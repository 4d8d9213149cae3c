#pragma once

// The PvP chest bench's commands: "Raids.StartPvpChestOpen" opens the chest in a thief's table's
// open slot, "Raids.StopPvpChestOpen" gives the opening up (the chest goes with it) and
// "Raids.BoostPvpChestOpen" completes it at once for crystals. Each changes the model at once,
// before the reply; a rejection takes the change back.

#include <cstdint>
#include <optional>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct StartOpeningPvpChestIn final {
  int32_t TableId = 0;  // the thief's table of the current scene

  JSON_RECORD(StartOpeningPvpChestIn, JF(TableId, "i"));
};

struct PvpChestOrderIn final {
  int32_t OrderId = 0;

  JSON_RECORD(PvpChestOrderIn, JF(OrderId, "i"));
};

struct BoostPvpChestOpenOut final {
  std::optional<Resources> Price;  // the crystals the server charged

  JSON_RECORD(BoostPvpChestOpenOut, JF(Price, "p"));
};

class StartOpeningPvpChestCmd final : public UserLogicInputCmd<StartOpeningPvpChestIn> {
 public:
  using In = StartOpeningPvpChestIn;

  explicit StartOpeningPvpChestCmd(int32_t tableId);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // The current scene ("Current scene was not found."), then the orders' start checks at the
  // normalized now.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The order on the table; the raid part's OnChanged is queued, and again when undone.
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo;
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
};

class StopPvpChestOpenCmd final : public UserLogicInputCmd<PvpChestOrderIn> {
 public:
  using In = PvpChestOrderIn;

  explicit StopPvpChestOpenCmd(int32_t orderId);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // The order exists.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The chest and the order go; no event is queued.
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo;
};

class BoostPvpChestOpenCmd final : public UserLogicCmd<PvpChestOrderIn, BoostPvpChestOpenOut> {
 public:
  using In = PvpChestOrderIn;
  using Out = BoostPvpChestOpenOut;

  explicit BoostPvpChestOpenCmd(int32_t orderId);

 protected:
  // Fixes the normalized now every later step uses.
  InputTuple Start(IGameplayModel& model) override;
  // The order exists, is not completed, and its boost price is affordable (code 5).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The order completes now and the local price is paid; the raid part's OnChanged is queued.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // The local price is given back and the server's taken instead. A reply without its price
  // leaves the local one paid and asks the next poll for the whole state.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  base::DateTime _now;
  Resources _price;
  UndoStatePtr<IGameplayModel> _undo;
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<IStaticDataService> _statics = core::PullRequired<IStaticDataService>();
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
