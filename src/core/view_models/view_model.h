#pragma once

// The view-model base: members found by name without run-time reflection, and inner view models
// enabled and disabled with their parent.
//
// A class lists its members once, inside the class, one entry per member, in declaration order:
//
//   class BankFormViewModel final : public RootSimpleViewModel {
//    public:
//     StringProperty Balance;
//     std::shared_ptr<CountdownTimerViewModel> Timer = std::make_shared<CountdownTimerViewModel>();
//     VIEW_MODEL(BankFormViewModel, RootSimpleViewModel,
//                VM_FIELD(Balance), VM_FIELD(Timer), VM_FIELD(_hidden, vm::Private),
//                VM_COMMAND(SelectTab));
//    private:
//     void SelectTab(int32_t tab);  // a Command<int32_t> named "SelectTab"
//   };
//
// VM_FIELD classifies the field by its type: a member (IViewModelMember, or a shared_ptr holder
// of one, which may be replaced while disabled), an inner view model (a shared_ptr holder of an
// IViewModel), or both; anything else does not compile. VM_COMMAND takes a method of no or one
// parameter. A class's description lists its own entries first, then its base's that are not
// private; an own command replaces an inherited one of the same name (a pointer to a virtual
// method calls the override). Names are the field and method names.
//
// Ownership: view models are made by std::make_shared only (commands and refresh entries reach
// them through weak_ptr); members are plain data members whose addresses are their identities;
// inner view models are shared holders. The member table is built at the first enable (commands
// made once), re-read at every later enable.
// Threads: main thread only. Descriptions are function-local statics, built once on any thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/dictionary.h"
#include "base/event_handlers.h"
#include "base/type_name.h"
#include "core/view_models/command.h"
#include "core/view_models/queue_roles.h"
#include "core/view_models/value_equality.h"

namespace core {

class IActivatable {
 public:
  virtual ~IActivatable() = default;
  virtual bool Enabled() const = 0;
  virtual void Enable() = 0;
  virtual void Disable() = 0;
};

class IViewModel : public virtual IActivatable {
 public:
  // Commands first, then member fields; true with nullptr for an empty holder field.
  virtual bool TryGetMember(std::string_view name, IViewModelMember*& value) = 0;
  virtual bool TryGetInnerViewModel(std::string_view name, IViewModel*& value) = 0;
};

class IRootViewModel : public virtual IViewModel {
 public:
  // Raised when the view model is ready to be bound (at the end of every enable).
  virtual base::MulticastEvent<>& Ready() = 0;
};

class INavigation;  // core/view_models/navigation

class IWindowViewModel : public virtual IRootViewModel {
 public:
  // The window hands over its navigation at every opening.
  virtual void SetNavigation(std::shared_ptr<INavigation> navigation) = 0;
};

class ViewModel;
struct ViewModelDescription;

// One listed field of a view-model class.
struct MemberField {
  std::string_view Name;
  // The member, or null when the field is not of a member type; a holder's shared_ptr goes into
  // `keep` so that a replaced member lives until the next rebuild.
  IViewModelMember* (*Member)(ViewModel&, std::shared_ptr<IViewModelMember>* keep);
  // The inner view model, or null when the field is not of a view-model type.
  std::shared_ptr<IViewModel> (*Inner)(ViewModel&);
  bool Private;
  // The description of the inner view model's class when the field's type fixes it (a final
  // class); null when only the run time knows it, and for fields that are members only.
  const ViewModelDescription* (*InnerDescription)() = nullptr;
};

// One listed command method.
struct CommandMethod {
  std::string_view Name;
  std::unique_ptr<IViewModelMember> (*Make)(const std::weak_ptr<ViewModel>& owner);
};

namespace vm_detail {
struct FieldEntry {
  MemberField Field;
};
struct CommandEntry {
  CommandMethod Method;
};
}  // namespace vm_detail

// The members of one concrete view-model class.
struct ViewModelDescription {
  std::type_index Type;
  std::string FullName;
  std::vector<MemberField> Members;     // own entries first, then the base's non-private ones
  std::vector<MemberField> ViewModels;  // the same order
  std::vector<CommandMethod> Commands;  // an own command replaces an inherited one of that name

  template <class Self, class... Entries>
  static ViewModelDescription Make(const ViewModelDescription& base, const Entries&... entries) {
    ViewModelDescription description{typeid(Self), base::TypeName(typeid(Self), true), {}, {}, {}};
    (description.AddOwn(entries), ...);
    description.Inherit(base);
    return description;
  }

 private:
  void AddOwn(const vm_detail::FieldEntry& entry);
  void AddOwn(const vm_detail::CommandEntry& entry);
  void Inherit(const ViewModelDescription& base);
};

namespace vm {
struct PrivateTag {};
// A field hidden from derived classes (a base's private field).
inline constexpr PrivateTag Private{};
}  // namespace vm

namespace vm_detail {

template <class>
struct FieldPointer;
template <class C, class F>
struct FieldPointer<F C::*> {
  using Class = C;
  using Type = F;
};

template <class F>
struct HolderOf {
  using Element = void;
};
template <class X>
struct HolderOf<std::shared_ptr<X>> {
  using Element = X;
};

template <class F>
inline constexpr bool IsMemberField =
    std::is_base_of_v<IViewModelMember, F> ||
    (IsSharedPtrV<F> && std::is_base_of_v<IViewModelMember, typename HolderOf<F>::Element>);
template <class F>
inline constexpr bool IsInnerField =
    IsSharedPtrV<F>&& std::is_base_of_v<IViewModel, typename HolderOf<F>::Element>;

template <auto M>
IViewModelMember* GetMember(ViewModel& vm, std::shared_ptr<IViewModelMember>* keep) {
  using P = FieldPointer<decltype(M)>;
  auto& self = static_cast<typename P::Class&>(vm);
  if constexpr (std::is_base_of_v<IViewModelMember, typename P::Type>) {
    return &(self.*M);
  } else {
    const auto& holder = self.*M;
    if (keep) *keep = holder;
    return holder.get();
  }
}

template <auto M>
std::shared_ptr<IViewModel> GetInner(ViewModel& vm) {
  using P = FieldPointer<decltype(M)>;
  return static_cast<typename P::Class&>(vm).*M;
}

template <class X>
const ViewModelDescription* DescriptionOfFinal() {
  return &X::StaticDescription();
}

template <auto M>
FieldEntry MakeField(std::string_view name, bool isPrivate) {
  static_assert(std::is_member_object_pointer_v<decltype(M)>, "VM_FIELD takes a data member");
  using F = typename FieldPointer<decltype(M)>::Type;
  static_assert(IsMemberField<F> || IsInnerField<F>,
                "VM_FIELD takes a view-model member or a shared_ptr to a member or a view model");
  MemberField field{name, nullptr, nullptr, isPrivate, nullptr};
  if constexpr (IsMemberField<F>) field.Member = &GetMember<M>;
  if constexpr (IsInnerField<F>) {
    field.Inner = &GetInner<M>;
    using X = typename HolderOf<F>::Element;
    if constexpr (std::is_final_v<X> && std::is_base_of_v<ViewModel, X>) {
      field.InnerDescription = &DescriptionOfFinal<X>;
    }
  }
  return FieldEntry{field};
}

template <auto M>
FieldEntry Field(std::string_view name) {
  return MakeField<M>(name, false);
}
template <auto M>
FieldEntry Field(std::string_view name, vm::PrivateTag) {
  return MakeField<M>(name, true);
}

template <class>
struct MethodPointer;
// NOLINTBEGIN(bugprone-macro-parentheses): the qualifiers are cv and noexcept, not expressions.
#define VM_DETAIL_METHOD_POINTER_(qualifiers)       \
  template <class C, class R, class... A>           \
  struct MethodPointer<R (C::*)(A...) qualifiers> { \
    using Class = C;                                \
    using Args = std::tuple<A...>;                  \
  };
VM_DETAIL_METHOD_POINTER_()
VM_DETAIL_METHOD_POINTER_(const)
VM_DETAIL_METHOD_POINTER_(noexcept)
VM_DETAIL_METHOD_POINTER_(const noexcept)
#undef VM_DETAIL_METHOD_POINTER_
// NOLINTEND(bugprone-macro-parentheses)

template <class>
inline constexpr bool kUnsupportedParameters = false;

template <auto M>
std::unique_ptr<IViewModelMember> MakeCommand(const std::weak_ptr<ViewModel>& owner) {
  using P = MethodPointer<decltype(M)>;
  using C = typename P::Class;
  constexpr std::size_t count = std::tuple_size_v<typename P::Args>;
  if constexpr (count == 0) {
    return std::make_unique<Command<>>([owner] {
      if (auto self = owner.lock()) (static_cast<C&>(*self).*M)();
    });
  } else if constexpr (count == 1) {
    using Arg = std::remove_cvref_t<std::tuple_element_t<0, typename P::Args>>;
    return std::make_unique<Command<Arg>>([owner](const Arg& value) {
      if (auto self = owner.lock()) (static_cast<C&>(*self).*M)(value);
    });
  } else {
    static_assert(kUnsupportedParameters<decltype(M)>,
                  "Method has not supported parameters count.");
    return nullptr;
  }
}

template <auto M>
CommandEntry CommandOf(std::string_view name) {
  static_assert(std::is_member_function_pointer_v<decltype(M)>, "VM_COMMAND takes a method");
  return CommandEntry{CommandMethod{name, &MakeCommand<M>}};
}

}  // namespace vm_detail

// NOLINTBEGIN(bugprone-macro-parentheses): Self and Base are class names, not expressions.
#define VIEW_MODEL(Self, Base, ...)                                           \
 public:                                                                      \
  static const ::core::ViewModelDescription& StaticDescription() {            \
    using vm_self [[maybe_unused]] = Self;                                    \
    static const auto description = ::core::ViewModelDescription::Make<Self>( \
        Base::StaticDescription() __VA_OPT__(, ) __VA_ARGS__);                \
    return description;                                                       \
  }                                                                           \
  const ::core::ViewModelDescription& ClassDescription() const override {     \
    return StaticDescription();                                               \
  }
// NOLINTEND(bugprone-macro-parentheses)
#define VM_FIELD(m, ...) ::core::vm_detail::Field<&vm_self::m>(#m __VA_OPT__(, ) __VA_ARGS__)
#define VM_COMMAND(m) ::core::vm_detail::CommandOf<&vm_self::m>(#m)

class ViewModel : public virtual IViewModel, public std::enable_shared_from_this<ViewModel> {
 public:
  // The empty root of every description.
  static const ViewModelDescription& StaticDescription();
  // The description of the object's own class.
  virtual const ViewModelDescription& ClassDescription() const { return StaticDescription(); }

  ViewModel(const ViewModel&) = delete;
  ViewModel& operator=(const ViewModel&) = delete;
  ~ViewModel() override;

  // Before the first enable both are InvalidOperationException (views bind after Ready).
  bool TryGetMember(std::string_view name, IViewModelMember*& value) final;
  bool TryGetInnerViewModel(std::string_view name, IViewModel*& value) final;

  // PreEnableImpl, then each inner view model in field order, then PostEnableImpl. An inner
  // field still empty there is InvalidOperationException; the rest do not run.
  void Enable() final;
  // Each inner view model, then DisableImpl. Before the first enable InvalidOperationException.
  void Disable() final;

  // True when the members were never built or there are no inner view models.
  bool HasEmptyMembers() const noexcept;

  // The member fields in declaration order (nullptr for an empty holder), then the commands.
  void ForEachMember(const std::function<void(std::string_view, IViewModelMember*)>& fn) const;

 protected:
  ViewModel() = default;

  virtual void PreEnableImpl() = 0;
  virtual void PostEnableImpl() = 0;
  virtual void DisableImpl() = 0;

  // Builds the member table at the first call (the class must list its members and the view
  // model be owned by a shared_ptr), re-reads the fields at every later one.
  void BuildMembers();

  // A typed weak reference to this view model, for asynchronous callbacks.
  template <class Self>
  std::weak_ptr<Self> WeakFrom(Self* self) {
    (void)self;
    return std::static_pointer_cast<Self>(weak_from_this().lock());
  }

 private:
  struct Members {
    base::Dictionary<std::string_view, IViewModelMember*> members;
    base::Dictionary<std::string_view, std::unique_ptr<IViewModelMember>> commands;
    base::Dictionary<std::string_view, std::shared_ptr<IViewModel>> viewModels;
    std::vector<std::pair<std::string_view, std::shared_ptr<IViewModel>>> activatables;
    std::vector<std::shared_ptr<IViewModelMember>> keep;  // replaced holders live until here
  };

  const Members& RequiredMembers() const;
  void ReadFields(Members& members);

  std::unique_ptr<Members> _members;
};

// The description of the view-model class TViewModel, which lists what bindings may name in a
// view model made as a TViewModel; null for a class that is not a ViewModel.
template <class TViewModel>
const ViewModelDescription* StaticDescriptionOf() {
  if constexpr (std::is_base_of_v<ViewModel, TViewModel>) {
    return &TViewModel::StaticDescription();
  } else {
    return nullptr;
  }
}

// Something a row of selectable view models keeps the selected one of (tabs, language rows).
class ISelectable {
 public:
  virtual ~ISelectable() = default;
  virtual bool Selected() const = 0;
  virtual void SetSelected(bool value) = 0;
  virtual int32_t Id() const = 0;
};

}  // namespace core
