/*
 * Resolves a binding's paths against the views on its object and that object's ancestors. Paths
 * must be registered before Walk, which takes its search depth from them, fills the view list and
 * hands them the master paths it meets. GetView then picks a view from that list by the path's
 * depth, and FindMember steps name by name from that view's view model to a member. A path that
 * cannot be resolved gives null.
 */
#include "core/views/pathwalker.h"

#include <algorithm>
#include <exception>

#include "base/format.h"
#include "base/type_name.h"
#include "core/views/binding_master_path.h"
#include "core/views/ignore_master_path.h"
#include "logging/log.h"
#include "logging/log_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace core {

namespace {

logging::ILog& PathwalkerLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("Pathwalker");
  return log;
}

// A message with the binding's object as context: its path is read only when there is one.
void PathwalkerError(const platform::engine::GameObject& object, std::string_view message,
                     const std::exception_ptr& exception = nullptr) {
  const logging::LogContext context{platform::engine::ObjectPath(object)};
  PathwalkerLog().Error(message, exception, &context);
}
void PathwalkerWarn(const platform::engine::GameObject& object, std::string_view message) {
  const logging::LogContext context{platform::engine::ObjectPath(object)};
  PathwalkerLog().Warn(message, nullptr, &context);
}

// The run-time type of a view model, as its description names it.
std::string ViewModelTypeText(IViewModel& viewModel) {
  if (auto* described = dynamic_cast<ViewModel*>(&viewModel)) {
    return described->ClassDescription().FullName;
  }
  return base::TypeName(typeid(viewModel), true);
}

}  // namespace

std::string ViewText(const IView& view) {
  std::string text;
  // A view that is no component, or has no owner, yields only its type in parentheses.
  if (const auto* component = dynamic_cast<const platform::engine::Component*>(&view);
      component && component->HasOwner()) {
    text = platform::engine::ObjectPath(component->Owner()) + " ";
  }
  return text + "(" + base::TypeName(typeid(view), false) + ")";
}

Pathwalker::Pathwalker(platform::engine::GameObject& gameObject,
                       platform::engine::ObjectRef<IgnoreMasterPath> ignoreComponent)
    : _gameObject(&gameObject), _ignoreComponent(std::move(ignoreComponent)) {}

void Pathwalker::Register(BindingPath* path) {
  if (!path) throw base::ArgumentNullException("path");
  _paths.push_back(path);
}

void Pathwalker::Walk() {
  int32_t maxDepth = 0;
  for (BindingPath* path : _paths) {
    path->ClearMasterPaths();
    maxDepth = std::max(maxDepth, path->Depth());
  }
  const auto ignoreComponent = _ignoreComponent.Get();
  int32_t ignore = ignoreComponent ? ignoreComponent->IgnoreCount : -1;
  int32_t currentDepth = 0;
  for (platform::engine::Transform* transform = &_gameObject->GetTransform();
       transform && currentDepth <= maxDepth; transform = transform->Parent()) {
    const auto& object = transform->Owner();
    // The view is counted before the master path on the same object is looked at, so that master
    // path belongs to the next depth: one beside the nearest view reaches paths of depth 1, not
    // depth 0.
    if (auto view = object.GetComponent<IView>()) {
      _views.emplace_back(view);
      ++currentDepth;
    }
    if (auto master = object.GetComponent<BindingMasterPath>()) {
      // An IgnoreCount of 2 skips the two nearest master paths (noted is 2, then 1) and applies
      // them from the third on (noted is 0). Without the component the count starts at -1, so none
      // is skipped.
      const int32_t noted = ignore--;
      if (noted > 0) continue;
      for (BindingPath* path : _paths) {
        if (std::max(path->Depth(), 0) == currentDepth) path->AddMasterPath(master->MasterPath);
      }
    }
  }
}

bool Pathwalker::HasAnyBindData() {
  for (BindingPath* path : _paths) {
    // GetView logs the paths it cannot resolve even in this check, up to the first that succeeds.
    IView* view = GetView(path);
    if (view && view->DataContext()) return true;
  }
  return false;
}

IView* Pathwalker::GetView(BindingPath* path) {
  if (!path) {
    PathwalkerError(*_gameObject, "BindingPath cannot be null");
    return nullptr;
  }
  path->Validate();
  if (path->Empty()) {
    PathwalkerError(*_gameObject, "BindingPath cannot be empty");
    return nullptr;
  }
  // Only logged, the lookup goes on; yet an unregistered path added nothing to Walk's search depth
  // and got no master paths from it.
  if (std::find(_paths.begin(), _paths.end(), path) == _paths.end()) {
    PathwalkerError(*_gameObject, "BindingPath is not registered: " + path->ToString());
  }
  if (_views.empty()) {
    PathwalkerWarn(*_gameObject, "View are not found");
    return nullptr;
  }
  std::size_t index = static_cast<std::size_t>(std::max(path->Depth(), 0));
  if (path->IsMaxDepth()) index = _views.size() - 1;
  if (index >= _views.size()) {
    PathwalkerWarn(*_gameObject, "Incorrect depth for path: " + path->ToString());
    return nullptr;
  }
  auto view = _views[index].Get();
  if (!view) {
    PathwalkerWarn(*_gameObject, "Cannot find view for path: " + path->ToString());
    return nullptr;
  }
  return view.get();  // the component lives while its object is alive in the tree
}

IViewModelMember* Pathwalker::FindMember(BindingPath* path, std::string_view kindName,
                                         bool (*isKind)(IViewModelMember*)) {
  IView* view = GetView(path);
  if (!view) return nullptr;
  IDataContext* dataContext = view->DataContext();
  IViewModel* viewModel = dataContext ? dataContext->ViewModel() : nullptr;
  // A missing data context or view model gives none without a message, unlike the failures below.
  if (!viewModel) return nullptr;
  IViewModelMember* member = nullptr;
  try {
    IViewModel* current = viewModel;
    auto names = path->GetEnumerator();
    std::string name;
    // Each name is tried as a member first and as an inner view model second. For "Details.Count"
    // with an inner view model Details, the first name moves current inward, then Count is found
    // and ends the loop. The path "Details" alone runs out of names and throws with that name.
    for (;;) {
      if (!names.CanMoveNext()) throw NotFoundException(name);
      names.MoveNext();
      const std::string* next = names.Current();
      name = next ? *next : std::string();
      if (current->TryGetMember(name, member)) break;
      IViewModel* inner = nullptr;
      if (!current->TryGetInnerViewModel(name, inner) || !inner) throw NotFoundException(name);
      current = inner;
    }
  } catch (...) {
    // The type logged is that of the view model the search started from, not of the inner one
    // where it stopped.
    PathwalkerError(
        *_gameObject,
        base::Format("Could not bind to '{0}' '{1}' for node '{2}', type = {3}", kindName,
                     path->ToString(), ViewText(*view), ViewModelTypeText(*viewModel)),
        std::current_exception());
    return nullptr;
  }
  if (!member || !isKind(member)) {
    PathwalkerError(
        *_gameObject,
        base::Format("Could not cast '{0}' to '{1}' for node '{2}', type = {3}", path->ToString(),
                     kindName, ViewText(*view), ViewModelTypeText(*viewModel)));
    return nullptr;
  }
  return member;
}

}  // namespace core
