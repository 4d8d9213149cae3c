#pragma once

// The timed event of a stolen item's buy-back time running out: the entry goes and the stolen
// items' OnChanged is queued. No undo.

#include <memory>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

struct StolenItemInfo;

class NEventStolenItemExpired final : public NEventBase<IGameplayModel> {
 public:
  NEventStolenItemExpired(base::DateTime time, std::shared_ptr<StolenItemInfo> item)
      : NEventBase(time), _item(std::move(item)) {}

  const std::shared_ptr<StolenItemInfo>& Item() const noexcept { return _item; }

 protected:
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  const std::shared_ptr<StolenItemInfo> _item;
};

}  // namespace game
