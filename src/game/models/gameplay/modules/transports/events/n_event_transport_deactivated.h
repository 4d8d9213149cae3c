#pragma once

// The timed event of a transport's charge running out: the transport loses its activity part.
// It raises no event of its own; the normalization's change event covers it.

#include <memory>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

struct Transport;

class NEventTransportDeactivated final : public NEventBase<IGameplayModel> {
 public:
  NEventTransportDeactivated(base::DateTime time, std::shared_ptr<Transport> transport)
      : NEventBase(time), _transport(std::move(transport)) {}

  const std::shared_ptr<Transport>& Deactivated() const noexcept { return _transport; }

 protected:
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  const std::shared_ptr<Transport> _transport;
};

}  // namespace game
