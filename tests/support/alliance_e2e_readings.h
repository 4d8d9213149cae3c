#pragma once

// The alliance part of a signed-in assembly read on both sides: the player's membership part and
// the loaded alliance as the client holds them, beside the stand-in's kept alliance, and the
// world's second account acting on the stand-in as another device of another player would.
//
//   AllianceE2eReadings alliance(run);
//   EXPECT_EQ(alliance.LoadedDifference(), "");
//
// Its bodies are compiled once, in alliance_e2e_readings.cc.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace game {
enum class AllianceMemberRankId : int32_t;
class ISpAllianceWrapperReadonly;
struct UserAllianceMission;
}  // namespace game

namespace game::test {

class SignedInAssembly;

class AllianceE2eReadings {
 public:
  explicit AllianceE2eReadings(SignedInAssembly& run) : _run(run) {}

  // The alliance and rank of the player's membership part; none outside an alliance.
  std::optional<int64_t> MembershipId();
  std::optional<AllianceMemberRankId> Rank();
  // The id of the alliance the composite model holds loaded; none when it holds none.
  std::optional<int64_t> LoadedId();
  // Reads the loaded alliance under the model's read guard; false when none is loaded.
  bool ReadLoaded(const std::function<void(const ISpAllianceWrapperReadonly&)>& read);
  // The loaded alliance's name and data as the wire writes them; empty when none is loaded.
  std::string LoadedJson();
  // Where the loaded alliance differs from the stand-in's kept record of the same id (its name
  // and data); empty when they agree. The paths in `skipped` (as the difference names them:
  // "alliance.d.r" the revision) are not compared.
  std::string LoadedDifference(const std::set<std::string>& skipped = {});
  // Whether the stand-in still keeps alliance `id`.
  bool StandInKeeps(int64_t id);

  // Makes the player's own alliance "Oak Guard" ("OAK", open to new members from level 1) and
  // brings the membership over with a whole update: empty when it did, else what failed.
  std::string CreateOwn();

  // The first of the player's mission records (the running slot's mission of a new alliance);
  // null when it holds none.
  std::shared_ptr<const UserAllianceMission> OwnMission();
  // The stand-in's side of another device's play: the player's points in mission `missionId` of
  // the player's own alliance set to `points`, and the mission ending `inMs` from now.
  void FinishOwnMissionSoon(int32_t missionId, int32_t points, int64_t inMs);

  // The world's second account: made at the first call, before the player's sign-in so that the
  // player's account stays the world's last one. Its id.
  int64_t SecondAccount();
  // One alliance method of the game server, or one of the alliance's user commands with its input,
  // answered for the second account at the stand-in's time, as its own requests would be: the
  // answer's JSON (a user command's output), or the refusal's "fault <code>".
  std::string AsSecondAccount(std::string_view method, const std::string& request);

 private:
  SignedInAssembly& _run;
};

}  // namespace game::test
