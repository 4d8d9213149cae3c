#pragma once

// The player's way into an alliance, as user commands: JoinAllianceCmd joins an open alliance
// ("Alliance.Join"; the answer makes the player Invited until the server's data says Member),
// AcceptAllianceInvitationCmd takes an invitation ("Alliance.AcceptInvitation") and
// DeclineAllianceInvitationCmd refuses one ("Alliance.DeclineInvitation"). The invitation
// commands change the player's record at once and take it back on a rejection.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

class IStaticDataService;

struct JoinAllianceIn {
  int64_t AllianceId = 0;

  JSON_RECORD(JoinAllianceIn, JF(AllianceId, "a"));
};

struct JoinAllianceOut {
  std::shared_ptr<::game::AllianceNote> AllianceNote;

  JSON_RECORD(JoinAllianceOut, JF(AllianceNote, "a"));
};

class JoinAllianceCmd final : public UserLogicCmd<JoinAllianceIn, JoinAllianceOut> {
 public:
  using In = JoinAllianceIn;
  using Out = JoinAllianceOut;

  explicit JoinAllianceCmd(int64_t allianceId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // 903 in an alliance, then 922 a hero below the alliances' minimum level.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The player Invited into the alliance (a higher held rank kept), its note cached (an answer
  // without one: a warning).
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;

 private:
  In _input;
  core::Dep<IStaticDataService> _static = core::Pull<IStaticDataService>();
};

struct AllianceInvitationAnswerIn {
  int64_t AllianceId = 0;

  JSON_RECORD(AllianceInvitationAnswerIn, JF(AllianceId, "i"));
};

class AcceptAllianceInvitationCmd final : public UserLogicInputCmd<AllianceInvitationAnswerIn> {
 public:
  using In = AllianceInvitationAnswerIn;

  explicit AcceptAllianceInvitationCmd(int64_t allianceId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // 903 in an alliance, then 918 without an invitation from the alliance.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The invitation removed, then the player Invited into the alliance; the undo reverts the
  // membership first and then puts the invitation back.
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo;
};

class DeclineAllianceInvitationCmd final : public UserLogicInputCmd<AllianceInvitationAnswerIn> {
 public:
  using In = AllianceInvitationAnswerIn;

  explicit DeclineAllianceInvitationCmd(int64_t allianceId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // 918 without an invitation from the alliance.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo;
};

}  // namespace game
