#pragma once

// The assembled client signed in to the loopback servers: an AppAssembly whose login servers are
// a LoopbackAuthServer and whose one game segment is a LoopbackGameServer over the same world,
// with the player's user commands routed to the local server's handlers. The process clock is
// held by a ScopedClockOverride, so the client and the stand-in read one time, on the stand-in's
// 100 ms grid; it moves only by Advance() (and one grid step at each sign-in, for the user
// thread's tick), never while a frame waits for I/O, so the times both sides read do not hang on
// the loopback's speed. Frames and the executor are run by the test; only the loopback I/O gets
// a bounded wait.
//
//   SignedInAssembly run;
//   ASSERT_TRUE(run.SignIn());
//   EXPECT_EQ(run.Run(std::make_shared<NameChestCmd>(3, "Logs")).code, 0);
//   EXPECT_EQ(run.SceneDifference(), "");
//
// With Options it also serves the help desk on the auth server's loopback (the client's HTTP
// help-desk SDK at its address), takes the local social-login layers over its data folder, and
// a push manager of the test's whose device token receives the agent's replies as pushes.
//
// Its making, sign-in and frames are compiled once, in signed_in_assembly.cc; the readings that
// write and compare the two sides' records in signed_in_assembly_readings.cc.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "base/clock.h"
#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "support/log_capture.h"
#include "support/loopback_auth_server.h"
#include "support/loopback_game_server.h"
#include "support/sign_in_driver.h"
#include "support/temp_folder.h"

namespace local_server {
struct PlayerState;
}

namespace platform::http {
class HttpClient;
}

namespace test_support {
class LoopbackHelpDeskServer;
class ScriptedPushNotificationManager;
}  // namespace test_support

namespace game {
class AlertPopupNavigation;
struct ExplicitLoginData;
struct SceneObject;
struct SceneObjectPlace;
class SpUserWrapper;
}  // namespace game

namespace game::test {

class AppAssembly;

class SignedInAssembly {
 public:
  // The clock's start: milliseconds since the Unix epoch, on the stand-in's 100 ms grid.
  static constexpr int64_t kStartMs = 1'800'000'000'000;

  struct Options {
    // The help desk on loopback, and the client's HTTP SDK at its address.
    bool helpDesk = false;
    // The local social-login layers (Facebook, the games service, Sign in with Apple).
    bool localSocialLogins = false;
    // The platform's push manager; with the help desk, the agent's replies to `pushToken`
    // reach it as pushes.
    std::shared_ptr<test_support::ScriptedPushNotificationManager> push;
    std::string pushToken = "local-push-token";
  };

  SignedInAssembly();
  explicit SignedInAssembly(const Options& options);
  ~SignedInAssembly();
  SignedInAssembly(const SignedInAssembly&) = delete;
  SignedInAssembly& operator=(const SignedInAssembly&) = delete;

  // Starts the application (the first time) and takes the login road until the composite model
  // holds the signed-in player, brought forward to the sign-in's server time; false when it
  // failed or the bound passed. A second call signs in again over the same world: the device
  // is known by then, so no new account is made. With `explicitLogin` the authentication
  // carries it, as the loading road's does after a restart that asked for it.
  bool SignIn(std::shared_ptr<const ExplicitLoginData> explicitLogin = nullptr);
  // Restarts the application and signs in again, as a returning device, after `away` has passed
  // on the clock while the client was stopped.
  bool SignInAgain(std::chrono::milliseconds away = std::chrono::milliseconds(0));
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
  // A place in a scene: cell (x, y) at `angle` degrees.
  static std::shared_ptr<SceneObjectPlace> PlaceAt(double x, double y, double angle = 0);

  // The open alert that `which` picks, after frames until one is open; null when none opened
  // within the bound.
  std::shared_ptr<AlertPopupNavigation> OpenAlert(
      const std::function<bool(const AlertPopupNavigation&)>& which);

  // Frames until `done` holds, at most `bound` of wall time; false when it did not.
  bool RunFramesUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds bound = std::chrono::seconds(20));

  // Moves the clock of the client and the stand-in together, then runs frames until the client's
  // timers have run what the move made due (its user thread's tick among them), the long poll
  // that tick sent has its reply merged, and the player is brought forward to the new time.
  void Advance(std::chrono::milliseconds span);
  int64_t NowMs() const;

  // The player's model, read on the test thread (the main thread) under the model's read
  // guard; while the user thread holds the model, frames run until it lets go. False when the
  // model holds no player, or stayed busy for the whole bound.
  bool ReadPlayer(const std::function<void(const SpUserWrapper&)>& read);
  // The client's normalization time (0 while the model is busy or holds no player) and its scene
  // section as the wire writes it.
  int64_t ClientTime() const;
  std::string ClientScenes();
  // The stand-in's kept scene section, brought forward to `ms` on a copy: what the client's
  // should equal at that time.
  std::string StandInScenes(int64_t ms);
  // Where the client's scene section differs from the stand-in's at the client's time: the first
  // path (objects by their keys, in key order) with both values; empty when they agree. The
  // order of a map's entries is not compared: each side keeps its own.
  std::string SceneDifference();
  // The same for one section of the player's data by its wire key ("ac" the hero, "tr" the
  // transports, "in" the inventory, "md" the map, ...). Numbers with a fraction or an exponent
  // agree within 1e-6: the two sides may sum in another order. The paths in `skipped` (as the
  // difference names them) are not compared.
  std::string SectionDifference(const std::string& key, const std::set<std::string>& skipped = {});
  // The hash of the client's player model.
  int32_t ClientHash();
  // The client's player data as the wire writes it.
  std::string ClientData();
  // One object of the client's sector, as the wire writes it; empty when it has none.
  std::string ClientSectorObject(int32_t id);
  // The record the client holds for an object of its sector; null when it has none.
  const SceneObject* HeldSectorObject(int32_t id);
  // Where two JSON texts differ, as SectionDifference names it (`a` as the client's, `b` as the
  // stand-in's), below the path `root`; empty when they agree.
  static std::string JsonDifference(const std::string& a, const std::string& b,
                                    const std::string& root,
                                    const std::set<std::string>& skipped = {});
  // Asks for the player's whole state with the next poll, moves the clock one step of the user
  // thread's tick for it, and runs frames until it is merged; false when it was not within the
  // bound.
  bool FullRefresh();
  // A copy of the stand-in's kept player as it stands (not brought forward); none before the
  // first sign-in.
  std::optional<local_server::PlayerState> StandInPlayer();
  // Changes the stand-in's kept player in place (what another device did meanwhile).
  void ChangeStandInPlayer(const std::function<void(local_server::PlayerState&)>& change);

  test_support::LogCapture logs;
  base::ScopedClockOverride clock{base::Ticks{0}, kStartTicks};
  test_support::LoopbackAuthServer auth;
  test_support::LoopbackGameServer game{auth.World()};
  // The application's data folder, the same across its restarts.
  test_support::TempFolder dataFolder;
  // With Options::helpDesk only.
  std::unique_ptr<test_support::LoopbackHelpDeskServer> helpDesk;
  // The answers the client's help-desk SDK has sent to its receiver object, across restarts.
  int32_t HelpDeskAnswers() const { return _helpDeskAnswers->load(); }
  std::unique_ptr<AppAssembly> assembly;

 private:
  enum class PlayerRead { kRead, kBusy, kNoPlayer };
  struct PollWatch;
  // Whether the process's timers have settled and no long poll of the client is open.
  bool Quiet() const;
  // Once the client is quiet, moves the clock by `span`; then runs frames until it is quiet again
  // and `done` holds. False when the bound passed first. A run or a reply still going when the
  // clock moves would finish past the new time for a state read before it, and nothing would
  // bring it forward while the clock is held.
  bool AdvanceUntil(std::chrono::milliseconds span, const std::function<bool()>& done);
  // One try of the model's read guard, never waiting.
  PlayerRead TryReadPlayer(const std::function<void(const SpUserWrapper&)>& read) const;
  static void Describe(const std::exception_ptr& e, Outcome& outcome);

  static constexpr int64_t kStartTicks =
      base::DateTime::UnixEpochTicks + kStartMs * base::TicksPerMillisecond;

  std::unique_ptr<platform::http::HttpClient> _helpDeskHttp;  // outlives the assembly's SDK
  // Shared with the SDK's delivery, which may run after this object is gone.
  std::shared_ptr<std::atomic<int32_t>> _helpDeskAnswers =
      std::make_shared<std::atomic<int32_t>>(0);
  std::shared_ptr<test_support::SignInDriver> _driver;
  std::exception_ptr _signInError;
  std::unique_ptr<PollWatch> _polls;  // from each sign-in until the application stops
};

}  // namespace game::test
