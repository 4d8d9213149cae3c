#pragma once

// The server commands of the reports. As every user command, the local change follows the
// server's partial update; a full update brings the server's list instead, and a rejected
// command changes nothing here.

#include <cstdint>
#include <vector>

#include "game/models/commands/user_logic_cmds.h"
#include "json/record.h"

namespace game {

// "Reports.Clear": empties the player's reports.
class ClearReportsCmd final : public UserLogicCmd<> {
 public:
  ClearReportsCmd() { SetServerMethod("Reports.Clear"); }

 protected:
  void Edit(IGameplayModel& model) override;
};

struct RemoveReportsIn {
  std::vector<int32_t> Ids;

  JSON_RECORD(RemoveReportsIn, JF(Ids, "i"));
};

// "Reports.Remove": removes the reports with the given ids (the ones the player was shown).
class RemoveReportsCmd final : public UserLogicInputCmd<RemoveReportsIn> {
 public:
  using In = RemoveReportsIn;

  explicit RemoveReportsCmd(std::vector<int32_t> ids);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  void Edit(IGameplayModel& model, const In& input) override;

 private:
  In _input;
};

}  // namespace game
