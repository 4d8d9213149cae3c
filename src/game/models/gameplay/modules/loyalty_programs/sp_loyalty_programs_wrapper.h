#pragma once

// The player's loyalty programs: the read-only queries and switches, and the edits that run
// without an undo state (online time, the merge's event).

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/ids/loyalty_programs/loyalty_program_type_id.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class IGameplayModelReadonly;
struct LoyaltyProgram;
struct LoyaltyProgramGivenReward;
struct UserLoyaltyProgramData;

class SpLoyaltyProgramsWrapperReadonly : public UserGameplayWrapper {
 public:
  // Queued after a merge and after a claimed or taken step. Handlers subscribe through the
  // read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"LoyaltyProgram.OnChanged"};

  // The record's loyalty part, read at every use; null when absent.
  UserLoyaltyProgramData* Data() const;
  // The player's program of the type; null when there is none.
  std::shared_ptr<LoyaltyProgram> One(LoyaltyProgramTypeId typeId) const;
  // As One, or LogicException (code 0) "Program of type '{0}' was not found.".
  std::shared_ptr<LoyaltyProgram> Required(LoyaltyProgramTypeId typeId) const;
  // The server's switch of the program, read now; false without the settings record and for any
  // other id.
  bool Enabled(LoyaltyProgramTypeId typeId) const;

 protected:
  SpLoyaltyProgramsWrapperReadonly(IGameplayModel& model, int64_t userId,
                                   std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}
};

class SpLoyaltyProgramsWrapper : public SpLoyaltyProgramsWrapperReadonly {
 public:
  SpLoyaltyProgramsWrapper(IGameplayModel& model, int64_t userId,
                           std::shared_ptr<UserGameData> gameData)
      : SpLoyaltyProgramsWrapperReadonly(model, userId, std::move(gameData)) {}

  // Called once the player's model is reachable through the composite model: on the first sign-in
  // of the day, plans the morning and evening reminders of the next reward of the weekly program,
  // or of the paid one when there is no weekly one. Without the local notification, time or
  // static data service nothing is planned (a debug line names the missing one).
  void OnCreated();
  // The present chests' rolls as one prize (the free chest's joined with the paid chest's),
  // claimed through the bank storage with a report; neither chest claims an empty prize. Queues
  // the bank storage's change.
  void GiveReward(const LoyaltyProgramGivenReward& given);
  // Withdraws the morning and evening reminders of the program's current step.
  void CancelRewardReminders(const LoyaltyProgram& program);
  // Adds the seconds to every program that has a stay-online counter; raises no event. Virtual:
  // tests replace it through the player's model's overrides.
  virtual void TrackOnline(double seconds);
};

}  // namespace game
