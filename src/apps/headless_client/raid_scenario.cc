#include "apps/headless_client/raid_scenario.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/model_scenario.h"
#include "apps/headless_client/screen_travel_steps.h"
#include "apps/headless_client/scripted_steps.h"
#include "apps/headless_client/scripted_windows.h"
#include "apps/headless_client/social_scenario_steps.h"
#include "base/date_time.h"
#include "core/app/app.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/raids/navigation/raid_report_popup_navigation.h"
#include "game/view_models/modules/raids/navigation/raid_workbench_form_navigation.h"
#include "game/view_models/modules/scene_objects/values/interaction.h"

namespace apps {
namespace {

using RaidRule = std::optional<std::string>;
using game::SpUserWrapper;

constexpr const char* kRaidReportPopup = "RaidReportPopup";
constexpr const char* kRaidBankForm = "BankForm";
constexpr const char* kRaidSwitchScreen = "SwitchSceneForm";
constexpr const char* kRaidWorkbench = "RaidWorkbenchForm";
// The map HUD's raid targets button and its panel, members of the HUD.
constexpr const char* kRaidTargetsButton = "MapHudViewModel.RaidTargetsButton";
constexpr const char* kRaidTargets = "MapHudViewModel.RaidTargetsButton.Targets";
// How long a read waits for a screen's refresh to show what a gesture or the model changed.
constexpr int32_t kRaidRefreshFrames = 600;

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

// The panel's tabs in their order: the skull categories, then the revenge tab (the last
// attacker).
struct RaidTab {
  const char* member;
  const char* word;
  std::optional<game::RaidTargets::Category> category;
};
constexpr RaidTab kRaidTabs[] = {
    {"TabSkull1", "first skull", game::RaidTargets::Category::Skull1},
    {"TabSkull2", "second skull", game::RaidTargets::Category::Skull2},
    {"TabSkull3", "third skull", game::RaidTargets::Category::Skull3},
    {"TabRevenge", "revenge", std::nullopt},
};
constexpr int32_t kRaidSkullTabs = 3;

// The user ids a tab lists, as the model holds them.
std::vector<int64_t> RaidTabIds(const SpUserWrapper& user, const RaidTab& tab) {
  const game::SpRaidsWrapperReadonly* raids = user.Raids();
  if (!raids) return {};
  if (tab.category) return raids->Targets(*tab.category);
  if (const std::optional<int64_t> attacker = raids->LastAttackerId()) return {*attacker};
  return {};
}

// The cached name of a player, quoted as the dump shows a text; none without a note.
std::optional<std::string> RaidShownName(const SpUserWrapper& user, int64_t id) {
  const auto& model = dynamic_cast<const game::IGameplayModelReadonly&>(user.Model());
  const auto note = model.UserNotes().Get(id);
  if (!note) return std::nullopt;
  return "\"" + note->Name + "\"";
}

// Whether the panel shows the tab selected and one row per listed player, in the list's order,
// each with its player's name; the names joined into `names`.
bool RaidTabShown(const SpUserWrapper& user, const RaidTab& tab, std::string& names) {
  const std::string panel = kRaidTargets;
  const ShownMember selected = ReadMember(kHudWindow, panel + "." + tab.member + ".TabSelected");
  if (!selected.value || *selected.value != "true") return false;
  const std::vector<int64_t> ids = RaidTabIds(user, tab);
  if (ShownRows(kHudWindow, panel + ".Targets") != static_cast<int32_t>(ids.size())) return false;
  names.clear();
  for (size_t row = 0; row < ids.size(); ++row) {
    const std::optional<std::string> name = RaidShownName(user, ids[row]);
    const ShownMember shown =
        ReadMember(kHudWindow, panel + ".Targets[" + std::to_string(row) + "].Name");
    if (!name || !shown.value || *shown.value != *name) return false;
    names += (names.empty() ? "" : ", ") + *name;
  }
  if (ids.empty()) {
    const ShownMember none = ReadMember(kHudWindow, panel + ".NoTargets");
    if (!none.value || *none.value != "true") return false;
  }
  return true;
}

// A tab of the open targets panel chosen and its rows read.
ScriptedPlayer::Step RaidTabStep(const RaidTab& tab) {
  auto detail = std::make_shared<std::string>();
  const std::string word = tab.word;
  ScriptedPlayer::Step step = GestureStep(
      "read the " + word + " tab",
      [&tab] {
        return PressMember(kHudWindow,
                           std::string(kRaidTargets) + "." + tab.member + ".OnTabClick");
      },
      WithinFrames(kRaidRefreshFrames, "the " + word + " tab's rows",
                   [&tab, word, detail](const SpUserWrapper& user) -> RaidRule {
                     std::string names;
                     if (!RaidTabShown(user, tab, names)) return std::nullopt;
                     *detail = "read the " + word + " tab: " + (names.empty() ? "no one" : names);
                     return "";
                   }));
  step.detail = detail;
  return step;
}

constexpr const char* kRaidCard = "PlayerInteractionPopup";
constexpr const char* kRaidPvpPrompt = "PvpEnablePopup";
// The raid block's states, as its State shows them.
constexpr const char* kRaidCanRaid = "0";
constexpr const char* kRaidTimeoutState = "2";

// The walk over the panel's skull tabs for a target to raid: each row's card opened through its
// attack button and its raid block read; a card whose block cannot raid is closed and the next
// row's opened; the card of the first block in CanRaid stays open.
struct RaidSearch {
  enum class Phase { Tab, Rows, Card, Closing };
  Phase phase = Phase::Tab;
  int32_t tab = 0;
  size_t row = 0;
  int64_t target = 0;
  std::string name;
  // The cards read that cool down, with their time ("\"Ash\" cools down \"9m 41s\"").
  std::string cooling;
};

RaidRule RaidSearchTurn(RaidSearch& search, const SpUserWrapper& user, std::string& detail) {
  const std::string panel = kRaidTargets;
  switch (search.phase) {
    case RaidSearch::Phase::Tab: {
      if (search.tab >= kRaidSkullTabs) return "no target of the panel can be raided";
      const Gesture pressed =
          PressMember(kHudWindow, panel + "." + kRaidTabs[search.tab].member + ".OnTabClick");
      if (!pressed.problem.empty()) return pressed.later ? std::nullopt : RaidRule(pressed.problem);
      search.row = 0;
      search.phase = RaidSearch::Phase::Rows;
      return std::nullopt;
    }
    case RaidSearch::Phase::Rows: {
      std::string names;
      if (!RaidTabShown(user, kRaidTabs[search.tab], names)) return std::nullopt;
      const std::vector<int64_t> ids = RaidTabIds(user, kRaidTabs[search.tab]);
      if (search.row >= ids.size()) {
        ++search.tab;
        search.phase = RaidSearch::Phase::Tab;
        return std::nullopt;
      }
      const Gesture pressed = PressMember(
          kHudWindow, panel + ".Targets[" + std::to_string(search.row) + "].AttackClick");
      if (!pressed.problem.empty()) return pressed.later ? std::nullopt : RaidRule(pressed.problem);
      search.target = ids[search.row];
      search.name = RaidShownName(user, search.target).value_or("");
      search.phase = RaidSearch::Phase::Card;
      return std::nullopt;
    }
    case RaidSearch::Phase::Card: {
      if (!WindowViewModel(kRaidCard)) return std::nullopt;
      const ShownMember name = ReadMember(kRaidCard, "Name");
      const ShownMember enabled = ReadMember(kRaidCard, "Raid.Enabled");
      const ShownMember state = ReadMember(kRaidCard, "Raid.State");
      const ShownMember text = ReadMember(kRaidCard, "Raid.StateText");
      const ShownMember time = ReadMember(kRaidCard, "Raid.StateChangeTime");
      if (auto unshown = UnshownMember({&name, &enabled, &state, &text, &time})) return *unshown;
      if (*name.value != search.name || *enabled.value != "true" || *text.value == "\"\"") {
        return std::nullopt;
      }
      if (*state.value == kRaidCanRaid) {
        detail = "choose a target on the panel: " + search.name + " (" +
                 std::to_string(search.target) + ")";
        if (!search.cooling.empty()) detail += ", " + search.cooling;
        return "";
      }
      if (*state.value == kRaidTimeoutState) {
        if (*time.value == "\"\"") return std::nullopt;
        search.cooling +=
            (search.cooling.empty() ? "" : ", ") + search.name + " cools down " + *time.value;
      }
      const Gesture closed = PressMember(kRaidCard, "OnCloseButtonClick");
      if (!closed.problem.empty()) return closed.later ? std::nullopt : RaidRule(closed.problem);
      search.phase = RaidSearch::Phase::Closing;
      return std::nullopt;
    }
    case RaidSearch::Phase::Closing:
      if (WindowViewModel(kRaidCard)) return std::nullopt;
      ++search.row;
      search.phase = RaidSearch::Phase::Rows;
      return std::nullopt;
  }
  return std::nullopt;
}

// The target chosen on the panel: its card open with the raid block in CanRaid.
ScriptedPlayer::Step RaidChooseTargetStep() {
  auto detail = std::make_shared<std::string>();
  auto search = std::make_shared<RaidSearch>();
  ScriptedPlayer::Step step;
  step.name = "choose a target on the panel";
  step.detail = detail;
  step.skip = [](const SpUserWrapper& user) -> RaidRule {
    if (user.Raids()->Targets().empty()) return "the player has no raid targets";
    if (user.Raids()->IsRaiding()) return "a raid runs";
    return std::nullopt;
  };
  step.start = [search] {
    *search = RaidSearch{};
    return FinishedPending(true);
  };
  step.check = WithinFrames(kRaidRefreshFrames * 8, "a target that can be raided",
                            [search, detail](const SpUserWrapper& user) {
                              return RaidSearchTurn(*search, user, *detail);
                            });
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

// The cell beside the home sector's thief's table, where the chest steps leave the hero.
constexpr double kRaidBesideTableX = 8;
constexpr double kRaidBesideTableY = 21;
// Kept off the end of the PvP switch's lock, so that the server's clock has passed it too.
constexpr int64_t kRaidSwitchMarginMs = 2000;

// The home sector's thief's table, while the hero stands in the sector.
std::shared_ptr<const game::SceneObject> RaidHomeTable(const SpUserWrapper& user) {
  const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
  const game::ISpSceneWrapperReadonly* sector = user.Scenes()->Sector();
  if (!scene || !sector || scene->Id() != sector->Id()) return nullptr;
  return scene->Object(game::SceneObjectTypeId::ThiefsTable);
}

// The stacks lying on the table's regular slots (the opened content); -1 without the table.
int32_t RaidTableGoods(const SpUserWrapper& user) {
  const auto table = RaidHomeTable(user);
  const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
  if (!table || !scene->Inventory()) return -1;
  const auto storage = scene->Inventory()->Storage(table.get());
  if (!storage) return -1;
  return static_cast<int32_t>(storage->Storage()->Items.size());
}

std::string RaidBench(const std::string& member) { return "BenchCrafting." + member; }

// The PvP chest the hero carries in its own storages; null without one.
std::shared_ptr<const game::InventoryItem> RaidCarriedChest(const SpUserWrapper& user) {
  const game::IInventoryWrapperReadonly* own = user.Inventory();
  if (!own) return nullptr;
  for (const auto& storage : own->Storages()) {
    for (const auto& [id, item] : storage->Storage()->Items) {
      if (item && item->IsPvpChest()) return item;
    }
  }
  return nullptr;
}

// Whether a PvP chest lies on the home sector's thief's table.
bool RaidChestOnTable(const SpUserWrapper& user) {
  const auto table = RaidHomeTable(user);
  const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
  if (!table || !scene->Inventory()) return false;
  const auto storage = scene->Inventory()->Storage(table.get());
  if (!storage) return false;
  for (const auto& [id, item] : storage->Storage()->Items) {
    if (item && item->IsPvpChest()) return true;
  }
  return false;
}

// Skips a step at the thief's table while its workbench is closed.
RaidRule RaidTableClosed(const SpUserWrapper&) {
  if (!WindowViewModel(kRaidWorkbench)) return "the thief's table is not open";
  return std::nullopt;
}

// At the thief's table, through its workbench: the carried chest put on it by put-all, its
// opening started and boosted on the chest bench, the opened content taken into the pockets, PvP
// switched off once it may be, the workbench closed.
void AddRaidWorkbenchSteps(std::vector<ScriptedPlayer::Step>& steps) {
  ScriptedPlayer::Step walk = WalkStep("walk to the thief's table", [] {
    return game::SceneObjectPlace::Create(kRaidBesideTableX, kRaidBesideTableY);
  });
  walk.skip = [](const SpUserWrapper& user) -> RaidRule {
    if (!RaidCarriedChest(user)) return "the hero carries no PvP chest";
    return std::nullopt;
  };
  steps.push_back(std::move(walk));

  auto tableId = std::make_shared<int32_t>(0);
  ScriptedPlayer::Step open = OpenWindowStep(
      "open the thief's table", kRaidWorkbench,
      [tableId] {
        std::make_shared<game::RaidWorkbenchFormNavigation>(
            *tableId, game::SceneObjectPlace::Create(kRaidBesideTableX, kRaidBesideTableY),
            game::WorkbenchTabs::BenchCraft)
            ->Open();
      },
      [](const SpUserWrapper&) -> RaidRule {
        const ShownMember putAll = ReadMember(kRaidWorkbench, "Inventory.CanPutAll");
        const ShownMember pvp = ReadMember(kRaidWorkbench, RaidBench("IsPvpOn"));
        if (auto unshown = UnshownMember({&putAll, &pvp})) return *unshown;
        return *putAll.value == "true" ? RaidRule("") : std::nullopt;
      });
  open.skip = [tableId](const SpUserWrapper& user) -> RaidRule {
    const auto table = RaidHomeTable(user);
    if (!table) return "the hero stands at no thief's table";
    if (!RaidCarriedChest(user)) return "the hero carries no PvP chest";
    *tableId = table->Id;
    return std::nullopt;
  };
  steps.push_back(std::move(open));

  // The workbench's put-all: the carried chest goes onto the table's opening slot, which the chest
  // bench shows ready to open.
  ScriptedPlayer::Step put =
      PressStep("put the chest on the thief's table", kRaidWorkbench, RaidBench("OnPutAllClick"),
                WithinFrames(kRaidRefreshFrames, "the chest on the table",
                             [](const SpUserWrapper& user) -> RaidRule {
                               if (RaidCarriedChest(user) || !RaidChestOnTable(user))
                                 return std::nullopt;
                               const ShownMember can = ReadMember(
                                   kRaidWorkbench, RaidBench("Bench.CurrentChest.IsCanOpen"));
                               if (auto unshown = UnshownMember({&can})) return *unshown;
                               return *can.value == "true" ? RaidRule("") : std::nullopt;
                             }));
  put.skip = RaidTableClosed;
  steps.push_back(std::move(put));

  // The chest bench's open: the opening runs, its boost priced on the chest's cell.
  ScriptedPlayer::Step start = PressStep(
      "start opening it", kRaidWorkbench, RaidBench("Bench.OnOpenClick"),
      WithinFrames(
          kRaidRefreshFrames, "the chest opening", [](const SpUserWrapper& user) -> RaidRule {
            if (user.Raids()->Orders().All().empty()) return std::nullopt;
            const ShownMember can =
                ReadMember(kRaidWorkbench, RaidBench("Bench.CurrentChest.IsCanOpen"));
            const ShownMember price =
                ReadMember(kRaidWorkbench, RaidBench("Bench.CurrentChest.BoostPrice"));
            if (auto unshown = UnshownMember({&can, &price})) return *unshown;
            return *can.value == "false" && *price.value != "0" ? RaidRule("") : std::nullopt;
          }));
  start.skip = [](const SpUserWrapper& user) -> RaidRule {
    if (RaidRule closed = RaidTableClosed(user)) return closed;
    if (!RaidChestOnTable(user)) return "no chest waits on the thief's table";
    return std::nullopt;
  };
  steps.push_back(std::move(start));

  // The chest bench's boost: the opening ends at once and the content lies on the table, ready to
  // take.
  auto opened = std::make_shared<std::string>();
  ScriptedPlayer::Step boost = PressStep(
      "boost it", kRaidWorkbench, RaidBench("Bench.OnBoostClick"),
      WithinFrames(
          kRaidRefreshFrames, "the chest opened", [opened](const SpUserWrapper& user) -> RaidRule {
            if (!user.Raids()->Orders().All().empty() || RaidChestOnTable(user)) {
              return std::nullopt;
            }
            const int32_t goods = RaidTableGoods(user);
            const ShownMember take = ReadMember(kRaidWorkbench, RaidBench("Bench.CanTakeItem"));
            if (auto unshown = UnshownMember({&take})) return *unshown;
            if (goods <= 0 || *take.value != "true") return std::nullopt;
            *opened = "boost it: " + std::to_string(goods) + " stacks on the table";
            return "";
          }));
  boost.skip = [](const SpUserWrapper& user) -> RaidRule {
    if (RaidRule closed = RaidTableClosed(user)) return closed;
    if (user.Raids()->Orders().All().empty()) return "no chest opens";
    return std::nullopt;
  };
  boost.detail = opened;
  steps.push_back(std::move(boost));

  auto taken = std::make_shared<std::string>();
  auto goods = std::make_shared<int32_t>(0);
  ScriptedPlayer::Step take = PressStep(
      "take the content into the pockets", kRaidWorkbench, RaidBench("Bench.OnTakeClick"),
      WithinFrames(kRaidRefreshFrames, "the table's content taken",
                   [taken, goods](const SpUserWrapper& user) -> RaidRule {
                     if (RaidTableGoods(user) != 0) return std::nullopt;
                     *taken =
                         "take the content into the pockets: " + std::to_string(*goods) + " stacks";
                     return "";
                   }));
  take.skip = [goods](const SpUserWrapper& user) -> RaidRule {
    if (!WindowViewModel(kRaidWorkbench)) return "the thief's table is not open";
    *goods = RaidTableGoods(user);
    return std::nullopt;
  };
  take.detail = taken;
  steps.push_back(std::move(take));

  steps.push_back(RaidCommandStep(
      "wait until PvP may be switched off",
      [](const SpUserWrapper& user) -> RaidRule {
        if (!WindowViewModel(kRaidWorkbench)) return "the thief's table is not open";
        if (!user.Raids()->Enabled()) return "PvP is off";
        return std::nullopt;
      },
      [] { return FinishedPending(true); },
      [](const SpUserWrapper& user) -> RaidRule {
        const std::optional<base::DateTime> lock = user.Raids()->CanBeDisabledAt();
        const base::DateTime now = user.Normalization()->Time();
        if (lock && *lock + base::TimeSpan::FromMilliseconds(kRaidSwitchMarginMs) > now) {
          return std::nullopt;
        }
        const ShownMember pvp = ReadMember(kRaidWorkbench, RaidBench("IsPvpOn"));
        if (auto unshown = UnshownMember({&pvp})) return *unshown;
        return *pvp.value == "true" ? RaidRule("") : std::nullopt;
      }));
  ScriptedPlayer::Step off = PressStep(
      "switch PvP off", kRaidWorkbench, RaidBench("OnPvpOnClick"),
      WithinFrames(kRaidRefreshFrames, "PvP off", [](const SpUserWrapper& user) -> RaidRule {
        if (user.Raids()->Enabled()) return std::nullopt;
        const ShownMember pvp = ReadMember(kRaidWorkbench, RaidBench("IsPvpOn"));
        if (auto unshown = UnshownMember({&pvp})) return *unshown;
        return *pvp.value == "false" ? RaidRule("") : std::nullopt;
      }));
  off.skip = [](const SpUserWrapper& user) -> RaidRule {
    if (!WindowViewModel(kRaidWorkbench)) return "the thief's table is not open";
    if (!user.Raids()->Enabled()) return "PvP is off";
    return std::nullopt;
  };
  steps.push_back(std::move(off));

  ScriptedPlayer::Step close =
      PressStep("close the thief's table", kRaidWorkbench, "Close", WindowClosed(kRaidWorkbench));
  close.skip = [](const SpUserWrapper&) -> RaidRule {
    if (!WindowViewModel(kRaidWorkbench)) return "the thief's table is not open";
    return std::nullopt;
  };
  steps.push_back(std::move(close));
}

// Whether the hero carries a PvP chest in its own storages.
bool RaidCarriesChest(const SpUserWrapper& user) { return RaidCarriedChest(user) != nullptr; }

// The camp's PvP chest used by the hero where it stands, as the hero's tap on the chest sends it
// through the hero's own object on the ground; it holds once the hero carries the chest.
ScriptedPlayer::Step RaidTakeCampChestStep() {
  auto label = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "take its PvP chest",
      []() -> Gesture {
        using Use = std::pair<int32_t, game::Interaction>;
        const std::optional<std::optional<Use>> use =
            ReadPlayer([](const SpUserWrapper& user) -> std::optional<Use> {
              const game::ISpSceneWrapperReadonly* camp = user.Scenes()->Current();
              const auto chest =
                  camp ? camp->Object(game::SceneObjectTypeId::SmallChestPvPLootbox) : nullptr;
              const auto hero = camp ? camp->Player() : nullptr;
              if (!chest || !hero || !hero->Place) return std::nullopt;
              return Use(hero->Id, game::Interaction(chest->Id, chest->TypeId, *hero->Place));
            });
        if (!use) return {"the model is busy", true};
        if (!*use) return {"the hero stands nowhere or the chest is gone", true};
        return PressMember(kGroundWindow, SceneObjectPath("Players", (*use)->first, "OnUse"),
                           (*use)->second);
      },
      WithinFrames(kRaidRefreshFrames, "the chest carried",
                   [label](const SpUserWrapper& user) -> RaidRule {
                     const auto carried = RaidCarriedChest(user);
                     if (!carried) return std::nullopt;
                     const auto& chest = carried->PvpChest;
                     const size_t goods = chest && chest->Items ? chest->Items->size() : 0;
                     *label = "take its PvP chest: " + std::to_string(goods) + " goods of " +
                              std::to_string(chest ? chest->StolenFromUserId : 0);
                     return "";
                   }));
  step.skip = [](const SpUserWrapper& user) -> RaidRule {
    if (!InCamp(user)) return "the hero is in no camp";
    if (!user.Scenes()->Current()->Object(game::SceneObjectTypeId::SmallChestPvPLootbox)) {
      return "the camp holds no PvP chest";
    }
    return std::nullopt;
  };
  step.detail = label;
  return step;
}

// The camp's chest kept by the server before the hero leaves: the collect the model finished
// ahead of the server would be dropped by an exit that ends the raid first.
ScriptedPlayer::Step RaidKeepChestStep() {
  ScriptedPlayer::Step step = GestureStep(
      "see the server hold the chest",
      []() -> Gesture {
        if (!AskWholeState()) return {"no auto refresh yet", true};
        return {};
      },
      [](const SpUserWrapper& user) -> RaidRule {
        if (!WholeStateIn()) return std::nullopt;
        return RaidCarriesChest(user) ? RaidRule("") : RaidRule("the server holds no PvP chest");
      });
  step.skip = [](const SpUserWrapper& user) -> RaidRule {
    if (!InCamp(user)) return "the hero is in no camp";
    if (!RaidCarriesChest(user)) return "the hero carries no PvP chest";
    return std::nullopt;
  };
  return step;
}

void AddRaidRoadSteps(std::vector<ScriptedPlayer::Step>& steps) {
  steps.push_back(RaidChooseTargetStep());
  // The card's raid block asks to raid; with PvP off it opens the PvP prompt first.
  ScriptedPlayer::Step ask = PressStep(
      "ask to raid it", kRaidCard, "Raid.OnRaid", [](const SpUserWrapper& user) -> RaidRule {
        if (user.Raids()->IsRaiding() || WindowViewModel(kRaidPvpPrompt)) return "";
        return std::nullopt;
      });
  ask.skip = [](const SpUserWrapper&) -> RaidRule {
    if (!WindowViewModel(kRaidCard)) return "no target's card is open";
    return std::nullopt;
  };
  steps.push_back(std::move(ask));
  ScriptedPlayer::Step prompt =
      PressStep("switch PvP on through the prompt", kRaidPvpPrompt, "OnTurnOnClick",
                [](const SpUserWrapper& user) -> RaidRule {
                  if (WindowViewModel(kRaidPvpPrompt)) return std::nullopt;
                  return user.Raids()->Enabled() ? RaidRule("") : std::nullopt;
                });
  prompt.skip = [](const SpUserWrapper&) -> RaidRule {
    if (!WindowViewModel(kRaidPvpPrompt)) return "no PvP prompt is open";
    return std::nullopt;
  };
  steps.push_back(std::move(prompt));
  auto raided = std::make_shared<std::string>();
  steps.push_back(RaidCommandStep(
      "wait for the raid",
      [](const SpUserWrapper& user) -> RaidRule {
        if (!user.Raids()->IsRaiding() && !user.Raids()->Enabled()) return "PvP is off";
        return std::nullopt;
      },
      [] { return FinishedPending(true); },
      WithinFrames(kRaidRefreshFrames, "the raid",
                   [raided](const SpUserWrapper& user) -> RaidRule {
                     const auto outcome = user.Raids()->Outcome();
                     if (!user.Raids()->IsRaiding() || !outcome) return std::nullopt;
                     if (WindowViewModel(kRaidCard)) return std::nullopt;
                     *raided = "wait for the raid: " + std::to_string(outcome->DefenderId) +
                               ", PvP on, the card closed";
                     return "";
                   }),
      raided));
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
  steps.push_back(RaidTakeCampChestStep());
  steps.push_back(RaidKeepChestStep());
  ScriptedPlayer::Step leaveCamp = MapLeaveStep("leave the camp");
  leaveCamp.skip = [](const SpUserWrapper& user) -> RaidRule {
    if (!InCamp(user)) return "the hero is in no camp";
    return std::nullopt;
  };
  // The raid ends with the exit: the HUD's timer stops without opening a switch screen of its own
  // (only a raid ended by its time opens one), so the exit's is the one switch screen shown.
  auto left = std::make_shared<std::string>();
  auto screens = std::make_shared<std::vector<std::weak_ptr<core::INavigation>>>();
  leaveCamp.check = [left, screens, tapped = leaveCamp.detail,
                     onMap = leaveCamp.check](const SpUserWrapper& user) -> RaidRule {
    if (const auto shown = ShownWindowNavigation(kRaidSwitchScreen)) {
      const bool seen = std::any_of(screens->begin(), screens->end(),
                                    [&](const auto& screen) { return screen.lock() == shown; });
      if (!seen) screens->push_back(shown);
    }
    if (screens->size() > 1) return "a second switch screen opened at the camp's exit";
    if (onMap(user) != RaidRule("")) return std::nullopt;
    if (user.Raids()->IsRaiding()) return std::nullopt;
    const ShownMember counting = ReadMember(kHudWindow, "RaidTime.LeftTimer.IsEnabled");
    if (auto unshown = UnshownMember({&counting})) return *unshown;
    if (*counting.value != "false") return std::nullopt;
    if (screens->empty()) return "the exit opened no switch screen";
    *left = *tapped + ", the raid timer stopped, no switch screen but the exit's";
    return "";
  };
  leaveCamp.detail = left;
  steps.push_back(std::move(leaveCamp));
  // The camp's exit leaves the hero at its sector, with no journey to ride: the sector is entered
  // from the map HUD at once.
  steps.push_back(MapEnterStep("enter the sector"));
  AddRaidWorkbenchSteps(steps);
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
  steps.push_back(MapLeaveStep("leave the sector"));
  steps.push_back(RaidTargetsStep());
  for (const RaidTab& tab : kRaidTabs) steps.push_back(RaidTabStep(tab));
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
