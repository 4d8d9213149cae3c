/*
 * Builds the per-class descriptions and, from them, each view model's table of members, commands
 * and inner view models. Enable runs PreEnableImpl, where a derived class is expected to call
 * BuildMembers, then walks the children in that table; Disable walks the same table before
 * DisableImpl. Name lookups read the table too, so they answer with what the fields held at the
 * last read, not with what they hold now.
 */
#include "core/view_models/view_model.h"

#include <algorithm>

#include "base/exceptions.h"
#include "base/format.h"

namespace core {

void ViewModelDescription::AddOwn(const vm_detail::FieldEntry& entry) {
  // Two separate checks, since a field whose type is both a member and a view model belongs in
  // both lists.
  if (entry.Field.Member) Members.push_back(entry.Field);
  if (entry.Field.Inner) ViewModels.push_back(entry.Field);
}

void ViewModelDescription::AddOwn(const vm_detail::CommandEntry& entry) {
  Commands.push_back(entry.Method);
}

void ViewModelDescription::Inherit(const ViewModelDescription& base) {
  for (const MemberField& field : base.Members) {
    if (!field.Private) Members.push_back(field);
  }
  for (const MemberField& field : base.ViewModels) {
    if (!field.Private) ViewModels.push_back(field);
  }
  // Fixed before the loop appends, so base commands are compared with own ones only. With own {A}
  // and base {A, B}, own is 1: A is skipped, B is added, giving {A, B}. The end iterator is
  // recomputed at each step because push_back may reallocate.
  size_t own = Commands.size();
  for (const CommandMethod& command : base.Commands) {
    auto end = Commands.begin() + static_cast<std::ptrdiff_t>(own);
    bool replaced = std::any_of(Commands.begin(), end,
                                [&](const CommandMethod& c) { return c.Name == command.Name; });
    if (!replaced) Commands.push_back(command);
  }
}

const ViewModelDescription& ViewModel::StaticDescription() {
  static const ViewModelDescription description{
      typeid(ViewModel), base::TypeName(typeid(ViewModel), true), {}, {}, {}};
  return description;
}

ViewModel::~ViewModel() = default;

bool ViewModel::TryGetMember(std::string_view name, IViewModelMember*& value) {
  const Members& members = RequiredMembers();
  if (auto found = members.commands.find(name); found != members.commands.end()) {
    value = found->second.get();
    return true;
  }
  return members.members.TryGetValue(name, value);
}

bool ViewModel::TryGetInnerViewModel(std::string_view name, IViewModel*& value) {
  const Members& members = RequiredMembers();
  std::shared_ptr<IViewModel> inner;
  if (!members.viewModels.TryGetValue(name, inner)) return false;
  // The caller gets a bare pointer without a share in ownership; the table's own shared_ptr keeps
  // the object alive until the fields are next read.
  value = inner.get();
  return true;
}

void ViewModel::Enable() {
  PreEnableImpl();
  // By index with a copy per step: a child's Ready may reach views that change this view model.
  for (size_t i = 0; _members && i < _members->activatables.size(); ++i) {
    auto [name, child] = _members->activatables[i];
    if (!child) {
      throw base::InvalidOperationException(
          base::Format("{0}.{1} is empty when it is enabled: set inner view models by OnEnabled",
                       ClassDescription().FullName, name));
    }
    child->Enable();
  }
  PostEnableImpl();
}

void ViewModel::Disable() {
  // Called only for its exception before the first enable; without it the loop would be skipped
  // and DisableImpl would run.
  RequiredMembers();
  for (size_t i = 0; _members && i < _members->activatables.size(); ++i) {
    std::shared_ptr<IViewModel> child = _members->activatables[i].second;
    // An empty entry can be here after an Enable that threw on it, so it is skipped rather than
    // reported again. A child put into a field since the last read is not in the table and is not
    // disabled.
    if (child) child->Disable();
  }
  DisableImpl();
}

bool ViewModel::HasEmptyMembers() const noexcept {
  return !_members || _members->activatables.empty();
}

void ViewModel::ForEachMember(
    const std::function<void(std::string_view, IViewModelMember*)>& fn) const {
  const Members& members = RequiredMembers();
  for (const auto& [name, member] : members.members) fn(name, member);
  for (const auto& [name, command] : members.commands) fn(name, command.get());
}

void ViewModel::BuildMembers() {
  if (_members) {
    ReadFields(*_members);
    return;
  }
  const ViewModelDescription& description = ClassDescription();
  // A class that omits VIEW_MODEL inherits its base's ClassDescription, whose Type names the base;
  // the mismatch stops it from running with its own members silently left out.
  if (description.Type != std::type_index(typeid(*this))) {
    throw base::InvalidOperationException(base::TypeName(typeid(*this), true) +
                                          " does not declare its members");
  }
  std::weak_ptr<ViewModel> owner = weak_from_this();
  if (owner.expired()) {
    throw base::InvalidOperationException("View model must be owned by std::shared_ptr");
  }
  auto members = std::make_unique<Members>();
  members->commands.reserve(description.Commands.size());
  for (const CommandMethod& command : description.Commands) {
    members->commands.Add(command.Name, command.Make(owner));
  }
  ReadFields(*members);
  // Installed only when complete, so an exception above leaves no half-filled table behind.
  _members = std::move(members);
}

void ViewModel::ReadFields(Members& members) {
  const ViewModelDescription& description = ClassDescription();
  base::Dictionary<std::string_view, IViewModelMember*> fields;
  base::Dictionary<std::string_view, std::shared_ptr<IViewModel>> viewModels;
  std::vector<std::pair<std::string_view, std::shared_ptr<IViewModel>>> activatables;
  std::vector<std::shared_ptr<IViewModelMember>> keep;
  fields.reserve(description.Members.size());
  viewModels.reserve(description.ViewModels.size());
  for (const MemberField& field : description.Members) {
    std::shared_ptr<IViewModelMember> holder;
    fields.Add(field.Name, field.Member(*this, &holder));
    if (holder) keep.push_back(std::move(holder));
  }
  for (const MemberField& field : description.ViewModels) {
    std::shared_ptr<IViewModel> inner = field.Inner(*this);
    viewModels.Add(field.Name, inner);
    activatables.emplace_back(field.Name, std::move(inner));
  }
  members.members = std::move(fields);
  members.viewModels = std::move(viewModels);
  members.activatables = std::move(activatables);
  // Replaced last: the old holders are released only after the table's raw pointers to their
  // members are gone.
  members.keep = std::move(keep);
}

const ViewModel::Members& ViewModel::RequiredMembers() const {
  if (!_members) {
    throw base::InvalidOperationException(base::TypeName(typeid(*this), true) +
                                          " has no members before its first enable");
  }
  return *_members;
}

}  // namespace core
