#include "apps/headless_client/raid_scenario.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/model_scenario.h"
#include "apps/headless_client/scripted_steps.h"
#include "apps/headless_client/scripted_windows.h"
#include "apps/headless_client/social_scenario_steps.h"
#include "base/date_time.h"
#include "core/app/app.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/raids/commands/pvp_switch_cmds.h"
#include "game/models/gameplay/modules/raids/commands/raid_user_cmd.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/raids/raid_report_popup_navigation.h"

namespace apps {
namespace {

using RaidRule = std::optional<std::string>;
using game::SpUserWrapper;

constexpr const char* kRaidReportPopup = "RaidReportPopup";
constexpr const char* kRaidBankForm = "BankForm";
// The map HUD's raid targets button and its panel, members of the HUD.
constexpr const char* kRaidTargetsButton = "MapHudViewModel.RaidTargetsButton";
constexpr const char* kRaidTargets = "MapHudViewModel.RaidTargetsButton.Targets";
// How long a read waits for a screen's refresh to show what a gesture or the model changed.
constexpr int32_t kRaidRefreshFrames = 600;

// The first raid target without a cooldown at the model's time whose cached note lets it be
// raided (PvP on, a thief's table, no protection); none when there is no such target.
std::optional<int64_t> RaidFreeTarget(const SpUserWrapper& user) {
  const game::SpRaidsWrapperReadonly* raids = user.Raids();
  if (!raids) return std::nullopt;
  const base::DateTime now = user.Normalization()->Time();
  const auto& model = dynamic_cast<const game::IGameplayModelReadonly&>(user.Model());
  const game::IUserNoteWrapperReadonly& notes = model.UserNotes();
  for (int64_t target : raids->Targets()) {
    const std::optional<base::DateTime> at = raids->CanAttackAt(target);
    if (at && *at > now) continue;
    const auto note = notes.Get(target);
    if (!note || !note->IsPvpEnabled || !note->HasThiefsTable) continue;
    if (note->CanBeAttackedAt && *note->CanBeAttackedAt > now) continue;
    return target;
  }
  return std::nullopt;
}

// Whether a popup of that name is open or asked for.
bool RaidPopupAsked(const std::string& name) {
  auto popups = core::App::Get<core::IPopupService>();
  if (!popups) return false;
  for (const auto& request : popups->Chain()) {
    if (request && request->Name() == name) return true;
  }
  return false;
}

// The raid report popup read once its attacker shows: the attacker's name and the rows of what
// was stolen and destroyed.
ScriptedPlayer::Step RaidReadReportStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = "read the raid report";
  step.detail = detail;
  step.skip = [](const SpUserWrapper& user) -> RaidRule {
    if (!user.Raids() || !user.Raids()->Report()) return "no unread raid report";
    return std::nullopt;
  };
  // The returning player's start shows the report first; a start that showed the hero selection
  // instead leaves it to its navigation.
  step.start = [] {
    if (!RaidPopupAsked(kRaidReportPopup)) {
      std::make_shared<game::RaidReportPopupNavigation>()->Open();
    }
    return FinishedPending(true);
  };
  step.check = WithinFrames(
      kRaidRefreshFrames, "the raid report's attacker", [detail](const SpUserWrapper&) -> RaidRule {
        const ShownMember name = ReadMember(kRaidReportPopup, "Name");
        const ShownMember noStolen = ReadMember(kRaidReportPopup, "IsNoStolen");
        const ShownMember noDestroyed = ReadMember(kRaidReportPopup, "IsNoDestroyed");
        if (auto unshown = UnshownMember({&name, &noStolen, &noDestroyed})) return *unshown;
        if (*name.value == "\"\"") return std::nullopt;
        const int32_t stolen = ShownRows(kRaidReportPopup, "Stolen");
        const int32_t destroyed = ShownRows(kRaidReportPopup, "Destroyed");
        if (stolen < 0 || destroyed < 0) return std::nullopt;
        *detail = "read the raid report: by " + *name.value + ", " + std::to_string(stolen) +
                  " stolen, " + std::to_string(destroyed) + " destroyed";
        return "";
      });
  return step;
}

// The report's restore road: the bank opens at the hospital and the report closes (read).
ScriptedPlayer::Step RaidRestoreStep() {
  ScriptedPlayer::Step step = GestureStep(
      "take the restore road", [] { return PressMember(kRaidReportPopup, "OnRestoreClick"); },
      WithinFrames(
          kRaidRefreshFrames, "the bank's hospital", [](const SpUserWrapper& user) -> RaidRule {
            if (WindowViewModel(kRaidReportPopup)) return std::nullopt;
            const ShownMember tab = ReadMember(kRaidBankForm, "TabIndex");
            if (!tab.value) return std::nullopt;
            if (*tab.value != std::to_string(static_cast<int32_t>(game::BankTab::Hospital))) {
              return std::nullopt;
            }
            return user.Raids()->Report() ? std::nullopt : RaidRule("");
          }));
  step.skip = [](const SpUserWrapper&) -> RaidRule {
    if (!WindowViewModel(kRaidReportPopup)) return "no raid report is shown";
    return std::nullopt;
  };
  return step;
}

// The raid targets panel opened from the map HUD's button: its label, countdown and rows read.
ScriptedPlayer::Step RaidTargetsStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "open the raid targets panel",
      []() -> Gesture {
        const ShownMember active =
            ReadMember(kHudWindow, std::string(kRaidTargetsButton) + ".Active");
        if (!active.value) return {active.problem, true};
        if (*active.value != "true") return {"the raid targets button is not shown yet", true};
        return PressMember(kHudWindow, std::string(kRaidTargetsButton) + ".OnClick");
      },
      WithinFrames(kRaidRefreshFrames, "the raid targets panel",
                   [detail](const SpUserWrapper&) -> RaidRule {
                     const std::string panel = kRaidTargets;
                     const ShownMember label = ReadMember(kHudWindow, panel + ".AttackLabel");
                     const ShownMember timer = ReadMember(kHudWindow, panel + ".LeftTimer.Time");
                     const ShownMember none = ReadMember(kHudWindow, panel + ".NoTargets");
                     if (auto unshown = UnshownMember({&label, &timer, &none})) return *unshown;
                     const int32_t rows = ShownRows(kHudWindow, panel + ".Targets");
                     if (rows < 0 || (rows == 0 && *none.value != "true")) return std::nullopt;
                     *detail = "open the raid targets panel: " + *label.value + ", " +
                               std::to_string(rows) + " targets, countdown " + *timer.value;
                     return "";
                   }));
  step.detail = detail;
  return step;
}

ScriptedPlayer::Step RaidCommandStep(
    std::string name, ScriptedPlayer::Rule skip,
    std::function<std::shared_ptr<ScriptedPlayer::Pending>()> start, ScriptedPlayer::Rule check,
    std::shared_ptr<std::string> detail = nullptr) {
  ScriptedPlayer::Step step;
  step.name = std::move(name);
  step.skip = std::move(skip);
  step.start = std::move(start);
  step.check = std::move(check);
  step.detail = std::move(detail);
  return step;
}

void AddRaidRoadSteps(std::vector<ScriptedPlayer::Step>& steps) {
  steps.push_back(RaidCommandStep(
      "switch PvP on",
      [](const SpUserWrapper& user) -> RaidRule {
        if (user.Raids()->Enabled()) return "PvP is on";
        return std::nullopt;
      },
      [] { return StartedCommand(std::make_shared<game::EnablePvpCmd>()); },
      [](const SpUserWrapper& user) -> RaidRule {
        return user.Raids()->Enabled() ? RaidRule("") : std::nullopt;
      }));
  auto raidLabel = std::make_shared<std::string>();
  steps.push_back(RaidCommandStep(
      "raid the first target without a cooldown",
      [](const SpUserWrapper& user) -> RaidRule {
        if (user.Raids()->Targets().empty()) return "the player has no raid targets";
        if (!RaidFreeTarget(user)) return "every target cools down or is protected";
        return std::nullopt;
      },
      [raidLabel]() -> std::shared_ptr<ScriptedPlayer::Pending> {
        std::optional<std::optional<int64_t>> target = ReadPlayer(RaidFreeTarget);
        if (!target || !*target) return nullptr;
        *raidLabel = "raid the first target without a cooldown: " + std::to_string(**target);
        return StartedCommand(std::make_shared<game::RaidUserCmd>(**target));
      },
      [](const SpUserWrapper& user) -> RaidRule {
        return user.Raids()->IsRaiding() ? RaidRule("") : std::nullopt;
      },
      raidLabel));
  steps.push_back(RaidCommandStep(
      "ride to its camp",
      [](const SpUserWrapper& user) -> RaidRule {
        if (!user.Raids()->IsRaiding()) return "no raid runs";
        return std::nullopt;
      },
      [] { return FinishedPending(true); },
      [](const SpUserWrapper& user) -> RaidRule {
        return InCamp(user) ? RaidRule("") : std::nullopt;
      }));
  // The HUD's raid timer while the raid runs.
  auto timerLabel = std::make_shared<std::string>();
  steps.push_back(RaidCommandStep(
      "read the raid timer",
      [](const SpUserWrapper& user) -> RaidRule {
        if (!user.Raids()->IsRaiding()) return "no raid runs";
        return std::nullopt;
      },
      []() -> std::shared_ptr<ScriptedPlayer::Pending> {
        // The timer's view shows it while a raid runs.
        const auto ends = ReadPlayer([](const SpUserWrapper& user) {
          return user.Raids()->RaidWillBeFinishedAt().has_value();
        });
        if (!ends || !*ends) return nullptr;
        for (const char* part : {"RaidTime", "RaidTime.LeftTimer"}) {
          const Gesture shown = ShowPart(kHudWindow, part);
          if (!shown.problem.empty()) return shown.later ? nullptr : FinishedPending(false);
        }
        return FinishedPending(true);
      },
      WithinFrames(kRaidRefreshFrames, "the HUD's raid timer",
                   [timerLabel](const SpUserWrapper&) -> RaidRule {
                     const ShownMember left = ReadMember(kHudWindow, "RaidTime.LeftTimer.Time");
                     if (auto unshown = UnshownMember({&left})) return *unshown;
                     if (*left.value == "\"\"") return std::nullopt;
                     *timerLabel = "read the raid timer: " + *left.value + " left";
                     return "";
                   }),
      timerLabel));
  steps.push_back(TakeCampChestStep());
  ScriptedPlayer::Step leaveCamp = LeaveSceneStep("leave the camp");
  leaveCamp.skip = [](const SpUserWrapper& user) -> RaidRule {
    if (!InCamp(user)) return "the hero is in no camp";
    return std::nullopt;
  };
  leaveCamp.check = [](const SpUserWrapper& user) -> RaidRule {
    return user.Raids()->IsRaiding() ? std::nullopt : RaidRule("");
  };
  steps.push_back(std::move(leaveCamp));
  steps.push_back(RideStep("ride home", true));
  steps.push_back(EnterSceneStep("enter the sector"));
  AddHomeChestSteps(steps);
}

// Holds once the model's scene data keeps no record of the raided camp. The raid's end drops the
// camp's scene at once but leaves its record until the server's next state replaces the scene
// data; the whole state asked for before that would find the record gone.
RaidRule CampRecordGone(const SpUserWrapper& user) {
  const auto& data = user.Data();
  if (!data || !data->SceneData) return std::nullopt;
  if (user.Raids()->IsRaiding()) return "a raid still runs";
  return data->SceneData->PvpScene ? std::nullopt : RaidRule("");
}

}  // namespace

ScriptedPlayer MakeRaidScenario(ConsoleOutput& output) {
  std::vector<ScriptedPlayer::Step> steps;
  // 1. The raid report and its restore road.
  steps.push_back(RaidReadReportStep());
  steps.push_back(RaidRestoreStep());
  ScriptedPlayer::Step closeBank =
      PressStep("close the bank", kRaidBankForm, "Close", WindowClosed(kRaidBankForm));
  closeBank.skip = [](const SpUserWrapper&) -> RaidRule {
    if (!WindowViewModel(kRaidBankForm)) return "the bank is closed";
    return std::nullopt;
  };
  steps.push_back(std::move(closeBank));
  // 2. The start's other popups and requests.
  steps.push_back(CloseStartPopupsStep());
  steps.push_back(TakeWholeStateStep());
  // 3. and 4. The map and its raid targets.
  steps.push_back(LeaveSceneStep("leave the sector"));
  steps.push_back(RaidTargetsStep());
  // 5. to 8. The raid, the camp's chest and its opening at home.
  AddRaidRoadSteps(steps);
  steps.push_back(GestureStep(
      "wait until the camp's record is gone", [] { return Gesture{}; }, CampRecordGone));

  WholeStateCheck check;
  check.digest = CurrentModelDigest;
  check.asking = "raid asks for the whole state";
  check.reached = "raid reached";
  check.differs = "the model differs from the server's state in its ";
  return ScriptedPlayer(output, "raid", std::move(steps), WholeStateFinish(std::move(check)));
}

}  // namespace apps
