#pragma once

// "Hero.ChangeAppearance": the hero's gender and looks, checked against the appearances allowed
// for the gender, set at once and undone when the server rejects them.

#include <functional>
#include <memory>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/modules/hero/user_hero_appearance.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

// The wire keys differ from the hero record's for the skin, haircut colour and tattoo colour.
struct ChangeAppearanceIn final {
  UserHeroGender Gender{};
  UserHeroAvatarTypeId Avatar{};
  UserHeroSkin Skin{};
  UserHeroHaircut Haircut{};
  UserHeroHaircutColor HaircutColor{};
  UserHeroTattoo Tattoo{};
  UserHeroTattooColor TattooColor{};

  JSON_RECORD(ChangeAppearanceIn, JF(Gender, "g"), JF(Avatar, "a"), JF(Skin, "s"), JF(Haircut, "h"),
              JF(HaircutColor, "c"), JF(Tattoo, "t"), JF(TattooColor, "o"));
};

class ChangeAppearanceCmd final : public UserLogicInputCmd<ChangeAppearanceIn> {
 public:
  using In = ChangeAppearanceIn;

  // An empty input; fill it with With.
  ChangeAppearanceCmd();

  // Calls `set` on the input; returns the command.
  ChangeAppearanceCmd& With(const std::function<void(In&)>& set) {
    set(_input);
    return *this;
  }

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // The gender's entry must exist ("Appearances for '{0}' were not found."), then the avatar,
  // skin, haircut, haircut colour, tattoo and tattoo colour must be in its lists, in this order:
  // the first missing one is a LogicException (code 0) "Cannot change appearance of '{0}' with
  // '{1}'." with the gender's and the value's names.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The seven fields, each through the hero's Update; a failure takes back the ones set.
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo;
  core::Dep<IStaticDataService> _staticData = core::Pull<IStaticDataService>();
};

}  // namespace game
