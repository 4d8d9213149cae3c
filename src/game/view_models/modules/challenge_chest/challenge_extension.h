#pragma once

// What the challenge cells show of a challenge: its localized title, its progress as a (done,
// required) pair with the done part capped at the required part, the icon kind of a daily goal and
// the time left on a stay-online goal. Stateless; called under the caller's read guard.
//
// The names of item, object and scene types are the Name texts of their static rows; a type the
// static data lacks stands as the empty name (after the lookup's warning), so a cell still shows
// the rest of its title.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace core {
class ILocalization;
}

namespace game {

class IStaticDataService;
struct BuildChallengeGoal;
struct Challenge;
struct CraftChallengeGoal;
struct DailyChallenge;
struct KillChallengeGoal;
struct VisitChallengeGoal;

enum class DailyIconTypeId : int32_t {
  Undefined = 0,
  Collect = 1,
  Kill = 2,
  Loot = 3,
  Complete = 4,
  LearnBlueprint = 5,
  GainXp = 6,
  BeOnline = 7,
  OpenSessionChest = 8,
  Visit = 9,
};

struct ChallengeExtension final {
  ChallengeExtension() = delete;

  // (done, required).
  using ProgressPair = std::pair<double, double>;

  static constexpr std::string_view CollectTaskKey =
      "l10n:main-form/challenge-chests/task-item/collect-info#label";
  static constexpr std::string_view KillTaskKey =
      "l10n:main-form/challenge-chests/task-item/info#label";
  static constexpr std::string_view SimpleTaskTextKey =
      "l10n:main-form/challenge-chests/task-item/info#label";
  static constexpr std::string_view LootTaskKey =
      "l10n:main-form/challenge-chests/task-item/loot-info#label";
  static constexpr std::string_view CompleteKey =
      "l10n:main-form/challenge-chests/task-item/complete#label";
  static constexpr std::string_view LearnBlueprintKey =
      "l10n:main-form/challenge-chests/task-item/learn-blueprint#label";
  static constexpr std::string_view GainXpKey =
      "l10n:main-form/challenge-chests/task-item/gain-xp#label";
  static constexpr std::string_view BeOnlineKey =
      "l10n:main-form/challenge-chests/task-item/be-online#label";
  static constexpr std::string_view OpenSessionChestKey =
      "l10n:main-form/challenge-chests/task-item/open-session#label";
  static constexpr std::string_view VisitKey =
      "l10n:main-form/challenge-chests/task-item/visit#label";
  static constexpr std::string_view ShootingTaskTextKey =
      "l10n:main-form/challenge-chests/task-item/info-kill-shooting#label";
  static constexpr std::string_view WeaponTaskTextKey =
      "l10n:main-form/challenge-chests/task-item/info-kill-with-weapon#label";
  static constexpr std::string_view SceneTaskTextKey =
      "l10n:main-form/challenge-chests/task-item/info-kill-on-scene#label";
  static constexpr std::string_view CraftKey =
      "l10n:main-form/challenge-chests/task-item/craft#label";
  static constexpr std::string_view BuildKey =
      "l10n:main-form/challenge-chests/task-item/build#label";
  static constexpr std::string_view UpgradeKey =
      "l10n:main-form/challenge-chests/task-item/upgrade#label";

  // The title of the challenge's goal kind; empty for a challenge of no known kind.
  static std::string LocalizedName(const Challenge& challenge, const IStaticDataService& statics,
                                   core::ILocalization& localization);
  static std::string LocalizedName(const DailyChallenge& daily, const IStaticDataService& statics,
                                   core::ILocalization& localization);
  static std::string LocalizedName(const KillChallengeGoal& goal, const IStaticDataService& statics,
                                   core::ILocalization& localization);
  static std::string LocalizedName(const BuildChallengeGoal& goal,
                                   const IStaticDataService& statics,
                                   core::ILocalization& localization);
  static std::string LocalizedName(const CraftChallengeGoal& goal,
                                   const IStaticDataService& statics,
                                   core::ILocalization& localization);
  static std::string LocalizedName(const VisitChallengeGoal& goal,
                                   const IStaticDataService& statics,
                                   core::ILocalization& localization);

  // By goal kind; a challenge of no known kind logs its JSON and reads (0, 0). A visit goal
  // without a location has no pair, and so has a challenge or daily challenge holding one.
  static std::optional<ProgressPair> Progress(const Challenge& challenge);
  static std::optional<ProgressPair> Progress(const DailyChallenge& daily);
  static ProgressPair Progress(const KillChallengeGoal& goal);
  static ProgressPair Progress(const BuildChallengeGoal& goal);
  static ProgressPair Progress(const CraftChallengeGoal& goal);
  static std::optional<ProgressPair> Progress(const VisitChallengeGoal& goal);

  static DailyIconTypeId IconTypeId(const DailyChallenge& daily);
  // The stay-online goal's required minus completed seconds; 0 for a daily challenge of another
  // kind.
  static double LeftTime(const DailyChallenge& daily);

  // (min(completed, required), required).
  static ProgressPair DefaultOrMax(double completed, double required);

  // "id = [{0}]. {1}" with the challenge's id and the text.
  static std::string DebugLocalizedTitle(const Challenge& challenge, std::string_view text);
};

}  // namespace game
