#pragma once

// Renames the player's alliance ("Alliance.Rename"): its name, its short name or both. The
// renaming price is taken at once and given back on a rejection; the new names reach the loaded
// alliance with its next refresh.

#include <optional>
#include <string>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

class IStaticDataService;

struct RenameAllianceIn {
  std::optional<std::string> NewName;
  std::optional<std::string> NewShortName;

  JSON_RECORD(RenameAllianceIn, JF(NewName, "n"), JF(NewShortName, "s"));
};

class RenameAllianceCmd final : public UserLogicInputCmd<RenameAllianceIn> {
 public:
  using In = RenameAllianceIn;

  RenameAllianceCmd();

  RenameAllianceCmd& SetNewName(std::string name);
  RenameAllianceCmd& SetNewShortName(std::string shortName);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // 900 without either name, 914 unless the player leads an alliance, 5 without the price, in
  // that order.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo;
  core::Dep<IStaticDataService> _static = core::Pull<IStaticDataService>();
};

}  // namespace game
