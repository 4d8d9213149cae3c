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
    if (auto view = object.GetComponent<IView>()) {
      _views.emplace_back(view);
      ++currentDepth;
    }
    if (auto master = object.GetComponent<BindingMasterPath>()) {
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
    IView* view = GetView(path);
    if (view && view->DataContext()) return true;
  }
  return false;
}

IView* Pathwalker::GetView(BindingPath* path) {
  const logging::LogContext context{platform::engine::ObjectPath(*_gameObject)};
  if (!path) {
    PathwalkerLog().Error("BindingPath cannot be null", nullptr, &context);
    return nullptr;
  }
  path->Validate();
  if (path->Empty()) {
    PathwalkerLog().Error("BindingPath cannot be empty", nullptr, &context);
    return nullptr;
  }
  if (std::find(_paths.begin(), _paths.end(), path) == _paths.end()) {
    PathwalkerLog().Error("BindingPath is not registered: " + path->ToString(), nullptr, &context);
  }
  if (_views.empty()) {
    PathwalkerLog().Warn("View are not found", nullptr, &context);
    return nullptr;
  }
  std::size_t index = static_cast<std::size_t>(std::max(path->Depth(), 0));
  if (path->IsMaxDepth()) index = _views.size() - 1;
  if (index >= _views.size()) {
    PathwalkerLog().Warn("Incorrect depth for path: " + path->ToString(), nullptr, &context);
    return nullptr;
  }
  auto view = _views[index].Get();
  if (!view) {
    PathwalkerLog().Warn("Cannot find view for path: " + path->ToString(), nullptr, &context);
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
  if (!viewModel) return nullptr;
  const logging::LogContext context{platform::engine::ObjectPath(*_gameObject)};
  IViewModelMember* member = nullptr;
  try {
    IViewModel* current = viewModel;
    auto names = path->GetEnumerator();
    std::string name;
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
    PathwalkerLog().Error(
        base::Format("Could not bind to '{0}' '{1}' for node '{2}', type = {3}", kindName,
                     path->ToString(), ViewText(*view), ViewModelTypeText(*viewModel)),
        std::current_exception(), &context);
    return nullptr;
  }
  if (!member || !isKind(member)) {
    PathwalkerLog().Error(
        base::Format("Could not cast '{0}' to '{1}' for node '{2}', type = {3}", path->ToString(),
                     kindName, ViewText(*view), ViewModelTypeText(*viewModel)),
        nullptr, &context);
    return nullptr;
  }
  return member;
}

}  // namespace core
