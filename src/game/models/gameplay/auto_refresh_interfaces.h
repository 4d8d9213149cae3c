#pragma once

// The long-poll service of the gameplay model: one open long poll per game-server segment the
// model needs. Modules fill a request as it starts (OnStarting) and take its reply (OnSucceed) or
// failure (OnError). The user thread gives it a turn on every tick (TryStart), and the user
// command queue holds it off while a command runs (Allowed).

// The requests and replies are in auto_refresh.h.

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "base/event_handlers.h"

namespace game {

class IGameplayModel;
struct AutoRefreshInput;
struct AutoRefreshOutput;

class IAutoRefresh {
 public:
  virtual ~IAutoRefresh() = default;

  // False while a user command runs: no long poll starts and no long-poll reply is merged. True
  // after construction. Any thread.
  virtual bool Allowed() const = 0;
  virtual void SetAllowed(bool value) = 0;
  // Asks for the player's whole state with the next poll built. False after construction; set
  // when the held state can no longer be trusted, cleared when a full update is merged. Any
  // thread.
  virtual bool ForceRefreshRequired() const = 0;
  virtual void SetForceRefreshRequired(bool value) = 0;

  // Counted: the segment is polled from the first Enable to the matching last Disable.
  virtual void Enable(int32_t segmentId) = 0;
  virtual void Disable(int32_t segmentId) = 0;
  // The enabled segments, in the order they were first enabled.
  virtual std::shared_ptr<const std::vector<int32_t>> SegmentIds() const = 0;
  // The user thread's turn, under the tick's edit guard.
  virtual void TryStart() = 0;

  // Raised while a long-poll request is being built, with the model, the request and the segment
  // it goes to; then with its reply, or with its failure. Each under the model's edit guard.
  base::MulticastEvent<IGameplayModel&, AutoRefreshInput&, int32_t> OnStarting;
  base::MulticastEvent<IGameplayModel&, AutoRefreshInput&, AutoRefreshOutput&> OnSucceed;
  base::MulticastEvent<IGameplayModel&, AutoRefreshInput&, const std::exception_ptr&> OnError;
};

// Runs a step that applies the server's reply to a command. The reply was merged already, so when
// the step fails the model holds neither the server's result nor the command's start: the next
// poll must bring the whole state (ForceRefreshRequired), then the failure goes on to the undo.
template <class TEdit>
void ApplyServerReply(IAutoRefresh* autoRefresh, TEdit&& edit) {
  try {
    std::forward<TEdit>(edit)();
  } catch (...) {
    if (autoRefresh) autoRefresh->SetForceRefreshRequired(true);
    throw;
  }
}

}  // namespace game
