#pragma once

// The timed event of a PvE group whose active time is over: the group's scenes and then the
// group leave the player's data.

#include <memory>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

struct ScenesGroup;

class NEventPveScenesGroupExpired final : public NEventBase<IGameplayModel> {
 public:
  // ArgumentNullException "group" without a group.
  NEventPveScenesGroupExpired(base::DateTime time, std::shared_ptr<ScenesGroup> group);

  const std::shared_ptr<ScenesGroup>& Group() const noexcept { return _group; }
  std::string ToJson() const override;

 protected:
  // Removes the scenes of the group's map in its order, then the group. A scene the player no
  // longer has is skipped with an error logged and a full refresh asked for, so that the event
  // is not found again and the server's state puts right what the client could not know.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  const std::shared_ptr<ScenesGroup> _group;
};

}  // namespace game
