#pragma once

// "Hero.Admin.SetParameters" (developers): sends the five values with no local check or change;
// the server's reply brings the changed user data.

#include "game/models/commands/user_logic_cmds.h"
#include "json/record.h"

namespace game {

struct SetParametersAdminIn final {
  double Health = 0;
  double Hunger = 0;
  double Thirst = 0;
  double Energy = 0;
  double Curse = 0;

  JSON_RECORD(SetParametersAdminIn, JF(Health, "h"), JF(Hunger, "u"), JF(Thirst, "t"),
              JF(Energy, "e"), JF(Curse, "c"));
};

class SetParametersAdminCmd final : public UserLogicInputCmd<SetParametersAdminIn> {
 public:
  using In = SetParametersAdminIn;

  SetParametersAdminCmd() { SetServerMethod("Hero.Admin.SetParameters"); }

  // Each sets its value (0 unless set) and returns the command.
  SetParametersAdminCmd& Health(double value) {
    _input.Health = value;
    return *this;
  }
  SetParametersAdminCmd& Hunger(double value) {
    _input.Hunger = value;
    return *this;
  }
  SetParametersAdminCmd& Thirst(double value) {
    _input.Thirst = value;
    return *this;
  }
  SetParametersAdminCmd& Energy(double value) {
    _input.Energy = value;
    return *this;
  }
  SetParametersAdminCmd& Curse(double value) {
    _input.Curse = value;
    return *this;
  }

 protected:
  InputTuple Start(IGameplayModel& model) override;

 private:
  In _input;
};

}  // namespace game
