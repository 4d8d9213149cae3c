#pragma once

// The assembled client signed in to the loopback servers: an AppAssembly whose login servers are
// a LoopbackAuthServer and whose one game segment is a LoopbackGameServer over the same world,
// with the player's user commands routed to the local server's handlers. The process clock is
// held by a ScopedClockOverride, so the client and the stand-in read one time, and it moves only
// by Advance(). Frames and the executor are run by the test; only the loopback I/O gets a
// bounded wait.
//
//   SignedInAssembly run;
//   ASSERT_TRUE(run.SignIn());
//   EXPECT_EQ(run.Run(std::make_shared<NameChestCmd>(3, "Logs")).code, 0);
//   EXPECT_EQ(run.ClientScenes(), run.StandInScenes(run.ClientTime()));
//
// Its making, sign-in and readings are compiled once, in signed_in_assembly.cc.

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/clock.h"
#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "support/app_assembly.h"
#include "support/log_capture.h"
#include "support/loopback_auth_server.h"
#include "support/loopback_game_server.h"
#include "support/sign_in_driver.h"

namespace game {
class SpUserWrapper;
}

namespace game::test {

class SignedInAssembly {
 public:
  // The clock's start: milliseconds since the Unix epoch, on the stand-in's 100 ms grid.
  static constexpr int64_t kStartMs = 1'800'000'000'000;

  SignedInAssembly();
  ~SignedInAssembly();
  SignedInAssembly(const SignedInAssembly&) = delete;
  SignedInAssembly& operator=(const SignedInAssembly&) = delete;

  // Starts the application (the first time) and takes the login road until the composite model
  // holds the signed-in player, brought forward to the sign-in's server time; false when it
  // failed or the bound passed. A second call signs in again over the same world: the device
  // is known by then, so no new account is made.
  bool SignIn();
  std::exception_ptr SignInError() const { return _signInError; }
  int64_t AccountId();

  // What one command gave: its callbacks and the code of its failure (0 for none, -1 for a
  // failure that is no LogicException).
  struct Outcome {
    int ok = 0;
    int error = 0;
    int finished = 0;
    int32_t code = 0;
    std::string message;
  };
  // Executes `cmd` on the main thread and runs frames until it finished (bounded: the
  // command's request is real loopback I/O).
  template <class TCmd>
  Outcome Run(const std::shared_ptr<TCmd>& cmd) {
    auto outcome = std::make_shared<Outcome>();
    cmd->IfOk([outcome] { ++outcome->ok; })
        .IfError([outcome, raw = cmd.get()] {
          ++outcome->error;
          Describe(raw->Exception(), *outcome);
        })
        .IfFinished([outcome] { ++outcome->finished; });
    cmd->Execute();
    RunFramesUntil([&] { return outcome->finished > 0; });
    return *outcome;
  }
  // Frames until `done` holds, at most `bound` of wall time; false when it did not.
  bool RunFramesUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds bound = std::chrono::seconds(20));

  // Moves the clock of the client and the stand-in together.
  void Advance(std::chrono::milliseconds span);
  int64_t NowMs() const;

  // The player's model, read on the test thread (the main thread) under the model's read
  // guard; false when it is busy or holds no player.
  bool ReadPlayer(const std::function<void(const SpUserWrapper&)>& read) const;
  // The client's normalization time and its scene section as the wire writes it.
  int64_t ClientTime() const;
  std::string ClientScenes() const;
  // The stand-in's kept scene section, brought forward to `ms` on a copy: what the client's
  // should equal at that time.
  std::string StandInScenes(int64_t ms);
  // Changes the stand-in's kept player in place (an object another device added).
  void ChangeStandInPlayer(const std::function<void(std::string& playerJson)>& change);

  test_support::LogCapture logs;
  base::ScopedClockOverride clock{base::Ticks{0}, kStartTicks};
  test_support::LoopbackAuthServer auth;
  test_support::LoopbackGameServer game{auth.World()};
  std::unique_ptr<AppAssembly> assembly;

 private:
  static void Describe(const std::exception_ptr& e, Outcome& outcome);

  static constexpr int64_t kStartTicks =
      base::DateTime::UnixEpochTicks + kStartMs * base::TicksPerMillisecond;

  int64_t _utcTicks = kStartTicks;  // the wall clock, moved only by Advance
  std::shared_ptr<test_support::SignInDriver> _driver;
  std::exception_ptr _signInError;
};

}  // namespace game::test
