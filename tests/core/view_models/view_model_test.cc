/*
 * Exercises the member table that VIEW_MODEL declares and the enable and disable cycle built on
 * it, using small view models defined here. The view models write their hooks into one journal
 * through a raw pointer, so a single comparison checks the order between a parent and its inner
 * view models. Names can be looked up once Enable() has run and not before, so the tests enable
 * first and then resolve or press. A press is deferred: Frame() has to run before its effect can
 * be asserted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/trigger.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "support/error_text.h"
#include "support/view_models/test_binder.h"
#include "support/view_models/view_model_test_app.h"

namespace core {
namespace {

using Strings = std::vector<std::string>;

// Notes its hooks as "<name>.<hook>".
class Noted {
 public:
  // Not owned, and optional: while it is null Note() does nothing, so the plain `base` objects in
  // the tests run their hooks silently. When set, it must outlive the view model.
  Strings* journal = nullptr;
  std::string name;

 protected:
  void Note(const char* hook) const {
    if (journal) journal->push_back(name + "." + hook);
  }
};

class ChildViewModel final : public RootSimpleViewModel, public Noted {
 public:
  IntProperty Count;
  VIEW_MODEL(ChildViewModel, RootSimpleViewModel, VM_FIELD(Count))

 protected:
  void OnEnabled() override { Note("OnEnabled"); }
  void OnDisabled() override { Note("OnDisabled"); }
  // Notes the hook first and then forwards to the base, so that the override adds to the ready
  // step and does not replace it.
  void OnReady() override {
    Note("OnReady");
    RootSimpleViewModel::OnReady();
  }
};

class BaseViewModel : public RootSimpleViewModel, public Noted {
 public:
  IntProperty Shared;
  std::vector<std::string> closes;
  // `vm::Private` keeps `_secret` in this class's own listing but out of those of derived classes.
  // Access in C++ plays no part for commands: Rename is a private method and is still inherited as
  // a command.
  VIEW_MODEL(BaseViewModel, RootSimpleViewModel, VM_FIELD(Shared), VM_FIELD(_secret, vm::Private),
             VM_COMMAND(Close), VM_COMMAND(Rename))

  virtual void Close() { closes.push_back("base"); }

 protected:
  void OnEnabled() override { Note("OnEnabled"); }
  void OnDisabled() override { Note("OnDisabled"); }

 private:
  // Leaves a trace of whether a name arrived: 1 for a name, 0 for nullopt.
  void Rename(const std::optional<std::string>& name) { _secret.Set(name ? 1 : 0); }
  IntProperty _secret;
};

// Puts a class template between the base and the form, so that the table is also collected through
// a templated level; its Tag is listed after the form's own fields and before Shared.
template <class T>
class TaggedViewModel : public BaseViewModel {
 public:
  Property<T> Tag;
  VIEW_MODEL(TaggedViewModel, BaseViewModel, VM_FIELD(Tag))
};

class FormViewModel final : public TaggedViewModel<int32_t> {
 public:
  StringProperty Title;
  Trigger Flash;
  // Held by pointer so that a test can swap the object behind an unchanged name and see when the
  // table picks up the new one.
  std::shared_ptr<IntProperty> Replaceable = std::make_shared<IntProperty>();
  std::shared_ptr<ChildViewModel> First = std::make_shared<ChildViewModel>();
  std::shared_ptr<ChildViewModel> Second;  // set in OnEnabled
  std::vector<int32_t> selected;
  VIEW_MODEL(FormViewModel, TaggedViewModel<int32_t>, VM_FIELD(Title), VM_FIELD(Flash),
             VM_FIELD(Replaceable), VM_FIELD(First), VM_FIELD(Second), VM_COMMAND(Select),
             VM_COMMAND(Shared), VM_COMMAND(Close))

  void Close() override { closes.push_back("form"); }

 protected:
  // Second is filled here because the inner view models are collected after this hook; an inner
  // pointer still empty by then makes Enable() throw, as NoInnerViewModel shows. The null check
  // keeps the same object when the form is enabled again. The base call is what notes
  // "form.OnEnabled".
  void OnEnabled() override {
    BaseViewModel::OnEnabled();
    if (!Second) {
      Second = std::make_shared<ChildViewModel>();
      Second->journal = journal;
      Second->name = "second";
    }
  }

 private:
  void Select(int32_t tab) noexcept { selected.push_back(tab); }
  void Shared() const {}  // a command hides the inherited field of the name
};

// Lists nothing: the base's description stands for it.
class UndeclaredViewModel final : public RootSimpleViewModel {};

// Leaves Missing null through the whole enabling, which Enable() must refuse.
class NoInnerViewModel final : public RootSimpleViewModel {
 public:
  std::shared_ptr<ChildViewModel> Missing;
  VIEW_MODEL(NoInnerViewModel, RootSimpleViewModel, VM_FIELD(Missing))
};

// Lists a field under a name that the base already uses for a field. FormViewModel reuses the same
// name for a command, which is accepted; two fields of one name make Enable() throw.
class DuplicateViewModel final : public BaseViewModel {
 public:
  IntProperty Shared;
  VIEW_MODEL(DuplicateViewModel, BaseViewModel, VM_FIELD(Shared))
};

// Keeps the visiting order and any repeated names, so a test can compare both.
Strings Names(const ViewModel& viewModel) {
  Strings names;
  viewModel.ForEachMember(
      [&](std::string_view name, IViewModelMember*) { names.emplace_back(name); });
  return names;
}

class ViewModelTest : public test::ViewModelTestApp {
 protected:
  // Returns the form not yet enabled. Second does not exist at this point and gets its journal and
  // name in the form's OnEnabled.
  std::shared_ptr<FormViewModel> MakeForm() {
    auto form = std::make_shared<FormViewModel>();
    form->journal = &journal;
    form->name = "form";
    form->First->journal = &journal;
    form->First->name = "first";
    return form;
  }
  Strings journal;
};

TEST_F(ViewModelTest, MembersAreNamedOwnFirstWithoutTheBasesPrivatesAndCommandsLast) {
  auto form = MakeForm();
  form->Enable();
  // The first "Shared" is the inherited field and the second is the form's command. First and
  // Second are absent because inner view models are not members.
  EXPECT_EQ(Names(*form), (Strings{"Title", "Flash", "Replaceable", "Tag", "Shared", "Select",
                                   "Shared", "Close", "Rename"}));
  auto base = std::make_shared<BaseViewModel>();
  base->Enable();
  EXPECT_EQ(Names(*base), (Strings{"Shared", "_secret", "Close", "Rename"}));

  IViewModelMember* member = nullptr;
  // With a field and a command of one name, lookup by name yields the command, although the
  // listing shows both.
  ASSERT_TRUE(form->TryGetMember("Shared", member));
  EXPECT_NE(dynamic_cast<Command<>*>(member), nullptr);
  EXPECT_FALSE(form->TryGetMember("_secret", member));
  EXPECT_FALSE(form->TryGetMember("First", member));
  IViewModel* inner = nullptr;
  ASSERT_TRUE(form->TryGetInnerViewModel("Second", inner));
  EXPECT_EQ(inner, form->Second.get());
  EXPECT_EQ(test::TestBinder::Resolve(*form, "First.Count"), &form->First->Count);
  // Resolution stops at the first segment that is a member, so what follows "Title" has no effect;
  // an unknown first segment throws instead.
  EXPECT_EQ(test::TestBinder::Resolve(*form, "Title.Ignored"), &form->Title);
  EXPECT_THROW(test::TestBinder::Resolve(*form, "Nothing.Count"), base::KeyNotFoundException);
}

TEST_F(ViewModelTest, EnablingTwiceEnablesOnceAndIsReadyTwiceWithInnerViewModelsAfterTheParent) {
  auto form = MakeForm();
  int ready = 0;
  form->Ready().Subscribe([&] { ++ready; });
  form->Enable();
  form->Enable();
  EXPECT_EQ(ready, 2);
  // The first five entries belong to the first Enable(). The second call adds just the two OnReady
  // entries, without another OnEnabled.
  EXPECT_EQ(journal,
            (Strings{"form.OnEnabled", "first.OnEnabled", "first.OnReady", "second.OnEnabled",
                     "second.OnReady", "first.OnReady", "second.OnReady"}));
  EXPECT_TRUE(form->Second->Enabled());
  journal.clear();
  form->Disable();
  // Disabling runs the other way round from enabling: inner view models first, the parent last.
  EXPECT_EQ(journal, (Strings{"first.OnDisabled", "second.OnDisabled", "form.OnDisabled"}));
  EXPECT_FALSE(form->Enabled());
  EXPECT_FALSE(form->First->Enabled());
}

TEST_F(ViewModelTest, FieldsReplacedWhileDisabledResolveToTheNewObjectsAfterTheNextEnable) {
  auto form = MakeForm();
  form->Enable();
  form->Disable();
  auto old = form->Replaceable;
  form->Replaceable = std::make_shared<IntProperty>();
  form->First = std::make_shared<ChildViewModel>();
  EXPECT_EQ(test::TestBinder::Resolve(*form, "Replaceable"), old.get());  // kept until a rebuild
  form->Enable();
  EXPECT_EQ(test::TestBinder::Resolve(*form, "Replaceable"), form->Replaceable.get());
  EXPECT_EQ(test::TestBinder::Resolve(*form, "First.Count"), &form->First->Count);
  EXPECT_TRUE(form->First->Enabled());
  form->Replaceable.reset();
  form->Disable();
  form->Enable();
  // Starts non-null, so the null found below must have been written by the lookup. An empty member
  // keeps its name in the table and is found as null, whereas an empty inner view model is an
  // error.
  IViewModelMember* member = &form->Title;
  EXPECT_TRUE(form->TryGetMember("Replaceable", member));
  EXPECT_EQ(member, nullptr);
}

TEST_F(ViewModelTest, CommandsRunTheMethodsTheOverridesIncluded) {
  auto form = MakeForm();
  form->Enable();
  test::Press(*form, "Select", int32_t{3});
  test::Press(*form, "Close");
  test::Press(*form, "Rename", std::optional<std::string>("x"));
  auto base = std::make_shared<BaseViewModel>();
  base->Enable();
  test::Press(*base, "Close");
  Frame();
  EXPECT_EQ(form->selected, std::vector<int32_t>{3});
  // Close is listed by both the base and the form, yet one press gives one entry, from the
  // override.
  EXPECT_EQ(form->closes, Strings{"form"});
  EXPECT_EQ(base->closes, Strings{"base"});
  // A press waiting for a view model that is gone finds nothing.
  test::Press(*form, "Select", int32_t{4});
  form.reset();
  Frame();
}

TEST_F(ViewModelTest, HasEmptyMembersTellsWhetherThereAreInnerViewModelsToSwitch) {
  auto child = std::make_shared<ChildViewModel>();
  EXPECT_TRUE(child->HasEmptyMembers());
  child->Enable();
  EXPECT_TRUE(child->HasEmptyMembers());
  auto form = MakeForm();
  // First is already set here, but inner view models count only after enabling has collected them.
  // A child's Count never matters, since it is a plain member.
  EXPECT_TRUE(form->HasEmptyMembers());
  form->Enable();
  EXPECT_FALSE(form->HasEmptyMembers());
}

TEST_F(ViewModelTest, MisuseFailsClearly) {
  auto undeclared = std::make_shared<UndeclaredViewModel>();
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>([&] { undeclared->Enable(); }),
            "core::(anonymous namespace)::UndeclaredViewModel does not declare its members");

  // Enable() needs an object owned by a shared_ptr, which a local variable cannot offer.
  ChildViewModel onStack;
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>([&] { onStack.Enable(); }),
            "View model must be owned by std::shared_ptr");

  auto fresh = std::make_shared<ChildViewModel>();
  IViewModelMember* member = nullptr;
  EXPECT_THROW(fresh->Disable(), base::InvalidOperationException);
  EXPECT_THROW(fresh->TryGetMember("Count", member), base::InvalidOperationException);

  auto noInner = std::make_shared<NoInnerViewModel>();
  int ready = 0;
  noInner->Ready().Subscribe([&] { ++ready; });
  EXPECT_NE(test_support::ErrorText<base::InvalidOperationException>([&] {
              noInner->Enable();
            }).find("NoInnerViewModel.Missing is empty"),
            std::string::npos);
  // The failure comes before the ready step, so subscribers never see a half-enabled view model.
  EXPECT_EQ(ready, 0);

  auto duplicate = std::make_shared<DuplicateViewModel>();
  EXPECT_THROW(duplicate->Enable(), base::ArgumentException);
}

}  // namespace
}  // namespace core
