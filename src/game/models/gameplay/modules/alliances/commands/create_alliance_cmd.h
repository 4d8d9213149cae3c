#pragma once

// Creates an alliance led by the player ("Alliance.Create"). The creation price is taken at once
// and given back on a rejection; a partial answer makes the player the new alliance's leader and
// caches its note. The server judges the names, description, language and emblem.

#include <cstdint>
#include <memory>
#include <string>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

class IStaticDataService;

struct CreateAllianceIn {
  std::string Name;
  std::string ShortName;
  std::string Description;
  std::string Language;
  AllianceLogo Logo;
  bool NewMembersEnabled = false;
  int32_t RequiredMemberLevel = 0;

  JSON_RECORD(CreateAllianceIn, JF(Name, "n"), JF(ShortName, "s"), JF(Description, "d"),
              JF(Language, "c"), JF(Logo, "f"), JF(NewMembersEnabled, "j"),
              JF(RequiredMemberLevel, "r"));
};

struct CreateAllianceOut {
  int64_t AllianceId = 0;
  std::shared_ptr<::game::AllianceNote> AllianceNote;

  JSON_RECORD(CreateAllianceOut, JF(AllianceId, "i"), JF(AllianceNote, "n"));
};

class CreateAllianceCmd final : public UserLogicCmd<CreateAllianceIn, CreateAllianceOut> {
 public:
  using In = CreateAllianceIn;
  using Out = CreateAllianceOut;

  CreateAllianceCmd(std::string name, std::string shortName, std::string description,
                    std::string language, AllianceLogo logo);

  CreateAllianceCmd& SetNewMembersEnabled(bool enabled);
  CreateAllianceCmd& SetRequiredMemberLevel(int32_t level);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // 903 in an alliance, 5 without the price, 923 a required level below the minimum, 922 a hero
  // below it, in that order.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The price taken; the undo state kept.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // The player the leader of the new alliance, its note cached (an answer without one: a
  // warning, the note left for a later query).
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo;
  core::Dep<IStaticDataService> _static = core::Pull<IStaticDataService>();
};

}  // namespace game
