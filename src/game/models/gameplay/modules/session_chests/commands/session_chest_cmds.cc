/*
 * Checks and applies the two session chest commands. Validate works on a read-only model and
 * throws when the command is not allowed, while Edit hands the server's answer to the chests
 * wrapper inside ApplySceneReply. The chests' own rules stay in that wrapper; only the
 * effect-or-desktop condition is decided here.
 */
#include "game/models/gameplay/modules/session_chests/commands/session_chest_cmds.h"

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/common/sp_common_wrapper.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/login/client_info.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, void, ::game::GiveNextSessionChestOut);
GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::ClaimSessionChestRewardIn,
                      ::game::ClaimSessionChestRewardOut);

namespace game {
namespace {

// Turns a null wrapper into an exception, so callers can use the reference unchecked. The type
// differs from the LogicException that refuses a gift.
const ISpSessionChestsWrapperReadonly& SessionChestsToRead(const IGameplayModelReadonly& model) {
  const SpSessionChestsWrapper* chests = model.User().SessionChests();
  if (!chests) throw base::InvalidOperationException("The player's model has no session chests.");
  return *chests;
}

SpSessionChestsWrapper& SessionChestsToEdit(IGameplayModel& model) {
  SpSessionChestsWrapper* chests = model.User().SessionChests();
  if (!chests) throw base::InvalidOperationException("The player's model has no session chests.");
  return *chests;
}

}  // namespace

GiveNextSessionChestCmd::GiveNextSessionChestCmd() { SetServerMethod("SessionChests.Give"); }

void GiveNextSessionChestCmd::Validate(const IGameplayModelReadonly& model) {
  // Runs first, so a refusal by the chests themselves is reported ahead of the missing effect.
  SessionChestsToRead(model).EnsureCanBeGiven();
  const ISpUserWrapperReadonly& user = model.User();
  const IEffectsWrapperReadonly* effects = user.Effects();
  // Without an effects wrapper this is false, yet a desktop client still passes below.
  const bool effect = effects && effects->Have(EffectTypeId::FreeSessionChest);
  const ISpCommonWrapperReadonly* common = user.Common();
  // A null common part or client info counts as not desktop, leaving the effect as the only way
  // through.
  const bool desktop =
      common && common->ClientInfo() && common->ClientInfo()->PlatformId == PlatformId::Desktop;
  if (!effect && !desktop) {
    throw core::LogicException(0, "Session chest cannot be given: the user has no effect.");
  }
}

void GiveNextSessionChestCmd::Edit(IGameplayModel& model, const Out& output) {
  // The lambda holds model and output by reference, so it must run before Edit returns.
  ApplySceneReply(_autoRefresh.Get().get(), [&] { SessionChestsToEdit(model).Give(output.Chest); });
}

ClaimSessionChestRewardCmd::ClaimSessionChestRewardCmd(int32_t index) {
  // Kept until Start returns it as the input that Validate checks; the constructor itself accepts
  // any index.
  _input.Index = index;
  SetServerMethod("SessionChest.ClaimReward");
}

void ClaimSessionChestRewardCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  SessionChestsToRead(model).EnsureCanClaimReward(input.Index);
}

void ClaimSessionChestRewardCmd::Edit(IGameplayModel& model, const In& /*input*/,
                                      const Out& output) {
  // The index is not passed on: ClaimReward gets just the answer's prize.
  ApplySceneReply(_autoRefresh.Get().get(),
                  [&] { SessionChestsToEdit(model).ClaimReward(output.Prize); });
}

}  // namespace game
