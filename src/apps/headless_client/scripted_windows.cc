/*
 * Resolves window names and member paths to live view models, performs gestures on them, and wraps
 * those gestures in steps for the scripted player. A lookup starts in WindowViewModel, which picks
 * the source by the form of the name, and goes on through FindInWindow, which follows the path and
 * enables the rows it passes. Problems travel as text with a `later` flag: a flagged one makes a
 * step or rule wait, an unflagged one fails it. Rules answer nullopt while they wait, an empty
 * string once they hold, and a text when they fail. Enabled rows are remembered per window in one
 * shared map and disabled when a later lookup finds the window closed.
 */
#include "apps/headless_client/scripted_windows.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/headless_client/console_map_views.h"
#include "apps/headless_client/console_views.h"
#include "base/exceptions.h"
#include "core/app/app.h"
#include "core/view_models/member_path.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/tooltip_request.h"
#include "core/view_models/navigation/tooltip_service.h"
#include "core/view_models/navigation/window_request.h"
#include "core/view_models/navigation/window_service.h"
#include "core/views/member_printer.h"
#include "core/views/services/window_service.h"
#include "core/views/view_contracts.h"
#include "game/models/common/vec2_int.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/inventory/item_location.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"

namespace apps {
namespace {

// The services whose windows the scripted player reaches, in the order they are searched.
std::vector<std::shared_ptr<core::IWindowService>> ScriptedWindowServices() {
  // The order decides ties: ScriptedOpenRequest returns the first match, so a name open both as a
  // form and as a popup resolves to the form. A service that is not registered is left out.
  std::vector<std::shared_ptr<core::IWindowService>> services;
  if (auto forms = core::App::Get<core::IFormService>()) services.push_back(forms);
  if (auto single = core::App::Get<core::ISingleFormService>()) services.push_back(single);
  if (auto popups = core::App::Get<core::IPopupService>()) services.push_back(popups);
  if (auto notices = core::App::Get<core::INotificationWindowService>()) {
    services.push_back(notices);
  }
  return services;
}

// The open request of that name and its service; none while it is not open.
std::pair<std::shared_ptr<core::IWindowService>, std::shared_ptr<core::IWindowRequest>>
ScriptedOpenRequest(const std::string& window) {
  for (const auto& service : ScriptedWindowServices()) {
    for (const auto& request : service->Chain()) {
      // A request without an id is still opening and is passed over, so callers treat its window
      // as not open yet.
      if (request && request->Id() && request->Name() == window) return {service, request};
    }
  }
  return {};
}

// The rows the player enabled in each window, as the lists' item views enable the rows they show;
// disabled again once the window is closed.
std::map<std::string, std::vector<std::weak_ptr<core::IActivatable>>>& ScriptedShownRows() {
  // One map for the whole process, built at first use. The weak pointers let a closed window's
  // rows be freed although they are still listed here.
  static std::map<std::string, std::vector<std::weak_ptr<core::IActivatable>>> rows;
  return rows;
}

// Disables what FindInWindow and ShowPart enabled. Rows already freed, or disabled by someone else
// since, are passed over, so a row is not disabled twice.
void ScriptedHideRows(const std::string& window) {
  auto& shown = ScriptedShownRows();
  const auto rows = shown.find(window);
  if (rows == shown.end()) return;
  for (const auto& weak : rows->second) {
    if (const auto row = weak.lock(); row && row->Enabled()) row->Disable();
  }
  // Dropping the entry lets a window opened again under the same name start with an empty list.
  shown.erase(rows);
}

// Asking has a side effect: when no request of that name is open, the rows remembered for it are
// disabled.
bool ScriptedWindowOpen(const std::string& window) {
  if (ScriptedOpenRequest(window).second) return true;
  ScriptedHideRows(window);
  return false;
}

// The integer a cell's member shows through its twin; none when it has no such member.
std::optional<int32_t> ScriptedCellInt(core::IViewModel& cell, std::string_view name) {
  core::IViewModelMember* member = nullptr;
  if (!cell.TryGetMember(name, member) || !member) return std::nullopt;
  // The cast needs the exact property type, so a member of the right name that holds another type
  // also gives none.
  auto* property = dynamic_cast<core::IProperty<int32_t>*>(member);
  if (!property) return std::nullopt;
  return property->GetViewProperty()->Value();
}

// Pushes `value` to the cell's command `name`; false when the cell has no such command.
template <class... T>
bool ScriptedPushTo(core::IViewModel& cell, std::string_view name, T... value) {
  core::IViewModelMember* member = nullptr;
  if (!cell.TryGetMember(name, member) || !member) return false;
  // The command type is deduced from the arguments and must match exactly: pushing `true` looks
  // for Command<bool>, and pushing an int to that same member would return false.
  if constexpr (sizeof...(T) == 0) {
    auto* command = dynamic_cast<core::Command<>*>(member);
    if (!command) return false;
    command->GetViewCommand()->Push();
  } else {
    auto* command = dynamic_cast<core::Command<T...>*>(member);
    if (!command) return false;
    command->GetViewCommand()->Push(std::move(value)...);
  }
  return true;
}

// The cell at `path`, or the gesture's problem.
core::IViewModel* ScriptedCell(const std::string& window, std::string_view path, Gesture& gesture) {
  // A null return comes with `gesture` filled, so callers can return it as it is. The `later` flag
  // is carried over, which keeps a window that is not open yet from failing the step.
  WindowTarget target = FindInWindow(window, path);
  if (!target.problem.empty()) {
    gesture = {target.problem, target.later};
    return nullptr;
  }
  if (!target.viewModel) gesture = {window + " " + std::string(path) + " is no cell"};
  return target.viewModel;
}

Gesture ScriptedNoCommand(const std::string& window, std::string_view cell,
                          std::string_view command) {
  return {window + " " + std::string(cell) + " has no command " + std::string(command)};
}

// The view model a view on `object` shows; none without a view or before it has one.
core::IViewModel* ScriptedViewModelOn(const platform::engine::GameObject& object) {
  for (const auto& component : object.Components()) {
    const auto* view = dynamic_cast<const core::IView*>(component.get());
    core::IDataContext* context = view ? view->DataContext() : nullptr;
    // A view that has no view model yet does not end the search; the next component may hold one.
    if (context && context->ViewModel()) return context->ViewModel();
  }
  return nullptr;
}

// The object under `root` (itself included) whose view shows `viewModel`; null when none does.
const platform::engine::GameObject* ScriptedObjectShowing(const platform::engine::GameObject& root,
                                                          const core::IViewModel* viewModel) {
  // The object itself is tested before its children, so the outermost object showing the view
  // model is found, and paths to parts start there.
  if (ScriptedViewModelOn(root) == viewModel) return &root;
  for (const auto& child : root.Children()) {
    if (!child) continue;
    if (const auto* found = ScriptedObjectShowing(*child, viewModel)) return found;
  }
  return nullptr;
}

// The view model of the view on the active descendant `part` ("PremiumTab/PremiumProgramView")
// of the open window's instance, as a tab's view makes its own; none while it is not shown.
core::IViewModel* ScriptedPartViewModel(const std::string& window, std::string_view part) {
  // This calls back into WindowViewModel, which called here. It ends after one level because
  // `window` was cut at the first slash and holds none itself.
  core::IViewModel* windowViewModel = WindowViewModel(window);
  const platform::engine::Host* host = platform::engine::Host::Current();
  if (!windowViewModel || !host) return nullptr;
  const platform::engine::GameObject* object = nullptr;
  for (const auto& root : host->WorldRoots()) {
    if (root && (object = ScriptedObjectShowing(*root, windowViewModel))) break;
  }
  // Takes one name per pass. For "PremiumTab/PremiumProgramView" the first slash is at 10, so
  // "PremiumTab" is matched and 11 characters are removed; then no slash is left, the whole rest
  // is the name, and the min keeps the removal within the text. A name without a matching child
  // makes `object` null and ends the loop.
  while (object && !part.empty()) {
    const size_t slash = std::min(part.find('/'), part.size());
    const std::string_view name = part.substr(0, slash);
    const platform::engine::GameObject* next = nullptr;
    for (const auto& child : object->Children()) {
      // Without a break, the last of several children with the same name is taken.
      if (child && child->Name() == name) next = child.get();
    }
    object = next;
    part.remove_prefix(std::min(slash + 1, part.size()));
  }
  // A tab that exists but is hidden counts as not shown, so its view model is not handed out.
  return object && object->ActiveInHierarchy() ? ScriptedViewModelOn(*object) : nullptr;
}

// The view model of the shown tooltip made from the template `window`: the view on the tooltip's
// active instance; none while another tooltip or none shows.
core::IViewModel* ScriptedTooltipViewModel(const std::string& window) {
  const auto tooltips = core::App::Get<core::ITooltipService>();
  const auto current = tooltips ? tooltips->Current() : nullptr;
  const platform::engine::Host* host = platform::engine::Host::Current();
  if (!current || current->TemplateName() != window || !host) return nullptr;
  // A std::function because the lambda calls itself for the children.
  const std::function<core::IViewModel*(const platform::engine::GameObject&)> find =
      [&](const platform::engine::GameObject& object) -> core::IViewModel* {
    // An inactive object ends the search of its whole branch, so leftover hidden instances of the
    // template are not matched.
    if (!object.ActiveInHierarchy()) return nullptr;
    if (object.Name() == window) {
      // An object of the right name whose view has no view model yet is not the end: its children
      // are searched too.
      if (core::IViewModel* viewModel = ScriptedViewModelOn(object)) return viewModel;
    }
    for (const auto& child : object.Children()) {
      if (!child) continue;
      if (core::IViewModel* viewModel = find(*child)) return viewModel;
    }
    return nullptr;
  };
  for (const auto& root : host->WorldRoots()) {
    if (!root) continue;
    if (core::IViewModel* viewModel = find(*root)) return viewModel;
  }
  return nullptr;
}

}  // namespace

// Builds the name that WindowViewModel parses back, so the two formats must change together: (3,
// -2) gives the tile window's name followed by " (3, -2)".
std::string MapTileWindow(int32_t x, int32_t y) {
  return std::string(kMapTileWindow) + " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Finds a window's view model by the form of its name: a slash means a part inside a window, then
// come the fixed console views, the map tiles, the requests of the window services, and last the
// shown tooltip. Null means it is not there now, which FindInWindow reports as a problem worth
// waiting for.
core::IViewModel* WindowViewModel(const std::string& window) {
  if (const size_t slash = window.find('/'); slash != std::string::npos) {
    return ScriptedPartViewModel(window.substr(0, slash),
                                 std::string_view(window).substr(slash + 1));
  }
  if (window == kHudWindow) {
    const ConsoleViews* views = ConsoleViews::Current();
    return views ? views->HudViewModel() : nullptr;
  }
  if (window == kGroundWindow) {
    const ConsoleViews* views = ConsoleViews::Current();
    return views ? views->GroundViewModel() : nullptr;
  }
  if (window == kMapWindow) return ConsoleMapViewModel();
  if (window == kMapTracesWindow) return ConsoleMapTracesViewModel();
  if (window.rfind(kMapTileWindow, 0) == 0) {
    int32_t x = 0;
    int32_t y = 0;
    char end = 0;
    // Three conversions are required, so the closing bracket must have been read too: " (3, -2)"
    // gives 3, -2 and ')', while " (3, -2" converts two and is refused. A malformed tile name ends
    // in null and is not searched for among the services.
    if (std::sscanf(window.c_str() + std::strlen(kMapTileWindow), " (%d, %d%c", &x, &y, &end) ==
            3 &&
        end == ')') {
      return ConsoleMapTileViewModel(game::Vec2Int(x, y));
    }
    return nullptr;
  }
  const auto [service, request] = ScriptedOpenRequest(window);
  // ViewModelOf is called on the concrete service class, hence the cast. With no open request the
  // service is null, the cast gives null as well, and the name is tried as a tooltip.
  const auto* shown = dynamic_cast<const core::WindowService*>(service.get());
  if (request && shown) return shown->ViewModelOf(*request);
  return ScriptedTooltipViewModel(window);
}

// Knows the requests of the window services alone: for the HUD, the ground, the map or a tooltip,
// which WindowViewModel reaches by other ways, it gives null unless a request bears that name.
std::shared_ptr<core::INavigation> ShownWindowNavigation(const std::string& window) {
  const auto request = ScriptedOpenRequest(window).second;
  return request ? request->Navigation() : nullptr;
}

// Resolves `path` from the window's view model. On success `problem` is empty, and the member or
// the view model may still be null depending on what the path ends at, so callers check the one
// they need.
WindowTarget FindInWindow(const std::string& window, std::string_view path) {
  WindowTarget target;
  core::IViewModel* viewModel = WindowViewModel(window);
  if (!viewModel) {
    // A closed window is noticed here, so its remembered rows are disabled before the problem is
    // returned.
    ScriptedHideRows(window);
    target.problem = "the window " + window + " is not open";
    target.later = true;
    return target;
  }
  try {
    const core::MemberPathTarget found = core::ResolveMemberPath(
        *viewModel, path, [&window](const std::shared_ptr<core::IRootViewModel>& row) {
          // Rows that were enabled already belong to someone else: they are not recorded, so
          // ScriptedHideRows leaves them alone.
          if (row->Enabled()) return;
          row->Enable();
          ScriptedShownRows()[window].push_back(row);
        });
    target.member = found.member;
    target.viewModel = found.viewModel;
  } catch (const base::ArgumentOutOfRangeException& e) {
    target.problem = window + " has no " + std::string(path) + ": " + e.what();
    // An index out of range may be a row that has not arrived yet, so steps keep asking. Other
    // exceptions, handled below, are final and fail the step.
    target.later = true;
  } catch (const std::exception& e) {
    target.problem = window + " has no " + std::string(path) + ": " + e.what();
  }
  return target;
}

// Gives either a value or a problem, not both. Apart from lookup problems passed on with their
// flag, the failures here are final: a path that ends at no member, or a member that prints no
// value.
ShownMember ReadMember(const std::string& window, std::string_view path) {
  const WindowTarget target = FindInWindow(window, path);
  if (!target.problem.empty()) return {std::nullopt, target.problem, target.later};
  if (!target.member) return {std::nullopt, window + " " + std::string(path) + " is no member"};
  std::optional<std::string> value = core::MemberPrinter::ValueText(*target.member);
  if (!value) return {std::nullopt, window + " " + std::string(path) + " shows no value"};
  return {std::move(value), {}};
}

// The two layers of the result mean different things. Outer none: all members were read and the
// rule may go on. Inner none: wait. Inner text: fail with it. The first problem in the list
// decides, so a member that is still awaited hides a final problem behind it.
std::optional<std::optional<std::string>> UnshownMember(
    std::initializer_list<const ShownMember*> members) {
  for (const ShownMember* shown : members) {
    if (!shown->problem.empty()) {
      return shown->later ? std::optional<std::string>()
                          : std::optional<std::string>(shown->problem);
    }
  }
  return std::nullopt;
}

// Gives -1 for every read problem, whether it may pass or not, which keeps it apart from a list of
// 0 rows. std::stoi throws when the printed value does not begin with a number, so `list` has to
// name something that prints as a count.
int32_t ShownRows(const std::string& window, std::string_view list) {
  const ShownMember rows = ReadMember(window, list);
  if (!rows.value) return -1;
  return std::stoi(*rows.value);
}

Gesture ShowPart(const std::string& window, std::string_view path) {
  const WindowTarget target = FindInWindow(window, path);
  if (!target.problem.empty()) return {target.problem, target.later};
  auto* viewModel = dynamic_cast<core::ViewModel*>(target.viewModel);
  // A shared pointer is needed because the list of shown rows keeps weak ones; the path lookup
  // gives a raw pointer.
  std::shared_ptr<core::ViewModel> part = viewModel ? viewModel->shared_from_this() : nullptr;
  if (!part) return {window + " " + std::string(path) + " is no part of the window"};
  if (!part->Enabled()) {
    part->Enable();
    ScriptedShownRows()[window].push_back(part);
  }
  return {};
}

Gesture PressMember(const std::string& window, std::string_view path) {
  const WindowTarget target = FindInWindow(window, path);
  if (!target.problem.empty()) return {target.problem, target.later};
  auto* command = dynamic_cast<core::Command<>*>(target.member);
  // A command that takes an argument has another type and ends here; cells are pressed through
  // TapCell, which pushes a bool.
  if (!command) return {window + " " + std::string(path) + " is no command without argument"};
  command->GetViewCommand()->Push();
  return {};
}

Gesture TapCell(const std::string& window, std::string_view cell) {
  Gesture gesture;
  core::IViewModel* target = ScriptedCell(window, cell, gesture);
  if (!target) return gesture;
  if (!ScriptedPushTo(*target, "OnClick", true)) return ScriptedNoCommand(window, cell, "OnClick");
  return {};
}

Gesture DoubleTapCell(const std::string& window, std::string_view cell) {
  Gesture gesture;
  core::IViewModel* target = ScriptedCell(window, cell, gesture);
  if (!target) return gesture;
  core::IViewModelMember* member = nullptr;
  // Looked up before the taps, so a cell without a double click is refused without having been
  // selected.
  if (!target->TryGetMember("OnDoubleClick", member) || !member) {
    return ScriptedNoCommand(window, cell, "OnDoubleClick");
  }
  // Each tap of the two selects, as the icon's click binding does; the second is the double.
  ScriptedPushTo(*target, "OnClick", true);
  ScriptedPushTo(*target, "OnClick", true);
  if (!ScriptedPushTo(*target, "OnDoubleClick")) {
    return ScriptedNoCommand(window, cell, "OnDoubleClick");
  }
  return {};
}

// Plays a whole drag. Both cells, the dragged slot's numbers and the target's command are checked
// before the first push, so a refusal up to that point leaves both cells' commands untouched.
Gesture DropCell(const std::string& window, std::string_view from, std::string_view to) {
  Gesture gesture;
  core::IViewModel* dragged = ScriptedCell(window, from, gesture);
  if (!dragged) return gesture;
  core::IViewModel* target = ScriptedCell(window, to, gesture);
  if (!target) return gesture;
  const std::optional<int32_t> index = ScriptedCellInt(*dragged, "Index");
  const std::optional<int32_t> storage = ScriptedCellInt(*dragged, "StorageId");
  const std::optional<int32_t> container = ScriptedCellInt(*dragged, "ContainerId");
  if (!index || !storage || !container) {
    return {window + " " + std::string(from) + " shows no slot (Index, StorageId, ContainerId)"};
  }
  core::IViewModelMember* drop = nullptr;
  if (!target->TryGetMember("OnDrop", drop) || !drop ||
      !dynamic_cast<core::Command<std::shared_ptr<game::IItemLocation>>*>(drop)) {
    return ScriptedNoCommand(window, to, "OnDrop");
  }
  // A drag pushes `false` where a tap pushes `true`. It is also the last step that can refuse the
  // gesture.
  if (!ScriptedPushTo(*dragged, "OnClick", false)) {
    return ScriptedNoCommand(window, from, "OnClick");
  }
  // The results of both highlight pushes are ignored, so a cell without this command can still be
  // dropped. The second push, after the drop, undoes this one.
  ScriptedPushTo(*dragged, "OnHiglight", true);
  auto location = std::make_shared<game::ItemLocationParams>();
  location->SetContainerId(*container).SetStorageId(*storage).SetIndex(*index);
  // The pointer is converted to the interface first because ScriptedPushTo deduces the command's
  // type from it; a pointer to ItemLocationParams would not match the command checked above.
  ScriptedPushTo(*target, "OnDrop", std::shared_ptr<game::IItemLocation>(std::move(location)));
  ScriptedPushTo(*dragged, "OnHiglight", false);
  return {};
}

// Kind "Kind", id 12 and member "Name" give "Kind[12].Name"; an empty member gives "Kind[12]", the
// object itself, as FindSceneObject asks for it.
std::string SceneObjectPath(std::string_view kind, int32_t id, std::string_view member) {
  std::string path = std::string(kind) + "[" + std::to_string(id) + "]";
  if (!member.empty()) path += "." + std::string(member);
  return path;
}

SceneObjectTarget FindSceneObject(std::string_view kind, int32_t id) {
  const WindowTarget target = FindInWindow(kGroundWindow, SceneObjectPath(kind, id));
  if (!target.problem.empty()) return {nullptr, target.problem, target.later};
  if (!target.viewModel)
    return {nullptr, std::string(kGroundWindow) + " " + std::string(kind) +
                         " is no map of object view models"};
  return {target.viewModel, {}, false};
}

// Compares the printed text, so `expected` must be written as MemberPrinter prints it. A differing
// value and a closed window both wait without end; WithinFrames sets a limit where one is needed.
ScriptedPlayer::Rule MemberShows(std::string window, std::string path, std::string expected) {
  return [window = std::move(window), path = std::move(path), expected = std::move(expected)](
             const game::SpUserWrapper&) -> std::optional<std::string> {
    const ShownMember shown = ReadMember(window, path);
    if (!shown.problem.empty()) {
      if (shown.later) return std::nullopt;
      return shown.problem;
    }
    if (*shown.value != expected) return std::nullopt;
    return "";
  };
}

// Looks at the window services' requests alone, and a request that is still opening counts as
// closed. Use it after the window has been seen open, or it may hold at once.
ScriptedPlayer::Rule WindowClosed(std::string window) {
  return [window = std::move(window)](const game::SpUserWrapper&) -> std::optional<std::string> {
    if (ScriptedWindowOpen(window)) return std::nullopt;
    return "";
  };
}

// Bounds a rule that might wait for ever. With `frames` 3, two unsettled asks wait and the third
// fails with "not within 3 frames"; an answer from the inner rule, good or bad, passes through at
// once, even on the last ask.
ScriptedPlayer::Rule WithinFrames(int32_t frames, std::string what, ScriptedPlayer::Rule rule) {
  // Shared, so copies of the rule count together. The count is not reset, which means a rule that
  // has run out cannot serve a second step.
  auto asked = std::make_shared<int32_t>(0);
  return [frames, what = std::move(what), rule = std::move(rule),
          asked](const game::SpUserWrapper& user) -> std::optional<std::string> {
    std::optional<std::string> answer = rule(user);
    if (answer) return answer;
    if (++*asked < frames) return std::nullopt;
    return what + " not within " + std::to_string(frames) + " frames";
  };
}

// Maps a gesture's three outcomes to the step's start: no problem gives a finished pending, a
// `later` problem gives null, and any other gives a failed pending with its text. An exception
// from `act` fails the step too.
ScriptedPlayer::Step GestureStep(std::string name, std::function<Gesture()> act,
                                 ScriptedPlayer::Rule check) {
  ScriptedPlayer::Step step;
  step.name = std::move(name);
  step.start = [act = std::move(act)]() -> std::shared_ptr<ScriptedPlayer::Pending> {
    Gesture gesture;
    try {
      gesture = act();
    } catch (const std::exception& e) {
      return FailedPending(e.what());
    }
    if (gesture.problem.empty()) return FinishedPending(true);
    if (gesture.later) return nullptr;
    return FailedPending(gesture.problem);
  };
  step.check = std::move(check);
  return step;
}

bool AskWholeState() {
  auto autoRefresh = core::App::Get<game::IAutoRefresh>();
  if (!autoRefresh) return false;
  autoRefresh->SetForceRefreshRequired(true);
  return true;
}

// True once the flag that AskWholeState sets is down again. It is also true when nobody asked, so
// the asking must come first.
bool WholeStateIn() {
  auto autoRefresh = core::App::Get<game::IAutoRefresh>();
  return autoRefresh && !autoRefresh->ForceRefreshRequired();
}

// Holds in two stages. With revision 7 noted before the gesture, asks at 7 wait; the first ask at
// 8 or above requests the whole state and waits again; later asks hold once that request is no
// longer pending. When the request could not be made, `wholeAsked` stays false and the next ask
// tries again.
std::optional<std::string> ServerAnswered(ServerAnswer& answer, const game::SpUserWrapper& user) {
  if (user.Revision() <= answer.revision) return std::nullopt;
  if (!answer.wholeAsked) {
    answer.wholeAsked = AskWholeState();
    return std::nullopt;
  }
  return WholeStateIn() ? std::optional<std::string>("") : std::nullopt;
}

ScriptedPlayer::Step AnsweredGestureStep(std::string name, std::function<Gesture()> act,
                                         ScriptedPlayer::Rule check) {
  // Shared by the start, which writes it, and the check, which reads it and marks the request
  // made.
  auto answer = std::make_shared<ServerAnswer>();
  return GestureStep(
      std::move(name),
      [answer, act = std::move(act)]() -> Gesture {
        // Read before `act`, because ServerAnswered needs a greater revision: taken afterwards, it
        // could already include the change the gesture brought, and the step would wait for
        // another. A busy model puts the gesture off before anything is pressed.
        std::optional<int64_t> now =
            ReadPlayer([](const game::SpUserWrapper& user) { return user.Revision(); });
        if (!now) return {"the model is busy", true};
        *answer = ServerAnswer{*now, false};
        return act();
      },
      [answer,
       check = std::move(check)](const game::SpUserWrapper& user) -> std::optional<std::string> {
        std::optional<std::string> answered = ServerAnswered(*answer, user);
        // The caller's rule is asked after the answer and the whole state are in, so it does not
        // judge the state from before the gesture. Without a rule the answer alone completes the
        // step.
        if (!answered || !answered->empty() || !check) return answered;
        return check(user);
      });
}

ScriptedPlayer::Step AnsweredPressStep(std::string name, std::string window, std::string path,
                                       ScriptedPlayer::Rule check) {
  return AnsweredGestureStep(
      std::move(name),
      [window = std::move(window), path = std::move(path)] { return PressMember(window, path); },
      std::move(check));
}

// The start raises the refresh flag and the check waits for it to fall. While there is no refresh
// service the start is put off, since the check could not hold.
ScriptedPlayer::Step TakeWholeStateStep() {
  return GestureStep(
      "take the server's whole state",
      []() -> Gesture {
        if (!AskWholeState()) return {"no auto refresh yet", true};
        return {};
      },
      [](const game::SpUserWrapper&) -> std::optional<std::string> {
        return WholeStateIn() ? std::optional<std::string>("") : std::nullopt;
      });
}

ScriptedPlayer::Step OpenWindowStep(std::string name, std::string window,
                                    std::function<void()> open, ScriptedPlayer::Rule check) {
  ScriptedPlayer::Step step;
  step.name = std::move(name);
  // Copies `window`, since the check below takes it by move; the start must therefore be set
  // first.
  step.start = [window, open = std::move(open)]() -> std::shared_ptr<ScriptedPlayer::Pending> {
    try {
      open();
    } catch (const std::exception& e) {
      return FailedPending("the window " + window + " did not open: " + e.what());
    }
    return FinishedPending(true);
  };
  step.check = [window = std::move(window), check = std::move(check)](
                   const game::SpUserWrapper& user) -> std::optional<std::string> {
    core::IViewModel* viewModel = WindowViewModel(window);
    // The view model can exist before the window is shown, so the step waits until it is enabled
    // and then asks the caller's rule.
    if (!viewModel || !viewModel->Enabled()) return std::nullopt;
    return check ? check(user) : std::optional<std::string>("");
  };
  return step;
}

ScriptedPlayer::Step ReadStep(std::string name, std::string window, std::string path,
                              std::string expected) {
  ScriptedPlayer::Step step;
  step.name = std::move(name);
  step.start = [window, path]() -> std::shared_ptr<ScriptedPlayer::Pending> {
    const WindowTarget target = FindInWindow(window, path);
    // A path that can never resolve fails here at once. A window or row that is not there yet
    // passes, and the check waits for it.
    if (!target.problem.empty() && !target.later) return FailedPending(target.problem);
    return FinishedPending(true);
  };
  step.check = MemberShows(std::move(window), std::move(path), std::move(expected));
  return step;
}

ScriptedPlayer::Step PressStep(std::string name, std::string window, std::string path,
                               ScriptedPlayer::Rule check) {
  return GestureStep(
      std::move(name),
      [window = std::move(window), path = std::move(path)] { return PressMember(window, path); },
      std::move(check));
}

ScriptedPlayer::Step TapStep(std::string name, std::string window, std::string cell,
                             ScriptedPlayer::Rule check) {
  return GestureStep(
      std::move(name),
      [window = std::move(window), cell = std::move(cell)] { return TapCell(window, cell); },
      std::move(check));
}

ScriptedPlayer::Step DoubleTapStep(std::string name, std::string window, std::string cell,
                                   ScriptedPlayer::Rule check) {
  return GestureStep(
      std::move(name),
      [window = std::move(window), cell = std::move(cell)] { return DoubleTapCell(window, cell); },
      std::move(check));
}

ScriptedPlayer::Step DropStep(std::string name, std::string window, std::string from,
                              std::string to, ScriptedPlayer::Rule check) {
  return GestureStep(
      std::move(name),
      [window = std::move(window), from = std::move(from), to = std::move(to)] {
        return DropCell(window, from, to);
      },
      std::move(check));
}

ScriptedPlayer::Step AnswerStep(DialogRule rule) {
  ScriptedPlayer::Step step;
  // Built before `rule` is moved into the start below. Window "W", text "t" and answer "a" give
  // "answer W~t with a"; without a text the "~" part is left out.
  step.name =
      "answer " + rule.window + (rule.text.empty() ? "" : "~" + rule.text) + " with " + rule.answer;
  step.start = [rule = std::move(rule)]() -> std::shared_ptr<ScriptedPlayer::Pending> {
    ConsoleViews* views = ConsoleViews::Current();
    if (!views) return FailedPending("no dialog policy in this run");
    views->AddRule(rule);
    return FinishedPending(true);
  };
  return step;
}

ScriptedPlayer::Step CloseStartPopupsStep() {
  ScriptedPlayer::Step step;
  step.name = "close the start's popups";
  auto detail = std::make_shared<std::string>();
  step.detail = detail;
  // With no popup open, the usual case for a skip here, the step gives its reason but is marked to
  // be skipped quietly.
  step.quietSkip = true;
  step.skip = [](const game::SpUserWrapper&) -> std::optional<std::string> {
    auto popups = core::App::Get<core::IPopupService>();
    if (!popups || popups->Chain().empty()) return "no popup is open";
    return std::nullopt;
  };
  step.start = [detail]() -> std::shared_ptr<ScriptedPlayer::Pending> {
    auto popups = core::App::Get<core::IPopupService>();
    if (!popups) return FinishedPending(true);
    std::string names;
    // Closes in one pass the popups that are already open and collects their names for the detail
    // text. Popups closed later by the check are not named there.
    for (const auto& request : popups->Chain()) {
      // One still opening closes once it shows: the check waits for it.
      if (!request || !request->Id()) continue;
      const std::shared_ptr<core::INavigation> navigation = request->Navigation();
      if (!navigation || !navigation->IsOpened()) continue;
      navigation->Close();
      names += (names.empty() ? "" : ", ") + request->Name();
    }
    *detail = "close the start's popups: " + names;
    return FinishedPending(true);
  };
  step.check = [](const game::SpUserWrapper&) -> std::optional<std::string> {
    auto popups = core::App::Get<core::IPopupService>();
    if (!popups) return "";
    // Handles the first request of the chain and then waits, so each ask closes at most one popup.
    // One still opening is waited for, and the step holds when the chain is empty, which also
    // covers popups that opened after the start.
    for (const auto& request : popups->Chain()) {
      if (!request || !request->Id()) return std::nullopt;
      const std::shared_ptr<core::INavigation> navigation = request->Navigation();
      if (navigation && navigation->IsOpened()) navigation->Close();
      return std::nullopt;
    }
    return "";
  };
  return step;
}

}  // namespace apps
