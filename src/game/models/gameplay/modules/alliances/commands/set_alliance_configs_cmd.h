#pragma once

// Changes the loaded alliance's settings ("Alliance.SetConfigs"): only the fields set are sent,
// an absent one stays as it is. On a partial answer the given fields are written into the loaded
// alliance (description, new-members switch, required level) and one
// AllianceInfoChangedNotification is queued; a full answer brings them with the alliance's data.

#include <cstdint>
#include <optional>
#include <string>

#include "game/models/commands/alliance_logic_cmds.h"
#include "json/record.h"

namespace game {

struct SetAllianceConfigsIn {
  std::optional<std::string> Description;
  std::optional<bool> NewMembersEnabled;
  std::optional<int32_t> RequiredMemberLevel;

  JSON_RECORD(SetAllianceConfigsIn, JF(Description, "d"), JF(NewMembersEnabled, "m"),
              JF(RequiredMemberLevel, "j"));
};

class SetAllianceConfigsCmd final : public AllianceLogicInputCmd<SetAllianceConfigsIn> {
 public:
  using In = SetAllianceConfigsIn;

  // InvalidOperationException "Alliance not found" without a loaded alliance, "Alliance note not
  // found" without its note.
  SetAllianceConfigsCmd();

  SetAllianceConfigsCmd& SetDescription(std::string description);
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
