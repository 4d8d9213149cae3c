/*
 * Assembles the scripted run through the social screens and defines its alliance and map room
 * steps, along with helpers that the HUD steps use as well. The run order is the order in which
 * the maker at the end pushes the steps, and many steps start from the screen or the model state
 * that an earlier one left. Gestures act on windows through text paths, while rules compare the
 * windows with the model, so a step can demand that both agree. Steps whose starting state may be
 * missing carry a skip rule that gives the reason. The run ends with a check of the whole model
 * state.
 */
#include "apps/headless_client/social_screens_scenario.h"
#include "apps/headless_client/social_screens_steps.h"
#include "base/date_time.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/model_scenario.h"
#include "apps/headless_client/scripted_windows.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/alliances/navigation/alliance_form_navigation.h"

namespace apps {
namespace {

using game::SpUserWrapper;
using ScreensRule = std::optional<std::string>;

// Names the scenario and also starts the texts of the closing whole-state check.
constexpr const char* kScreensTarget = "social-screens";
constexpr const char* kScreensForm = "AllianceForm";
// The form's list tab and members tab, each a view that makes its own view model.
constexpr const char* kScreensList = "AllianceForm/ListTab";
constexpr const char* kScreensMembers = "AllianceForm/MembersTab";
constexpr const char* kScreensChat = "ChatForm";
constexpr const char* kScreensRatings = "RatingsForm";
constexpr const char* kScreensFactions = "FactionsForm";

// The alliance that invites a new player, and the one the search finds.
constexpr int64_t kScreensInvitingAlliance = 78;
constexpr const char* kScreensSearched = "birch";
// Shown strings are read with their quotes, so this form is for comparing with a title on screen.
// The bare name below is the one that gets written.
constexpr const char* kScreensFoundTitle = "\"Birchwood\"";
constexpr const char* kScreensTakenName = "Birchwood";
constexpr const char* kScreensName = "Pinewatch";
constexpr const char* kScreensShortName = "PNW";
constexpr const char* kScreensDescription = "Watchers of the pines.";
// The emblem composed at the creation, as the constructor's emblem names its parts.
constexpr const char* kScreensConstructor = "AllianceTab.AllianceCreate.ClanLogoConstructor";
// Each pair is a member of the emblem and its wanted value. The order matters: the composing
// helper unpacks the pairs as background, its colour, symbol and its colour, and the printing
// helper joins them in the same order.
constexpr std::array<std::pair<const char*, int32_t>, 4> kScreensEmblem{
    {{"LogoBackIndex", 4}, {"LogoBackColor", 2}, {"LogoSymbolIndex", 9}, {"LogoSymbolColor", 5}}};
// The info's edit popup, the two descriptions it writes in turn, and the banner of the change.
constexpr const char* kScreensEditPopup = "AllianceInfoEditPopup";
// Kept without quotes because they are written and compared with the model as they stand; the
// quotes are added when comparing with the window.
constexpr std::array<const char*, 2> kScreensEdited{"We keep watch over the pines.",
                                                    "We keep watch over the pines and the hills."};
constexpr const char* kScreensBanner = "TopNotificationPopup";
constexpr const char* kScreensInfoChanged = "\"Alliance info changed\"";
// Cedar, who asks to join the player's alliance.
constexpr int64_t kScreensApplicant = 9003;
constexpr const char* kScreensApplicantName = "\"Cedar\"";
// The traveller who answers in the public rooms.
constexpr int64_t kScreensTraveller = 9004;
constexpr const char* kScreensTravellerName = "\"Dune\"";
// The map room, and the chat form's tab that shows it.
constexpr int64_t kScreensMapRoom = 1;
// A tab number, not a room number: room 1 is shown by tab 0.
constexpr int32_t kScreensMapTab = 0;
constexpr const char* kScreensSaid = "Hello from the pines.";
constexpr const char* kScreensKickText =
    "Do you really want to remove this player from the alliance?";

// The alliance list's sub-tabs and states, as the list view model numbers them.
constexpr int32_t kScreensListSubTab = 0;
constexpr int32_t kScreensInvitationsSubTab = 1;
// A visit takes the list from state 0 to 1 and then to 2, and the back step returns it to 0.
constexpr int32_t kScreensListState = 0;
constexpr int32_t kScreensInfoState = 1;
constexpr int32_t kScreensMembersState = 2;

bool ScreensInAlliance(const SpUserWrapper& user) {
  return user.Alliance() && user.Alliance()->InAlliance();
}

// Looks for the one inviting alliance, not for invitations in general. A missing alliance wrapper
// counts as not invited, and null entries are passed over.
bool ScreensInvited(const SpUserWrapper& user) {
  if (!user.Alliance()) return false;
  const auto& invitations = user.Alliance()->Invitations();
  return std::any_of(invitations.begin(), invitations.end(), [](const auto& invitation) {
    return invitation && invitation->AllianceId == kScreensInvitingAlliance;
  });
}

// Used as a skip rule, where a text is the reason to skip and nullopt lets the step run. The id is
// an optional, so it is dereferenced only after the membership check.
ScreensRule ScreensSkipInAlliance(const SpUserWrapper& user) {
  if (ScreensInAlliance(user)) {
    return "the player is in alliance " + std::to_string(*user.Alliance()->Id());
  }
  return std::nullopt;
}

// The list's sub-tab `index` selected with its button, pressed once a wait.
Gesture ScreensSelectSubTab(int32_t index, bool& pressed) {
  // An empty gesture means the sub-tab is selected, and callers then go on with their own work in
  // the same call.
  if (SocialScreensShownInt(kScreensList, "SelectedTabIndex") == index) return {};
  if (!pressed) {
    Gesture press = PressMember(kScreensList, "Tabs[" + std::to_string(index) + "].OnTabClick");
    if (!press.problem.empty()) return press;
    // A failed press leaves the flag unset, so the next call presses again.
    pressed = true;
  }
  return {"the sub-tab " + std::to_string(index) + " is not selected yet", true};
}

// The rule depends on the player: a member is expected to land on the information tab, anyone else
// on the list tab. Another tab number is waited on, not reported.
ScriptedPlayer::Step ScreensOpenFormStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = OpenWindowStep(
      "open the alliance window", kScreensForm,
      [] { std::make_shared<game::AllianceFormNavigation>()->Open(); },
      [detail](const SpUserWrapper& user) -> ScreensRule {
        const ShownMember tab = ReadMember(kScreensForm, "TabIndex");
        const ShownMember invitations = ReadMember(kScreensForm, "InvitationCount");
        if (auto unshown = UnshownMember({&tab, &invitations})) return *unshown;
        const int32_t expected = static_cast<int32_t>(
            ScreensInAlliance(user) ? game::AllianceFormTabs::Info : game::AllianceFormTabs::List);
        if (*tab.value != std::to_string(expected)) return std::nullopt;
        *detail = "open the alliance window: tab " + *tab.value + ", " + *invitations.value +
                  " invitations";
        return "";
      });
  step.detail = detail;
  return step;
}

// Declines the first row shown, while the model is checked for the inviting alliance and the list
// has to end up empty. The step therefore expects that invitation to be the only one.
ScriptedPlayer::Step ScreensDeclineStep() {
  auto pressed = std::make_shared<bool>(false);
  auto title = std::make_shared<std::string>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      "decline the invitation",
      [pressed, title]() -> Gesture {
        Gesture selected = ScreensSelectSubTab(kScreensInvitationsSubTab, *pressed);
        if (!selected.problem.empty()) return selected;
        // The title is kept before the press, because the row is gone once the invitation is
        // declined and the report still names it.
        const ShownMember shown =
            ReadMember(kScreensList, "InvitationTab.AllianceInvitation[0].CommonInfo.Title");
        if (!shown.value) return {shown.problem, shown.later};
        *title = *shown.value;
        return PressMember(kScreensList, "InvitationTab.AllianceInvitation[0].OnDeclineInvitation");
      },
      [title, detail](const SpUserWrapper& user) -> ScreensRule {
        if (ScreensInvited(user)) return std::nullopt;
        // Exactly zero rows are wanted; the negative count of a list that cannot be read does not
        // pass as empty.
        if (ShownRows(kScreensList, "InvitationTab.AllianceInvitation") != 0) return std::nullopt;
        *detail = "decline the invitation of " + *title;
        return "";
      });
  step.skip = [](const SpUserWrapper& user) -> ScreensRule {
    if (ScreensInvited(user)) return std::nullopt;
    return "no invitation is held";
  };
  step.detail = detail;
  return step;
}

// The gesture climbs one stage per call: the form's list tab, the list's sub-tab, the search text,
// then the search button. A stage that already shows is passed over without a press.
ScriptedPlayer::Step ScreensSearchStep() {
  auto listShown = std::make_shared<bool>(false);
  auto pressed = std::make_shared<bool>(false);
  auto written = std::make_shared<bool>(false);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      std::string("search for \"") + kScreensSearched + "\"",
      [listShown, pressed, written]() -> Gesture {
        // A player in an alliance meets the form at its information: the list tab first.
        const int32_t list = static_cast<int32_t>(game::AllianceFormTabs::List);
        // The tab is read from the form, whereas the sub-tab and the search belong to the list
        // tab's own view, which has its own window name.
        if (SocialScreensShownInt(kScreensForm, "TabIndex") != list) {
          if (!*listShown) {
            Gesture press = PressMember(kScreensForm, "OnListTabClick");
            if (!press.problem.empty()) return press;
            *listShown = true;
          }
          return {"the list tab is not shown yet", true};
        }
        Gesture selected = ScreensSelectSubTab(kScreensListSubTab, *pressed);
        if (!selected.problem.empty()) return selected;
        if (!*written) {
          Gesture write = WriteMember(kScreensList, "ListTab.AllianceSearchName",
                                      std::optional<std::string>(kScreensSearched));
          if (!write.problem.empty()) return write;
          *written = true;
          // The call ends after the write, so the text is read back at a later call and the button
          // is pressed only when the window shows it.
          return {"the search name is not shown yet", true};
        }
        const ShownMember name = ReadMember(kScreensList, "ListTab.AllianceSearchName");
        // An unread value compares unequal to the text, so it waits here as well and the message
        // says "nothing".
        if (name.value != "\"" + std::string(kScreensSearched) + "\"") {
          return {"the search name shows " + name.value.value_or("nothing"), true};
        }
        return PressMember(kScreensList, "ListTab.FindAlliance");
      },
      [detail](const SpUserWrapper&) -> ScreensRule {
        const ShownMember shown = ReadMember(kScreensList, "ListTab.ShowSearchItems");
        if (shown.value != "true") return std::nullopt;
        const int32_t rows = ShownRows(kScreensList, "ListTab.SearchListItems");
        // Zero rows are waited on, since the answer may not have filled the list yet; row 0 is
        // read just below.
        if (rows <= 0) return std::nullopt;
        const ShownMember title =
            ReadMember(kScreensList, "ListTab.SearchListItems[0].CommonInfo.Title");
        const ShownMember shortName =
            ReadMember(kScreensList, "ListTab.SearchListItems[0].CommonInfo.TitleShort");
        const ShownMember status =
            ReadMember(kScreensList, "ListTab.SearchListItems[0].CommonInfo.Status");
        if (auto unshown = UnshownMember({&title, &shortName, &status})) return *unshown;
        // A wrong first row gives a text of its own instead of nullopt, because the next step
        // opens row 0 and counts on it being this alliance.
        if (*title.value != kScreensFoundTitle) {
          return "the first row found is " + *title.value;
        }
        *detail = std::string("search for \"") + kScreensSearched + "\": " + std::to_string(rows) +
                  " rows, " + *title.value + " (" + *shortName.value + "), status " + *status.value;
        return "";
      });
  step.detail = detail;
  return step;
}

// Starts from the results the search step left: the first row is opened, then its members. The
// rule holds when the members state is shown and each row has a name.
ScriptedPlayer::Step ScreensVisitStep() {
  auto stage = std::make_shared<int32_t>(0);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "view Birchwood and its members",
      [stage]() -> Gesture {
        const int32_t state = SocialScreensShownInt(kScreensList, "ListState");
        // Pressed in stage 0 only, so later calls do not open the information a second time while
        // its answer is on the way.
        if (*stage == 0) {
          Gesture press = PressMember(kScreensList, "ListTab.SearchListItems[0].OnInfoClick");
          if (!press.problem.empty()) return press;
          *stage = 1;
          return {"the alliance's information is not shown yet", true};
        }
        if (state != kScreensInfoState)
          return {"the list shows state " + std::to_string(state), true};
        // The members button does nothing until the visit's answer fills the information.
        const ShownMember title = ReadMember(kScreensList, "AllianceInfo.CommonInfo.Title");
        if (title.value != kScreensFoundTitle) {
          return {"the visited alliance's information is not filled yet", true};
        }
        return PressMember(kScreensList, "AllianceInfo.OnShowMembers");
      },
      [detail](const SpUserWrapper&) -> ScreensRule {
        if (SocialScreensShownInt(kScreensList, "ListState") != kScreensMembersState)
          return std::nullopt;
        const int32_t rows = ShownRows(kScreensList, "Members");
        // The state number may change before the rows arrive, so the rows are required separately.
        if (rows <= 0) return std::nullopt;
        std::string names;
        for (int32_t i = 0; i < rows; ++i) {
          const ShownMember name =
              ReadMember(kScreensList, "Members[" + std::to_string(i) + "].Name");
          if (auto unshown = UnshownMember({&name})) return *unshown;
          names += (names.empty() ? "" : ", ") + *name.value;
        }
        *detail = "view Birchwood and its members: " + names;
        return "";
      });
  step.detail = detail;
  return step;
}

ScriptedPlayer::Step ScreensBackStep() {
  // The state in which back was last pressed. If the list shows 2, then 1, then 0, back is pressed
  // once at 2 and once at 1, and repeated calls at the same state only wait. At the start -1 also
  // matches an unreadable state, so nothing is pressed until a state shows.
  auto pressedAt = std::make_shared<int32_t>(-1);
  return GestureStep(
      "back to the list",
      [pressedAt]() -> Gesture {
        const int32_t state = SocialScreensShownInt(kScreensList, "ListState");
        if (state == kScreensListState) return {};
        if (state != *pressedAt) {
          Gesture press = PressMember(kScreensList, "OnBackButtonClick");
          if (!press.problem.empty()) return press;
          *pressedAt = state;
        }
        return {"the list shows state " + std::to_string(state), true};
      },
      [](const SpUserWrapper&) -> ScreensRule {
        if (SocialScreensShownInt(kScreensList, "ListState") != kScreensListState)
          return std::nullopt;
        return "";
      });
}

// Opens the form's alliance tab and writes the creation's texts with `title`.
Gesture ScreensWriteCreation(const std::string& title, bool& opened) {
  // A caller that knows the tab is open passes true and goes straight to the texts; otherwise the
  // tab is opened first and the call ends there.
  if (!opened) {
    Gesture press = PressMember(kScreensForm, "OnAllianceTabClick");
    if (!press.problem.empty()) return press;
    opened = true;
    return {"the alliance tab is not shown yet", true};
  }
  const ShownMember create = ReadMember(kScreensForm, "AllianceTab.IsCreateState");
  // The tab shows either a creation or the player's alliance, and the paths below belong to the
  // creation.
  if (create.value != "true") return {"the alliance tab shows no creation", true};
  const ShownMember shown = ReadMember(kScreensForm, "AllianceTab.AllianceCreate.Title");
  // The shown title decides whether the texts still have to be written. This is how the create
  // step replaces the taken name left in the field: "Birchwood" is not "Pinewatch", so all three
  // texts are written again.
  if (shown.value != "\"" + title + "\"") {
    for (const auto& [path, text] :
         {std::pair<const char*, std::string>{"AllianceTab.AllianceCreate.Title", title},
          std::pair<const char*, std::string>{"AllianceTab.AllianceCreate.TitleShort",
                                              kScreensShortName},
          std::pair<const char*, std::string>{"AllianceTab.AllianceCreate.Description",
                                              kScreensDescription}}) {
      Gesture write = WriteMember(kScreensForm, path, std::optional<std::string>(text));
      if (!write.problem.empty()) return write;
    }
    // The button waits for a later call, when the title is read back from the window.
    return {"the creation's texts are not shown yet", true};
  }
  return PressMember(kScreensForm, "AllianceTab.AllianceCreate.OnAllianceCreate");
}

// Here the refusal is the success: the rule waits for the form's hint about the name and puts it
// in the report. The step also leaves the alliance tab open for the create step.
ScriptedPlayer::Step ScreensTakenNameStep() {
  auto opened = std::make_shared<bool>(false);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "try the taken name",
      [opened]() -> Gesture { return ScreensWriteCreation(kScreensTakenName, *opened); },
      [detail](const SpUserWrapper&) -> ScreensRule {
        const ShownMember hint =
            ReadMember(kScreensForm, "AllianceTab.AllianceCreate.AttentionTextTitle");
        if (!hint.value || *hint.value == "none" || *hint.value == "\"\"") return std::nullopt;
        *detail = std::string("try the taken name \"") + kScreensTakenName + "\": " + *hint.value;
        return "";
      });
  // The create step has the same skip rule, so it does not run without the tab this step opens
  // unless the player's membership changes in between.
  step.skip = ScreensSkipInAlliance;
  step.detail = detail;
  return step;
}

// The emblem composed in the constructor as a person composes it: a background shape and a
// symbol picked from their lists, each layer's colour from its picker; done once the emblem
// being composed shows them all.
Gesture ScreensComposeEmblem(bool& pushed) {
  const std::string logo = std::string(kScreensConstructor) + ".Logo.";
  bool shown = true;
  for (const auto& [member, value] : kScreensEmblem) {
    // A part that cannot be read gives -1, which matches none of the wanted values, so it counts
    // as not composed.
    if (SocialScreensShownInt(kScreensForm, logo + member) != value) shown = false;
  }
  if (shown) return {};
  if (!pushed) {
    const std::string constructor = kScreensConstructor;
    // Unpacked by position, so the names are right only while the array keeps its order.
    const auto& [back, backColor, symbol, symbolColor] = kScreensEmblem;
    // The braces run the eight presses from left to right, and all of them before the loop looks
    // at the first result. The loop then only picks out the first problem. The order matters: each
    // colour is changed between showing and hiding its picker.
    for (Gesture gesture :
         {PressMember(kScreensForm, constructor + ".SelectBackIcon", back.second),
          PressMember(kScreensForm, constructor + ".ShowBackColorPicker"),
          PressMember(kScreensForm, constructor + ".ChangeBackColor", backColor.second),
          PressMember(kScreensForm, constructor + ".HideBackColorSelection"),
          PressMember(kScreensForm, constructor + ".SelectSymbolIcon", symbol.second),
          PressMember(kScreensForm, constructor + ".ShowSymbolColorPicker"),
          PressMember(kScreensForm, constructor + ".ChangeSymbolColor", symbolColor.second),
          PressMember(kScreensForm, constructor + ".HideSymbolColorSelection")}) {
      if (!gesture.problem.empty()) return gesture;
    }
    // Reached only when all eight presses went through; after a problem the whole series is made
    // again at the next call.
    pushed = true;
  }
  return {"the composed emblem is not shown yet", true};
}

// The emblem `prefix` shows ("3/2, 7/4": the background and its colour, the symbol and its).
std::optional<std::string> ScreensShownEmblem(const std::string& prefix) {
  std::vector<int32_t> parts;
  for (const auto& entry : kScreensEmblem) {
    const int32_t value = SocialScreensShownInt(kScreensForm, prefix + entry.first);
    // One unread part gives nullopt, so an emblem is reported whole or not at all.
    if (value < 0) return std::nullopt;
    parts.push_back(value);
  }
  // The emblem composed in this run, 4, 2, 9 and 5, prints as "4/2, 9/5".
  return std::to_string(parts[0]) + "/" + std::to_string(parts[1]) + ", " +
         std::to_string(parts[2]) + "/" + std::to_string(parts[3]);
}

// The emblem is composed first and the texts are written after it, both on the creation the
// taken-name step left open. The rule wants the alliance in the model and its title and emblem in
// the information that replaces the creation.
ScriptedPlayer::Step ScreensCreateStep() {
  struct Creation {
    // True from the start, because the taken-name step has already opened the alliance tab.
    bool opened = true;
    // Tells the composing helper that its presses were made; the flag below says that the emblem
    // was seen complete.
    bool composing = false;
    bool composed = false;
  };
  auto creation = std::make_shared<Creation>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      std::string("create the alliance \"") + kScreensName + "\"",
      [creation]() -> Gesture {
        if (!creation->composed) {
          const ShownMember create = ReadMember(kScreensForm, "AllianceTab.IsCreateState");
          if (create.value != "true") return {"the alliance tab shows no creation", true};
          Gesture composing = ScreensComposeEmblem(creation->composing);
          if (!composing.problem.empty()) return composing;
          // From here on the emblem is not looked at again, and later calls only deal with the
          // texts and the button.
          creation->composed = true;
        }
        return ScreensWriteCreation(kScreensName, creation->opened);
      },
      [detail](const SpUserWrapper& user) -> ScreensRule {
        // Null until the loaded alliance is the player's own, so the new id is not taken from an
        // alliance the player only viewed.
        const game::ISpAllianceWrapperReadonly* alliance = SocialScreensOwnAlliance(user);
        if (!alliance) return std::nullopt;
        const ShownMember create = ReadMember(kScreensForm, "AllianceTab.IsCreateState");
        const ShownMember title =
            ReadMember(kScreensForm, "AllianceTab.AllianceInfo.CommonInfo.Title");
        if (auto unshown = UnshownMember({&create, &title})) return *unshown;
        if (*create.value != "false" || *title.value != "\"" + std::string(kScreensName) + "\"") {
          return std::nullopt;
        }
        const std::optional<std::string> emblem =
            ScreensShownEmblem("AllianceTab.AllianceInfo.CommonInfo.Logo.");
        if (!emblem) return std::nullopt;
        *detail = std::string("create the alliance \"") + kScreensName + "\": alliance " +
                  std::to_string(alliance->Id()) + ", the information shows " + *title.value +
                  " with the emblem " + *emblem;
        return "";
      });
  step.skip = ScreensSkipInAlliance;
  step.detail = detail;
  return step;
}

// The description edited through the info's edit popup, to the text it does not show yet (each
// run changes it): it holds once the banner of the change showed, the model's alliance holds the
// text, the information shows it and the popup closed.
ScriptedPlayer::Step ScreensDescriptionStep() {
  struct Edit {
    bool tabPressed = false;
    bool editPressed = false;
    // Empty until a text is chosen, which both the gesture and the rule use as the sign that
    // nothing was written yet.
    std::string text;
    // Remembered, because the banner may be gone again by the time the other conditions hold.
    bool bannerSeen = false;
  };
  auto edit = std::make_shared<Edit>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "edit the description",
      [edit]() -> Gesture {
        const int32_t info = static_cast<int32_t>(game::AllianceFormTabs::Info);
        if (SocialScreensShownInt(kScreensForm, "TabIndex") != info) {
          if (!edit->tabPressed) {
            Gesture press = PressMember(kScreensForm, "OnAllianceTabClick");
            if (!press.problem.empty()) return press;
            edit->tabPressed = true;
          }
          return {"the alliance tab is not shown yet", true};
        }
        if (!edit->editPressed) {
          // The edit button is pressed only when the information offers it, and the flag set after
          // the press keeps the popup from being opened twice.
          const ShownMember canEdit = ReadMember(kScreensForm, "AllianceTab.AllianceInfo.CanEdit");
          if (canEdit.value != "true") return {"the information offers no edit yet", true};
          Gesture press = PressMember(kScreensForm, "AllianceTab.AllianceInfo.OnEdit");
          if (!press.problem.empty()) return press;
          edit->editPressed = true;
          return {"the edit popup is not open yet", true};
        }
        const ShownMember shown = ReadMember(kScreensEditPopup, "Description");
        if (!shown.value) return {shown.problem, shown.later};
        // Chosen once. If it were chosen at each call, the freshly written text would be taken for
        // the old one and the two would be swapped back and forth.
        if (edit->text.empty()) {
          // When the first text shows, the second is written; for anything else, such as the
          // description given at the creation, the first is. The new text thus differs from the
          // shown one either way.
          const bool first = *shown.value == "\"" + std::string(kScreensEdited[0]) + "\"";
          edit->text = kScreensEdited[first ? 1 : 0];
          Gesture write =
              WriteMember(kScreensEditPopup, "Description", std::optional<std::string>(edit->text));
          if (!write.problem.empty()) return write;
        }
        // The shown value was read before the write above, so the call that writes ends here with
        // the old text. The apply button is pressed at a later call that reads the new one.
        if (*shown.value != "\"" + edit->text + "\"")
          return {"the new text is not shown yet", true};
        return PressMember(kScreensEditPopup, "OnApply");
      },
      [edit, detail](const SpUserWrapper& user) -> ScreensRule {
        const ShownMember banner = ReadMember(kScreensBanner, "Message");
        // Noted before the other conditions are tested, so a banner seen while they still fail is
        // not lost.
        if (banner.value && *banner.value == kScreensInfoChanged) edit->bannerSeen = true;
        const game::ISpAllianceWrapperReadonly* alliance = SocialScreensOwnAlliance(user);
        // A present view model means the popup is still open, which keeps the rule waiting.
        if (edit->text.empty() || !edit->bannerSeen || !alliance ||
            alliance->Appearance().Description() != edit->text ||
            WindowViewModel(kScreensEditPopup)) {
          return std::nullopt;
        }
        const ShownMember shown =
            ReadMember(kScreensForm, "AllianceTab.AllianceInfo.CommonInfo.Description");
        if (auto unshown = UnshownMember({&shown})) return *unshown;
        if (*shown.value != "\"" + edit->text + "\"") return std::nullopt;
        *detail = "edit the description: " + *shown.value + ", the banner " + kScreensInfoChanged;
        return "";
      });
  step.detail = detail;
  return step;
}

// Reports the member count, the limit and the extension offer as shown, without expecting certain
// numbers. It needs the player's own alliance in the model and at least one member row.
ScriptedPlayer::Step ScreensMembersStep() {
  auto pressed = std::make_shared<bool>(false);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "open the members tab",
      [pressed]() -> Gesture {
        if (*pressed) return {};
        *pressed = true;
        return PressMember(kScreensForm, "OnMembersTabClick");
      },
      [detail](const SpUserWrapper& user) -> ScreensRule {
        // Without an alliance of the player's own there are no members to wait for, so this comes
        // before the window is read.
        if (!SocialScreensOwnAlliance(user)) return std::nullopt;
        const ShownMember count = ReadMember(kScreensMembers, "MembersCount");
        const ShownMember limit = ReadMember(kScreensMembers, "MaxCountLabel");
        const ShownMember extend = ReadMember(kScreensMembers, "ShowExtendButton");
        const ShownMember extendCount = ReadMember(kScreensMembers, "ExtendMembersCount");
        const ShownMember extendPrice = ReadMember(kScreensMembers, "ExtendPrice");
        if (auto unshown = UnshownMember({&count, &limit, &extend, &extendCount, &extendPrice})) {
          return *unshown;
        }
        if (ShownRows(kScreensMembers, "Members") <= 0) return std::nullopt;
        *detail = "open the members tab: " + *count.value + " of " + *limit.value +
                  ", the extension offered " + *extend.value + " (" + *extendCount.value + " for " +
                  *extendPrice.value + ")";
        return "";
      });
  step.detail = detail;
  return step;
}

// Opens the applications, finds the applicant's row by the shown name and accepts it. The model is
// then asked by id, so the rule does not depend on the name or the row's position.
ScriptedPlayer::Step ScreensAcceptStep() {
  auto pressed = std::make_shared<bool>(false);
  ScriptedPlayer::Step step = GestureStep(
      "accept Cedar's request",
      [pressed]() -> Gesture {
        if (!*pressed) {
          Gesture press = PressMember(kScreensMembers, "OnApplications");
          if (!press.problem.empty()) return press;
          *pressed = true;
        }
        // Searched at each call, since rows may come late or move; the number found is used at
        // once and not kept.
        const int32_t row =
            SocialScreensRowShowing(kScreensMembers, "Applications", "Name", kScreensApplicantName);
        if (row < 0) return {"no applicant row shows Cedar", true};
        return PressMember(kScreensMembers, "Applications[" + std::to_string(row) + "].OnAccept");
      },
      [](const SpUserWrapper& user) -> ScreensRule {
        const game::ISpAllianceWrapperReadonly* alliance = SocialScreensOwnAlliance(user);
        if (!alliance || !alliance->Membership().Members().Have(kScreensApplicant)) {
          return std::nullopt;
        }
        return "";
      });
  // The step runs only while the request is in the model. Otherwise it is skipped, and the kick
  // step is skipped too unless the applicant is already a member.
  step.skip = [](const SpUserWrapper& user) -> ScreensRule {
    const game::ISpAllianceWrapperReadonly* alliance = SocialScreensOwnAlliance(user);
    if (alliance && alliance->Membership().Requests().Have(kScreensApplicant)) return std::nullopt;
    return "Cedar has not asked to join";
  };
  return step;
}

// Undoes the accept step. The removal asks for confirmation in a popup, which is answered by the
// answer step pushed near the start of the scenario.
ScriptedPlayer::Step ScreensKickStep() {
  auto pressed = std::make_shared<bool>(false);
  ScriptedPlayer::Step step = GestureStep(
      "kick Cedar",
      [pressed]() -> Gesture {
        if (!*pressed) {
          // The members tab still shows the applications after the accept step, so its member list
          // is brought back first.
          Gesture press = PressMember(kScreensMembers, "OnMembers");
          if (!press.problem.empty()) return press;
          *pressed = true;
        }
        const int32_t row =
            SocialScreensRowShowing(kScreensMembers, "Members", "Name", kScreensApplicantName);
        if (row < 0) return {"no member row shows Cedar", true};
        return PressMember(kScreensMembers, "Members[" + std::to_string(row) + "].OnRemoveMember");
      },
      [](const SpUserWrapper& user) -> ScreensRule {
        const game::ISpAllianceWrapperReadonly* alliance = SocialScreensOwnAlliance(user);
        if (!alliance || alliance->Membership().Members().Have(kScreensApplicant)) {
          return std::nullopt;
        }
        // The model has already dropped the member here; the row has to leave the window too. Any
        // row number from 0 up means it is still shown.
        if (SocialScreensRowShowing(kScreensMembers, "Members", "Name", kScreensApplicantName) >=
            0) {
          return std::nullopt;
        }
        return "";
      });
  step.skip = [](const SpUserWrapper& user) -> ScreensRule {
    const game::ISpAllianceWrapperReadonly* alliance = SocialScreensOwnAlliance(user);
    if (alliance && alliance->Membership().Members().Have(kScreensApplicant)) return std::nullopt;
    return "Cedar is no member";
  };
  return step;
}

// The pointer leads into the model's own messages and can be null, so callers test it and use it
// within the call without keeping it.
const std::deque<game::ChatMessage>* ScreensMapMessages(const SpUserWrapper& user) {
  return SocialScreensModel(user).Chat().GetMessages(kScreensMapRoom);
}

// Gives "Chat.ChatMessages[1].Messages" for the map room; the path of the unread count is built on
// the same number.
std::string ScreensRoomList() {
  return "Chat.ChatMessages[" + std::to_string(kScreensMapRoom) + "].Messages";
}

// Selects the map tab unless it already shows, then wants at least three messages whose names and
// texts can all be read.
ScriptedPlayer::Step ScreensReadMapStep() {
  auto pressed = std::make_shared<bool>(false);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "read the map room",
      [pressed]() -> Gesture {
        if (SocialScreensShownInt(kScreensChat, "TabIndex") == kScreensMapTab) return {};
        if (!*pressed) {
          Gesture press = PressMember(kScreensChat, "OnGlobalChatSelected");
          if (!press.problem.empty()) return press;
          *pressed = true;
        }
        return {"the map tab is not shown yet", true};
      },
      [detail](const SpUserWrapper&) -> ScreensRule {
        const std::string list = ScreensRoomList();
        const int32_t rows = ShownRows(kScreensChat, list);
        // The loop below reads rows 0 to 2 without asking again whether they exist. The report
        // names those three senders but gives the count of all rows.
        if (rows < 3) return std::nullopt;
        std::string senders;
        for (int32_t i = 0; i < 3; ++i) {
          const ShownMember name =
              ReadMember(kScreensChat, list + "[" + std::to_string(i) + "].Name");
          const ShownMember text =
              ReadMember(kScreensChat, list + "[" + std::to_string(i) + "].Text");
          if (auto unshown = UnshownMember({&name, &text})) return *unshown;
          senders += (senders.empty() ? "" : ", ") + *name.value;
        }
        *detail =
            "read the map room: " + std::to_string(rows) + " messages, the first by " + senders;
        return "";
      });
  step.detail = detail;
  return step;
}

// Holds when the player's message came back, the traveller answered after it, and the window's
// last row is that answer, still unread.
ScriptedPlayer::Step ScreensSendStep() {
  auto sent = std::make_shared<SocialScreensSent>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "send a message",
      [sent]() -> Gesture {
        return SocialScreensSend(kScreensSaid, *sent, [](const SpUserWrapper& user) {
          const auto* messages = ScreensMapMessages(user);
          // The newest message's id before sending marks where this step's messages begin; 0
          // stands for a room with no messages.
          return messages && !messages->empty() ? messages->back().Id : int64_t{0};
        });
      },
      [sent, detail](const SpUserWrapper& user) -> ScreensRule {
        const auto* messages = ScreensMapMessages(user);
        if (!messages) return std::nullopt;
        bool own = false;
        bool answered = false;
        for (const game::ChatMessage& message : *messages) {
          // Passes over what was in the room before, so the same words from an earlier run do not
          // count as this message.
          if (message.Id <= sent->lastId) continue;
          if (message.UserId == user.Id() && message.Text == kScreensSaid) own = true;
          // An answer counts only after the player's own message. With a last id of 40, the
          // player's 41 and the traveller's 42 fulfil both flags, while the traveller's 41 before
          // the player's 42 leaves this one false.
          if (own && message.UserId == kScreensTraveller) answered = true;
        }
        if (!own || !answered) return std::nullopt;
        const std::string list = ScreensRoomList();
        const int32_t rows = ShownRows(kScreensChat, list);
        if (rows <= 0) return std::nullopt;
        // The model has both messages by now; the window must show the answer as its last row,
        // whose index is one less than the count.
        const ShownMember name =
            ReadMember(kScreensChat, list + "[" + std::to_string(rows - 1) + "].Name");
        const ShownMember read =
            ReadMember(kScreensChat, list + "[" + std::to_string(rows - 1) + "].IsRead");
        const ShownMember unread =
            ReadMember(kScreensChat, "Chat.ChatMessages[" + std::to_string(kScreensMapRoom) +
                                         "].UnreadMessageCount");
        if (auto unshown = UnshownMember({&name, &read, &unread})) return *unshown;
        // The answer has to be unread here, since reading it is the next step's work.
        if (*name.value != kScreensTravellerName || *read.value != "false") return std::nullopt;
        *detail = "send a message: it came back, " + *name.value + " answered, " + *unread.value +
                  " unread";
        return "";
      });
  step.detail = detail;
  return step;
}

// Marks just the last row as read and expects the count of the whole room to drop to zero, in the
// model first and then in the window.
ScriptedPlayer::Step ScreensReadAnswerStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "read the traveller's answer",
      []() -> Gesture {
        const std::string list = ScreensRoomList();
        const int32_t rows = ShownRows(kScreensChat, list);
        // Without this the row index below would be -1 or less.
        if (rows <= 0) return {"the map room shows no rows", true};
        return PressMember(kScreensChat, list + "[" + std::to_string(rows - 1) + "].OnMessageRead");
      },
      [detail](const SpUserWrapper& user) -> ScreensRule {
        if (SocialScreensModel(user).Chat().GetUnreadCount(kScreensMapRoom) != 0)
          return std::nullopt;
        const ShownMember unread =
            ReadMember(kScreensChat, "Chat.ChatMessages[" + std::to_string(kScreensMapRoom) +
                                         "].UnreadMessageCount");
        if (auto unshown = UnshownMember({&unread})) return *unshown;
        if (*unread.value != "0") return std::nullopt;
        *detail = "read the traveller's answer: " + *unread.value + " unread";
        return "";
      });
  step.detail = detail;
  return step;
}

}  // namespace
// The cast is to a reference, so a model of another type throws std::bad_cast; there is no null
// for callers to test.
const game::IGameplayModelReadonly& SocialScreensModel(const SpUserWrapper& user) {
  return dynamic_cast<const game::IGameplayModelReadonly&>(user.Model());
}

// The loaded alliance when it is the player's own.
const game::ISpAllianceWrapperReadonly* SocialScreensOwnAlliance(const SpUserWrapper& user) {
  const game::ISpAllianceWrapperReadonly* alliance = SocialScreensModel(user).Alliance();
  // The player's id is an optional, and an empty one compares unequal to any id, so a player
  // without an alliance gets null as well.
  if (!alliance || !user.Alliance() || user.Alliance()->Id() != alliance->Id()) return nullptr;
  return alliance;
}

// Gives -1 for a member that cannot be read and for a text that is no number, so it suits members
// whose real values start at zero.
int32_t SocialScreensShownInt(const std::string& window, const std::string& path) {
  const ShownMember shown = ReadMember(window, path);
  if (!shown.value) return -1;
  try {
    // A quoted string starts with a quote mark, so std::stoi throws and the result is -1; a number
    // too large for int ends the same way.
    return std::stoi(*shown.value);
  } catch (const std::exception&) {
    return -1;
  }
}

// The window's first row of `list` whose member `member` shows `value`; -1 while none does.
int32_t SocialScreensRowShowing(const std::string& window, const std::string& list,
                                const std::string& member, const std::string& value) {
  // A list that cannot be read has a negative count, so the loop does not run and the answer is
  // -1, as for a list without a match.
  const int32_t rows = ShownRows(window, list);
  for (int32_t i = 0; i < rows; ++i) {
    const ShownMember shown = ReadMember(window, list + "[" + std::to_string(i) + "]." + member);
    // Compared as shown text: a name must be passed with its quotes and a number or flag as its
    // plain text, such as "true".
    if (shown.value && *shown.value == value) return i;
  }
  return -1;
}

// Pushes the steps in the order they depend on each other. Moving one means checking which window
// it expects to be open and which state an earlier step leaves for it.
ScriptedPlayer MakeSocialScreensScenario(ConsoleOutput& output) {
  // Made once the first scene is there, about when the HUD's watcher first asks: a faction event
  // quest given a second before was an earlier run's.
  const base::DateTime runStart = base::DateTime::UtcNow() - base::TimeSpan::FromSeconds(1);
  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back(CloseStartPopupsStep());
  steps.push_back(TakeWholeStateStep());
  // The kick's confirmation is answered with its yes button, as a person confirms it.
  steps.push_back(AnswerStep({"AlertPopup", kScreensKickText, "#1", 2}));

  // The alliance window opened here stays open through the chat, the ratings and the factions,
  // because the missions steps come back to it; it is closed last.
  steps.push_back(ScreensOpenFormStep());
  steps.push_back(ScreensDeclineStep());
  steps.push_back(ScreensSearchStep());
  steps.push_back(ScreensVisitStep());
  steps.push_back(ScreensBackStep());
  // Before the creation, since the create step relies on the alliance tab opened here.
  steps.push_back(ScreensTakenNameStep());
  steps.push_back(ScreensCreateStep());
  steps.push_back(ScreensDescriptionStep());
  steps.push_back(ScreensMembersStep());
  // The kick below removes the member accepted here, so the two belong together in this order.
  steps.push_back(ScreensAcceptStep());
  steps.push_back(ScreensKickStep());

  steps.push_back(SocialScreensOpenChatStep());
  // The map room steps run as a chain: reading the room, sending, and then reading the answer that
  // the sending brought.
  steps.push_back(ScreensReadMapStep());
  steps.push_back(SocialScreensInviteTravellerStep());
  steps.push_back(ScreensSendStep());
  steps.push_back(ScreensReadAnswerStep());
  steps.push_back(SocialScreensLanguageRoomStep());
  steps.push_back(SocialScreensAllianceRoomStep());
  steps.push_back(SocialScreensAllianceMessageStep());
  steps.push_back(PressStep("close the chat", kScreensChat, "Close", WindowClosed(kScreensChat)));
  steps.push_back(SocialScreensReadStripStep());
  steps.push_back(SocialScreensSwitchStripStep());

  // Needs an alliance with an active mission, so it comes after the creation.
  steps.push_back(SocialScreensMissionsStep());
  steps.push_back(SocialScreensContributorsStep());

  steps.push_back(SocialScreensRatingsStep());
  // Leaves the weekly tops open with the player's row in them, which show me needs; the junior
  // filter replaces those rows and so comes after it.
  steps.push_back(SocialScreensWoodTopStep());
  steps.push_back(SocialScreensShowMeStep());
  steps.push_back(SocialScreensJuniorsStep());
  steps.push_back(
      PressStep("close the ratings", kScreensRatings, "Close", WindowClosed(kScreensRatings)));

  steps.push_back(SocialScreensFactionsStep());
  // Waits for the event quest while the factions window is open, because its rule reads that
  // window's tabs.
  steps.push_back(SocialScreensEventQuestStep(runStart));
  steps.push_back(SocialScreensDefendersStep());
  steps.push_back(SocialScreensAchievementTooltipStep());
  // The tooltip is closed before the factions window from whose data it was opened.
  steps.push_back(SocialScreensCloseTooltipStep());
  steps.push_back(PressStep("close the factions window", kScreensFactions, "Close",
                            WindowClosed(kScreensFactions)));
  steps.push_back(
      PressStep("close the alliance window", kScreensForm, "Close", WindowClosed(kScreensForm)));

  // The closing check is given the model's digest function and the texts for its messages; the
  // last text ends in a space so that a name can follow it.
  WholeStateCheck check;
  check.digest = CurrentModelDigest;
  check.asking = std::string(kScreensTarget) + " asks for the whole state";
  check.reached = std::string(kScreensTarget) + " reached";
  check.differs = "the model differs from the server's state in its ";
  // The steps and the check are moved, as neither is used here again.
  return ScriptedPlayer(output, kScreensTarget, std::move(steps),
                        WholeStateFinish(std::move(check)));
}

}  // namespace apps
