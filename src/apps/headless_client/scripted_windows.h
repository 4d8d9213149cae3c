#pragma once

// The scripted player's hands on the screens: it opens a window by its navigation, as a screen
// does (the navigation's Open(), that is the window service), reaches the open window's view
// model through the window services (the view model its shell made), reads a member by its path
// as the member's view twin shows it after the frame's dispatch, presses a command and writes a
// property through their twins (delivered at the next input step), taps, double-taps and drags a
// cell as the drag and drop bindings do, and answers the dialogs its steps cause by a rule added
// to the run's dialog policy. Paths are those of core::ResolveMemberPath
// ("Inventory.PocketItems[3].Count"). A name the window does not hold fails its step with a
// problem naming the window and the path; a row beyond a list's count waits (the list may still
// be filling). Main thread only.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "apps/headless_client/options.h"
#include "apps/headless_client/scripted_player.h"
#include "core/view_models/command.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/property.h"
#include "core/view_models/view_model.h"

namespace apps {

// The name that reaches the HUD as a window: its view's view model, there from the start's first
// game scene on (the map HUD is its member "MapHudViewModel").
constexpr const char* kHudWindow = "Hud";
// The name that reaches the map scene's view model as a window, while a map scene is open.
constexpr const char* kMapWindow = "Map";
constexpr const char* kMapTracesWindow = "MapTraces";
// The name that reaches the marker of the map's tile at a cell, while the tiles' layer shows it:
// kMapTileWindow and the cell, "MapTile (4, 1)" (MapTileWindow).
constexpr const char* kMapTileWindow = "MapTile";
std::string MapTileWindow(int32_t x, int32_t y);

// The name that reaches the current location's ground as a window: its view model, with one map
// of object view models per kind ("Chests[1042].SceneObject"), there while a location shows.
constexpr const char* kGroundWindow = "Ground";

// The view model of the open window of that name (on the form, single form, popup or
// notification window service), or of the HUD for kHudWindow, of the ground for kGroundWindow and
// of the map for kMapWindow; none while no such window is open. A name "Window/Child/View" names
// the view model that the view on that descendant of the window's instance made (a tab's view:
// "MainQuestForm/PremiumTab/PremiumProgramView"), none while it is not shown. A tooltip's template
// name ("FactionAchievementTooltip") names the view model of the tooltip shown from it.
core::IViewModel* WindowViewModel(const std::string& window);

// The navigation of the open window of that name on the window services (a window a navigation
// opened and not yet closed); none while none is open.
std::shared_ptr<core::INavigation> ShownWindowNavigation(const std::string& window);

// What a path of an open window leads to, or why it leads nowhere.
struct WindowTarget {
  core::IViewModelMember* member = nullptr;
  core::IViewModel* viewModel = nullptr;
  // Empty when the path led somewhere; else what a person would say is wrong.
  std::string problem;
  // The problem is a row beyond its list's count or a window not open yet: it may pass later.
  bool later = false;
};
WindowTarget FindInWindow(const std::string& window, std::string_view path);

// The member's value as the screen's dump shows it ("3", "true", "\"use\"", "12 rows"); or the
// problem, naming the window and the path.
struct ShownMember {
  std::optional<std::string> value;
  std::string problem;
  bool later = false;
};
ShownMember ReadMember(const std::string& window, std::string_view path);
// A check's answer while one of the members shows no value: none while it may show later, else
// its problem; nothing when every one shows a value.
std::optional<std::optional<std::string>> UnshownMember(
    std::initializer_list<const ShownMember*> members);
// The rows a list of the window shows ("12 rows" reads 12); -1 while it cannot be read.
int32_t ShownRows(const std::string& window, std::string_view list);

// What a gesture gave: empty when it was pushed, else the problem that kept it from being pushed,
// which may pass later (a window opening, a list filling).
struct Gesture {
  std::string problem;
  bool later = false;
};

// Shows a part of the window, as the part's view does when it is shown (a form's tab, a row its
// view enables): the view model at `path` is enabled, and disabled again once the window is
// closed. A problem when the path leads to no view model.
Gesture ShowPart(const std::string& window, std::string_view path);

// The gestures.
Gesture PressMember(const std::string& window, std::string_view path);
template <class T>
Gesture PressMember(const std::string& window, std::string_view path, T value) {
  WindowTarget target = FindInWindow(window, path);
  if (!target.problem.empty()) return {target.problem, target.later};
  auto* command = dynamic_cast<core::Command<T>*>(target.member);
  if (!command) return {window + " " + std::string(path) + " is no command of that argument"};
  command->GetViewCommand()->Push(std::move(value));
  return {};
}
template <class T>
Gesture WriteMember(const std::string& window, std::string_view path, T value) {
  WindowTarget target = FindInWindow(window, path);
  if (!target.problem.empty()) return {target.problem, target.later};
  auto* property = dynamic_cast<core::IProperty<T>*>(target.member);
  if (!property) return {window + " " + std::string(path) + " is no property of that type"};
  property->GetViewProperty()->Push(std::move(value));
  return {};
}
// A tap on a cell (OnClick(true)); a double tap is two taps and OnDoubleClick.
Gesture TapCell(const std::string& window, std::string_view cell);
Gesture DoubleTapCell(const std::string& window, std::string_view cell);
// The drag of cell `from` onto cell `to`: OnClick(false) and OnHiglight(true) to the dragged
// cell, OnDrop with the dragged cell's container, storage and index to the target, then
// OnHiglight(false) to the dragged cell (a cell without OnHiglight gets none).
Gesture DropCell(const std::string& window, std::string_view from, std::string_view to);

// The view model of the scene object `id` in the ground's map of its kind ("Chests", "Mobs", one
// of kConsoleGroundMaps), as the object's view holds it; or why there is none, which may pass
// later (the location opening, the map taking the object).
struct SceneObjectTarget {
  core::IViewModel* viewModel = nullptr;
  std::string problem;
  bool later = false;
};
SceneObjectTarget FindSceneObject(std::string_view kind, int32_t id);
// The ground's path of the object's view model, or of its member `member` when one is given
// ("Chests[1042]", "Chests[1042].SceneObject").
std::string SceneObjectPath(std::string_view kind, int32_t id, std::string_view member = {});

// Rules for a step's check: the member shows `expected` (a problem when the path leads nowhere);
// the window is closed.
ScriptedPlayer::Rule MemberShows(std::string window, std::string path, std::string expected);
ScriptedPlayer::Rule WindowClosed(std::string window);
// A wait bounded in frames: `rule` asked once a frame, as a check is; when it has not held within
// `frames` asks, the problem "<what> not within <frames> frames". Each rule made counts its own
// asks.
ScriptedPlayer::Rule WithinFrames(int32_t frames, std::string what, ScriptedPlayer::Rule rule);

// A gesture as a step: `act` pushes it and answers its problem (empty: pushed); none while it
// may pass later (the window opening, a list filling), and the step tries again next frame. The
// step holds once `check` does (no check: at once).
ScriptedPlayer::Step GestureStep(std::string name, std::function<Gesture()> act,
                                 ScriptedPlayer::Rule check = nullptr);

// A gesture whose effect the server takes, waited for: the player's revision before it, and
// whether the whole state was asked for after the server's answer.
struct ServerAnswer {
  int64_t revision = 0;
  bool wholeAsked = false;
};
// Asks for the whole state; false while there is no auto refresh to ask.
bool AskWholeState();
// Whether the whole state last asked for has come in.
bool WholeStateIn();
// Holds (empty) once the model has merged a server answer after the gesture (its revision moved
// on) and then the whole state asked for after it. The server keeps a command's state at its
// answer's time, and a poll it held from before that answer comes back with the whole state at
// its own time: a gesture made before either came would be stamped before the server's time and
// refused as stale.
std::optional<std::string> ServerAnswered(ServerAnswer& answer, const game::SpUserWrapper& user);
// A gesture as a step that holds once `check` does and the server's answer to it is in
// (ServerAnswered); AnsweredPressStep presses a command.
ScriptedPlayer::Step AnsweredGestureStep(std::string name, std::function<Gesture()> act,
                                         ScriptedPlayer::Rule check);
ScriptedPlayer::Step AnsweredPressStep(std::string name, std::string window, std::string path,
                                       ScriptedPlayer::Rule check);
// The start's own requests answered and the model at the server's time before the first
// gesture: the whole state asked for, the step holding once it is in.
ScriptedPlayer::Step TakeWholeStateStep();

// Opens a window by its navigation: `open` makes the navigation and calls its Open()
// (`std::make_shared<MainChestFormNavigation>(...)->Open()`); what it throws fails the step. The
// step holds once the window of the name is open with its view model, and `check` holds.
ScriptedPlayer::Step OpenWindowStep(std::string name, std::string window,
                                    std::function<void()> open,
                                    ScriptedPlayer::Rule check = nullptr);

// Reads a member: the step holds once it shows `expected`.
ScriptedPlayer::Step ReadStep(std::string name, std::string window, std::string path,
                              std::string expected);
// Presses a command; PressWithStep with its argument.
ScriptedPlayer::Step PressStep(std::string name, std::string window, std::string path,
                               ScriptedPlayer::Rule check = nullptr);
template <class T>
ScriptedPlayer::Step PressWithStep(std::string name, std::string window, std::string path, T value,
                                   ScriptedPlayer::Rule check = nullptr) {
  return GestureStep(
      std::move(name), [window, path, value] { return PressMember(window, path, value); },
      std::move(check));
}
// Writes a property as its input field does.
template <class T>
ScriptedPlayer::Step WriteStep(std::string name, std::string window, std::string path, T value,
                               ScriptedPlayer::Rule check = nullptr) {
  return GestureStep(
      std::move(name), [window, path, value] { return WriteMember(window, path, value); },
      std::move(check));
}
ScriptedPlayer::Step TapStep(std::string name, std::string window, std::string cell,
                             ScriptedPlayer::Rule check = nullptr);
ScriptedPlayer::Step DoubleTapStep(std::string name, std::string window, std::string cell,
                                   ScriptedPlayer::Rule check = nullptr);
ScriptedPlayer::Step DropStep(std::string name, std::string window, std::string from,
                              std::string to, ScriptedPlayer::Rule check = nullptr);

// Adds `rule` to the run's dialog policy (as if given last with --answer), so that the dialog a
// later step causes is answered; it holds at once. Fails outside a run with console views.
ScriptedPlayer::Step AnswerStep(DialogRule rule);

// The start's popups (a welcome, an offer) closed through their navigations, so that the
// scenario's windows are the ones on top; it holds once no popup is open, worded with the names
// closed, and prints nothing when none was open.
ScriptedPlayer::Step CloseStartPopupsStep();

}  // namespace apps
