#pragma once

// Path resolution for a binding: the paths it registers, the views and master paths above it
// (collected once per binding lifetime by Walk), and the typed finders that resolve a path to a
// view-model member and hand out its view twin. Every view-selection and lookup message is logged
// with the binding's object as context; no finder throws. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/buffered_property.h"
#include "core/view_models/collection.h"
#include "core/view_models/command.h"
#include "core/view_models/map.h"
#include "core/view_models/property.h"
#include "core/view_models/trigger.h"
#include "core/views/binding_path.h"
#include "core/views/view_contracts.h"
#include "platform/engine/object.h"

namespace platform::engine {
class GameObject;
class Transform;
}  // namespace platform::engine

namespace core {

class IgnoreMasterPath;

// A lookup stopped at `Name`.
class NotFoundException : public base::Exception {
 public:
  explicit NotFoundException(std::string name)
      : base::Exception("Name not found: " + name), _name(std::move(name)) {}
  const std::string& Name() const noexcept { return _name; }

 private:
  std::string _name;
};

class IPathRegistrator {
 public:
  virtual ~IPathRegistrator() = default;
  // A missing path is ArgumentNullException "path".
  virtual void Register(BindingPath* path) = 0;
};

// The name of a member kind in the lookup messages ("IProperty<int>").
template <class TMember>
const std::string& MemberKindName() {
  return base::ShortTypeName<TMember>();
}

// The typed finders over one virtual lookup; each gives none when the path cannot be resolved.
class IPathwalker {
 public:
  virtual ~IPathwalker() = default;

  // The member at `path` when it is of the kind `isKind` tells; none otherwise (logged).
  virtual IViewModelMember* FindMember(BindingPath* path, std::string_view kindName,
                                       bool (*isKind)(IViewModelMember*)) = 0;
  // The view the path selects, without a member lookup.
  virtual IView* FindView(BindingPath* path) = 0;

  std::shared_ptr<ViewCommand<>> FindCommand(BindingPath* path) { return FindCommand<NoArg>(path); }
  template <class T>
  std::shared_ptr<ViewCommand<T>> FindCommand(BindingPath* path) {
    auto* member = Find<Command<T>>(path);
    return member ? member->GetViewCommand() : nullptr;
  }
  template <class T>
  std::shared_ptr<ViewProperty<T>> FindProperty(BindingPath* path) {
    auto* member = Find<IProperty<T>>(path);
    return member ? member->GetViewProperty() : nullptr;
  }
  template <class T>
  std::shared_ptr<ViewBufferedProperty<T>> FindBufferedProperty(BindingPath* path) {
    auto* member = Find<IBufferedProperty<T>>(path);
    return member ? member->GetViewProperty() : nullptr;
  }
  std::shared_ptr<ViewCollection> FindCollection(BindingPath* path) {
    auto* member = Find<ICollection>(path);
    return member ? member->GetViewCollection() : nullptr;
  }
  template <class TKey>
  std::shared_ptr<ViewMap<TKey>> FindMap(BindingPath* path) {
    auto* member = Find<IMap<TKey>>(path);
    return member ? member->GetViewMap() : nullptr;
  }
  std::shared_ptr<ViewTrigger> FindTrigger(BindingPath* path) {
    auto* member = Find<ITrigger>(path);
    return member ? member->GetViewTrigger() : nullptr;
  }

 private:
  template <class TMember>
  TMember* Find(BindingPath* path) {
    auto* member = FindMember(path, MemberKindName<TMember>(), [](IViewModelMember* found) {
      return dynamic_cast<TMember*>(found) != nullptr;
    });
    return dynamic_cast<TMember*>(member);
  }
};

class Pathwalker final : public IPathRegistrator, public IPathwalker {
 public:
  // `gameObject` is the binding's object: the context of every message and where the walk
  // starts; `ignoreComponent` its IgnoreMasterPath or none.
  Pathwalker(platform::engine::GameObject& gameObject,
             platform::engine::ObjectRef<IgnoreMasterPath> ignoreComponent);

  void Register(BindingPath* path) override;
  // Collects the views (nearest first) and adds the master paths to the registered paths.
  void Walk();
  // A registered path leads to a view with a data context; the first success ends the search.
  bool HasAnyBindData();

  IViewModelMember* FindMember(BindingPath* path, std::string_view kindName,
                               bool (*isKind)(IViewModelMember*)) override;
  IView* FindView(BindingPath* path) override { return GetView(path); }
  // The views the walk collected, nearest first.
  const std::vector<platform::engine::ObjectRef<IView>>& Views() const { return _views; }

 private:
  IView* GetView(BindingPath* path);

  platform::engine::GameObject* _gameObject;  // the binding's, which owns this walker
  platform::engine::ObjectRef<IgnoreMasterPath> _ignoreComponent;
  std::vector<BindingPath*> _paths;  // fields of the binding, which owns this walker
  std::vector<platform::engine::ObjectRef<IView>> _views;
};

// The text a lookup message gives for a view: its object's path and its type,
// "Layers/Popups/AlertPopup (Window<AlertPopupViewModel>)".
std::string ViewText(const IView& view);

}  // namespace core
