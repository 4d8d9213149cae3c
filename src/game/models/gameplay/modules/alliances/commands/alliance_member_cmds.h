#pragma once

// The loaded alliance's side of its membership, as alliance commands (each applies its effect
// only on a partial answer; a full one brings the alliance's data): AcceptAllianceRequestCmd
// ("Alliance.AcceptRequest") and DeclineAllianceRequestCmd ("Alliance.DeclineRequest") decide on
// a join request, KickFromAllianceCmd ("Alliance.Kick") removes a member and ExtendAllianceCmd
// ("Alliance.Extend") buys the next member-limit extension.

#include <cstdint>
#include <memory>

#include "game/models/commands/alliance_logic_cmds.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "json/record.h"

namespace game {

// The applicant or member a command names.
struct AllianceUserIn {
  int64_t UserId = 0;

  JSON_RECORD(AllianceUserIn, JF(UserId, "u"));
};

struct AcceptAllianceRequestOut {
  std::shared_ptr<AllianceMember> AddedMember;

  JSON_RECORD(AcceptAllianceRequestOut, JF(AddedMember, "m"));
};

class AcceptAllianceRequestCmd final
    : public AllianceLogicCmd<AllianceUserIn, AcceptAllianceRequestOut> {
 public:
  explicit AcceptAllianceRequestCmd(int64_t userId);

 protected:
  AllianceUserIn Start(const IGameplayModelReadonly& /*model*/) override { return {_userId}; }
  // The request removed, then the added member appended (an answer without one: a warning).
  void OnOkPartial(IGameplayModel& model, const AllianceUserIn& input,
                   const AcceptAllianceRequestOut& output) override;

 private:
  int64_t _userId;
};

class DeclineAllianceRequestCmd final : public AllianceLogicInputCmd<AllianceUserIn> {
 public:
  explicit DeclineAllianceRequestCmd(int64_t userId);

 protected:
  AllianceUserIn Start(const IGameplayModelReadonly& /*model*/) override { return {_userId}; }
  void OnOkPartial(IGameplayModel& model, const AllianceUserIn& input) override;

 private:
  int64_t _userId;
};

class KickFromAllianceCmd final : public AllianceLogicInputCmd<AllianceUserIn> {
 public:
  explicit KickFromAllianceCmd(int64_t userId);

 protected:
  AllianceUserIn Start(const IGameplayModelReadonly& /*model*/) override { return {_userId}; }
  void OnOkPartial(IGameplayModel& model, const AllianceUserIn& input) override;

 private:
  int64_t _userId;
};

// The new limit and extension count come with the alliance's next full refresh; until then no
// further extension can be bought.
class ExtendAllianceCmd final : public AllianceLogicCmd<> {
 public:
  ExtendAllianceCmd();

 protected:
  void OnOkPartial(IGameplayModel& model) override;
};

}  // namespace game
