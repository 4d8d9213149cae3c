#pragma once

// "Scene.NameChest": gives a chest of the current scene a new name, at once, and puts the old
// one back when the server rejects it.

#include <cstdint>
#include <optional>
#include <string>

#include "game/models/commands/user_logic_cmds.h"
#include "json/record.h"

namespace game {

struct NameChestIn final {
  int32_t ChestId = 0;  // the chest object in the current scene
  std::optional<std::string> Name;

  JSON_RECORD(NameChestIn, JF(ChestId, "i"), JF(Name, "n"));
};

class NameChestCmd final : public UserLogicInputCmd<NameChestIn> {
 public:
  using In = NameChestIn;

  NameChestCmd(int32_t chestId, std::optional<std::string> name);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: a name of MinChestNameLength to MaxChestNameLength UTF-16 units (code 0 "Invalid
  // chest name."), the current scene, the object (171), a chest (2).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Keeps the chest's name and sets the new one; raises nothing.
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  std::optional<std::string> _oldName;
};

}  // namespace game
