#pragma once

// "Hero.ChangeName": the hero's new name, set at once and put back when the server rejects it.

#include <optional>
#include <string>

#include "game/models/commands/user_logic_cmds.h"
#include "json/record.h"

namespace game {

struct ChangeNameIn final {
  std::string Name;

  JSON_RECORD(ChangeNameIn, JF(Name, "n"));
};

class ChangeNameCmd final : public UserLogicInputCmd<ChangeNameIn> {
 public:
  using In = ChangeNameIn;

  explicit ChangeNameCmd(std::string name);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // A name that is empty or only white space: LogicException Hero_InvalidName (353) "Name cannot
  // be empty.".
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Remembers the current name, then sets the new one (OnNameChanged is queued).
  void PreEdit(IGameplayModel& model, const In& input) override;
  // Sets the remembered name again (OnNameChanged is queued).
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  std::string _name;
  std::optional<std::string> _oldName;
};

}  // namespace game
