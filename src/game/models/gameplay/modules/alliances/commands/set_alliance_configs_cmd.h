#pragma once

// Changes the loaded alliance's settings ("Alliance.SetConfigs"): only the fields set are sent,
// an absent one stays as it is. On a partial answer the given fields are written into the loaded
// alliance (emblem, description and language, then the new-members switch and the required level)
// and one AllianceInfoChangedNotification is queued; a full answer brings them with the alliance's
// data and queues nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "game/models/commands/alliance_logic_cmds.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "json/record.h"

namespace game {

struct SetAllianceConfigsIn {
  std::optional<AllianceLogo> Logo;
  std::optional<std::string> Description;
  std::optional<std::string> Language;
  std::optional<bool> NewMembersEnabled;
  std::optional<int32_t> RequiredMemberLevel;

  JSON_RECORD(SetAllianceConfigsIn, JF(Logo, "l"), JF(Description, "d"), JF(Language, "h"),
              JF(NewMembersEnabled, "m"), JF(RequiredMemberLevel, "j"));
};

class SetAllianceConfigsCmd final : public AllianceLogicInputCmd<SetAllianceConfigsIn> {
 public:
  using In = SetAllianceConfigsIn;

  // InvalidOperationException "Alliance not found" without a loaded alliance, "Alliance note not
  // found" without its note.
  SetAllianceConfigsCmd();

  SetAllianceConfigsCmd& SetLogo(AllianceLogo logo);
  SetAllianceConfigsCmd& SetDescription(std::string description);
  SetAllianceConfigsCmd& SetLanguage(std::string language);
  SetAllianceConfigsCmd& SetNewMembersEnabled(bool enabled);
  SetAllianceConfigsCmd& SetRequiredMemberLevel(int32_t level);

  const In& Request() const noexcept { return _request; }

 protected:
  In Start(const IGameplayModelReadonly& /*model*/) override { return _request; }
  // Under the gameplay model's edit guard.
  void OnOkPartial(IGameplayModel& model, const In& input) override;

 private:
  In _request;
};

}  // namespace game
