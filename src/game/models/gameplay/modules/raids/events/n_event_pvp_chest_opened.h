#pragma once

// The timed event of a PvP chest's opening order coming due: the chest's goods go into the
// table's storage, the chest and the order go, and an empty chest raises its notification. An
// order whose chest or target storage is gone is removed without opening. No undo.

#include <memory>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

struct RaidChestOpenOrder;

class NEventPvpChestOpened final : public NEventBase<IGameplayModel> {
 public:
  NEventPvpChestOpened(base::DateTime time, std::shared_ptr<RaidChestOpenOrder> order)
      : NEventBase(time), _order(std::move(order)) {}

  const std::shared_ptr<RaidChestOpenOrder>& Order() const noexcept { return _order; }

 protected:
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  const std::shared_ptr<RaidChestOpenOrder> _order;
};

}  // namespace game
