#include "support/views/binding_path_lint.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <typeinfo>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "core/view_models/navigation/window.h"
#include "core/view_models/view_model.h"
#include "core/views/binding.h"
#include "core/views/binding_path.h"
#include "core/views/ignore_master_path.h"
#include "core/views/pathwalker.h"
#include "core/views/view_contracts.h"
#include "platform/engine/game_object.h"

namespace core::test {
namespace {

// Collects the paths a binding registers.
class LintPathCollector final : public IPathRegistrator {
 public:
  void Register(BindingPath* path) override {
    if (!path) throw base::ArgumentNullException("path");
    paths.push_back(path);
  }
  std::vector<BindingPath*> paths;
};

struct UnknownPathName {
  std::string name;
  std::string viewModelType;
};

template <class TEntries>
bool NamesEntry(const TEntries& entries, std::string_view name) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const auto& entry) { return entry.Name == name; });
}

// The names of `path` looked up as the pathwalker looks them up (master names first; a command
// or member ends the path, an inner view model descends), each against the class that holds it
// while the classes are known; the first name a known class lacks.
std::optional<UnknownPathName> FirstUnknownPathName(const ViewModelDescription& viewModel,
                                                    BindingPath& path) {
  const ViewModelDescription* current = &viewModel;
  auto names = path.GetEnumerator();
  while (current && names.CanMoveNext()) {
    names.MoveNext();
    const std::string* next = names.Current();
    const std::string_view name = next ? std::string_view(*next) : std::string_view();
    if (NamesEntry(current->Commands, name) || NamesEntry(current->Members, name)) {
      return std::nullopt;
    }
    const auto inner = std::find_if(current->ViewModels.begin(), current->ViewModels.end(),
                                    [&](const MemberField& field) { return field.Name == name; });
    if (inner == current->ViewModels.end()) {
      return UnknownPathName{std::string(name), current->FullName};
    }
    current = inner->InnerDescription ? inner->InnerDescription() : nullptr;
  }
  return std::nullopt;
}

// The view `path` selects among the walked views when it lies inside the template; none when
// the path selects none or only the run time knows which.
std::shared_ptr<IView> LintedView(const std::vector<platform::engine::ObjectRef<IView>>& views,
                                  BindingPath& path) {
  if (views.empty()) return nullptr;
  if (path.IsMaxDepth()) {
    auto topmost = views.back().Get();
    return dynamic_cast<IWindow*>(topmost.get()) ? topmost : nullptr;
  }
  const auto index = static_cast<std::size_t>(std::max(path.Depth(), 0));
  return index < views.size() ? views[index].Get() : nullptr;
}

void LintBindingPaths(Binding& binding, std::vector<std::string>& findings) {
  LintPathCollector collector;
  binding.RegisterPathsTo(collector);
  if (collector.paths.empty()) return;
  auto& object = binding.Owner();
  Pathwalker walker(object, object.GetComponent<IgnoreMasterPath>());
  std::deque<BindingPath> copies;  // the walk adds master names to what it is given
  for (BindingPath* path : collector.paths) {
    copies.push_back(*path);
    walker.Register(&copies.back());
  }
  walker.Walk();
  for (BindingPath& path : copies) {
    path.Validate();
    if (path.Empty()) continue;
    const auto view = LintedView(walker.Views(), path);
    const auto* typed = dynamic_cast<const ITypedView*>(view.get());
    const ViewModelDescription* viewModel = typed ? typed->ViewModelType() : nullptr;
    if (!viewModel) continue;
    if (const auto unknown = FirstUnknownPathName(*viewModel, path)) {
      findings.push_back(platform::engine::ObjectPath(object) + " (" +
                         base::TypeName(typeid(binding), false) + "): '" + path.ToString() +
                         "': no member or inner view model '" + unknown->name + "' in " +
                         unknown->viewModelType);
    }
  }
}

}  // namespace

std::vector<std::string> BindingPathFindings(const platform::engine::GameObject& root) {
  std::vector<std::shared_ptr<Binding>> bindings;
  root.GetComponentsInChildren(bindings, true);
  std::vector<std::string> findings;
  for (const auto& binding : bindings) LintBindingPaths(*binding, findings);
  return findings;
}

}  // namespace core::test
