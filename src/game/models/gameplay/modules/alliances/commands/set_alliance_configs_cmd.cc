/*
 * Collects the changed settings as optionals and, on a partial answer, copies the same fields into
 * the loaded alliance. Setters only fill the request; the model changes in OnOkPartial, which
 * spreads the values over the alliance's appearance and its member settings.
 */
#include "game/models/gameplay/modules/alliances/commands/set_alliance_configs_cmd.h"

#include <memory>
#include <utility>

#include "game/models/gameplay/modules/alliances/alliance_notifications.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(AllianceCmdFamily, ::game::SetAllianceConfigsIn, void);

namespace game {

SetAllianceConfigsCmd::SetAllianceConfigsCmd() { SetServerMethod("Alliance.SetConfigs"); }

SetAllianceConfigsCmd& SetAllianceConfigsCmd::SetLogo(AllianceLogo logo) {
  _request.Logo = logo;
  return *this;
}

SetAllianceConfigsCmd& SetAllianceConfigsCmd::SetDescription(std::string description) {
  _request.Description = std::move(description);
  return *this;
}

SetAllianceConfigsCmd& SetAllianceConfigsCmd::SetLanguage(std::string language) {
  _request.Language = std::move(language);
  return *this;
}

SetAllianceConfigsCmd& SetAllianceConfigsCmd::SetNewMembersEnabled(bool enabled) {
  _request.NewMembersEnabled = enabled;
  return *this;
}

SetAllianceConfigsCmd& SetAllianceConfigsCmd::SetRequiredMemberLevel(int32_t level) {
  _request.RequiredMemberLevel = level;
  return *this;
}

void SetAllianceConfigsCmd::OnOkPartial(IGameplayModel& model, const In& input) {
  SpAllianceWrapper& alliance = LoadedAlliance(model);
  SpAllianceAppearanceWrapper& appearance = alliance.Appearance();
  // Each test asks whether the field was given, not what it holds. An empty description is
  // therefore written too, while a field never set leaves the current value alone.
  if (input.Logo) appearance.SetLogo(*input.Logo);
  if (input.Description) appearance.SetDescription(*input.Description);
  if (input.Language) appearance.SetLanguage(*input.Language);
  SpAllianceMembersWrapper& members = alliance.Membership().Members();
  // Tests presence as well: a given `false` passes and switches new members off, and a given level
  // of 0 is written likewise.
  if (input.NewMembersEnabled) members.SetNewMembersEnabled(*input.NewMembersEnabled);
  if (input.RequiredMemberLevel) members.SetRequiredLevel(*input.RequiredMemberLevel);
  // Queued after the writes, once however many fields changed; without a notification wrapper the
  // settings still apply and nothing is queued.
  if (IGameNotificationWrapper* notifications = model.User().Notifications()) {
    notifications->Enqueue(std::make_shared<AllianceInfoChangedNotification>());
  }
}

}  // namespace game
