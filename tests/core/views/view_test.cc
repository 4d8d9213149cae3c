/*
 * Takes views, windows and a tooltip through enabling, disabling, opening and closing on game
 * objects, and checks when their texts are bound and whether their view models are enabled. A text
 * binding counts its binds and lists the texts it was shown, and a changed property is looked at
 * after RunFrame. Where the first enabling matters, the object is made inactive, gets its view and
 * bindings, and is activated last, by SetActive or by the window's Open.
 */
#include "core/views/view.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/window_simple_view_model.h"
#include "core/views/data_context.h"
#include "core/views/tooltip_window_base.h"
#include "core/views/window.h"
#include "platform/engine/game_object.h"
#include "support/views/test_bindings.h"
#include "support/views/view_fixture.h"

namespace core {
namespace {

using platform::engine::GameObject;

// A navigation the test closes by hand.
class HandNavigation final : public INavigation {
 public:
  // Derived from the one flag, so a new navigation already counts as opened and the two answers
  // cannot both be true.
  bool IsOpened() const override { return !closed; }
  bool IsClosed() const override { return closed; }
  void Close() override { closed = true; }
  bool closed = false;
};

class FormViewModelForViews final : public WindowSimpleViewModel<HandNavigation> {
 public:
  StringProperty Title;
  VIEW_MODEL(FormViewModelForViews, WindowSimpleViewModel<HandNavigation>, VM_FIELD(Title))
};

class TestFormWindow final : public Window<FormViewModelForViews> {
 public:
  FormViewModelForViews* Model() const { return ViewModel().get(); }
};

class ItemViewModelForViews final : public RootSimpleViewModel {
 public:
  StringProperty Title;
  VIEW_MODEL(ItemViewModelForViews, RootSimpleViewModel, VM_FIELD(Title))
};

// The two types share nothing but IViewConfig, so a cast from one to the other has to fail.
class TooltipConfigForViews final : public IViewConfig {};
class OtherConfigForViews final : public IViewConfig {};

class TestTooltipWindow final
    : public TooltipWindowBase<FormViewModelForViews, TooltipConfigForViews> {
 public:
  const std::shared_ptr<TooltipConfigForViews>& CurrentConfig() const { return Config; }
};

class ViewTest : public test::ViewFixture {
 protected:
  // Puts the binding on a new child of parent. The path names the view model's property, while
  // name is just the child object's name: the nested item test uses path Title under the name
  // ItemTitle.
  static std::shared_ptr<test::TestTextBinding> TextBinding(GameObject& parent,
                                                            const std::string& path,
                                                            const std::string& name) {
    auto binding = GameObject::Create(name, parent)->AddComponent<test::TestTextBinding>();
    binding->Path.SetPath(path);
    return binding;
  }
};

TEST_F(ViewTest, AWindowClosedAndOpenedAgainStaysBoundAndTakesTheNewNavigation) {
  auto object = GameObject::Create("TestForm", *uiRoot);
  object->SetActive(false);
  auto window = object->AddComponent<TestFormWindow>();
  auto title = TextBinding(*object, "Title", "Title");
  window->Create();
  auto first = std::make_shared<HandNavigation>();
  window->Open(first);
  EXPECT_TRUE(object->ActiveSelf());
  EXPECT_EQ(window->Model()->Navigation(), first);
  EXPECT_EQ(title->binds, 1);
  window->Model()->Title.Set("Inventory");
  RunFrame();
  EXPECT_EQ(title->shown.back(), "Inventory");

  window->Close();
  EXPECT_FALSE(object->ActiveSelf());
  EXPECT_FALSE(window->Model()->Enabled());
  // Closing disables the view model but leaves the binding in place. That is why the second Open
  // below still finds a bind count of 1 although the navigation has changed.
  EXPECT_TRUE(window->DataContext()->IsBinded());
  auto second = std::make_shared<HandNavigation>();
  window->Open(second);
  EXPECT_EQ(window->Model()->Navigation(), second);
  EXPECT_TRUE(window->Model()->Enabled());
  EXPECT_EQ(title->binds, 1);  // bound once, at the first ready

  // The request goes to the navigation held now, the second one, and sets its flag. Unbinding is
  // checked after Destroy, since Close alone keeps the context bound.
  window->RequestClose();
  EXPECT_TRUE(second->closed);
  window->Destroy();
  EXPECT_FALSE(title->IsBinded());
  EXPECT_FALSE(window->DataContext()->IsBinded());
}

TEST_F(ViewTest, AWindowNeverOpenedCannotAskItsNavigationToClose) {
  auto window = GameObject::Create("TestForm", *uiRoot)->AddComponent<TestFormWindow>();
  window->Create();
  try {
    window->RequestClose();
    ADD_FAILURE() << "closed";
  } catch (const base::InvalidOperationException& error) {
    EXPECT_STREQ(error.what(), "Invalid state");
  }
}

TEST_F(ViewTest, AViewOfItsOwnKeepsItsViewModelAndRebindsAtEachEnabling) {
  auto object = GameObject::Create("Panel", *uiRoot);
  object->SetActive(false);
  auto view = object->AddComponent<View<ItemViewModelForViews>>();
  auto title = TextBinding(*object, "Title", "Title");
  object->SetActive(true);
  IViewModel* first = view->DataContext()->ViewModel();
  EXPECT_EQ(title->binds, 1);
  object->SetActive(false);
  // Unlike the window above, this view unbinds when its object goes inactive, so the next
  // activation raises the count from 1 to 2 with the same view model.
  EXPECT_FALSE(title->IsBinded());
  EXPECT_FALSE(first->Enabled());
  object->SetActive(true);
  EXPECT_EQ(view->DataContext()->ViewModel(), first);
  EXPECT_EQ(title->binds, 2);
  EXPECT_TRUE(first->Enabled());
}

TEST_F(ViewTest, ANestedItemViewIsBoundByItsOwnDataContextAgainstItsLatestViewModel) {
  auto object = GameObject::Create("Panel", *uiRoot);
  object->SetActive(false);
  object->AddComponent<View<ItemViewModelForViews>>();
  auto outerTitle = TextBinding(*object, "Title", "Title");
  auto item = GameObject::Create("Item", *object);
  auto itemView = item->AddComponent<View<>>();
  auto itemTitle = TextBinding(*item, "Title", "ItemTitle");
  object->SetActive(true);
  EXPECT_TRUE(outerTitle->IsBinded());
  EXPECT_FALSE(itemTitle->IsBinded());  // its view has no data context yet

  auto a = std::make_shared<ItemViewModelForViews>();
  auto b = std::make_shared<ItemViewModelForViews>();
  itemView->SetViewModel(a);
  itemView->Enable();
  EXPECT_TRUE(itemTitle->IsBinded());
  itemView->Disable();
  EXPECT_FALSE(item->ActiveSelf());
  EXPECT_FALSE(a->Enabled());
  // Disable hides the item and disables its view model; Reset is what has to leave the text
  // unbound before b is set.
  itemView->Reset();
  EXPECT_FALSE(itemTitle->IsBinded());
  itemView->SetViewModel(b);
  itemView->Enable();
  a->Title.Set("old");
  b->Title.Set("new");
  RunFrame();
  // The whole list is compared: a text from a, or one shown earlier, would add an entry beside
  // "new". Both titles change before the same frame, so a stale binding would show up here.
  EXPECT_EQ(itemTitle->shown, std::vector<std::string>{"new"});
}

TEST_F(ViewTest, ReadyTwiceBindsOnceAndAContextWithoutViewModelFails) {
  auto object = GameObject::Create("Panel", *uiRoot);
  auto owner = object->AddComponent<View<>>();
  auto title = TextBinding(*object, "Title", "Title");
  auto vm = std::make_shared<ItemViewModelForViews>();
  auto context = DataContext<ItemViewModelForViews>::Make(*owner, vm, true);
  owner->SetViewModel(vm);
  owner->Enable();
  owner->Disable();
  // No Reset lies between, so the second Enable finds the text still bound and the count stays at
  // 1.
  owner->Enable();
  EXPECT_EQ(title->binds, 1);
  auto empty = DataContext<ItemViewModelForViews>::Make(*owner, nullptr, true);
  try {
    empty->Enable();
    ADD_FAILURE() << "enabled";
  } catch (const base::InvalidOperationException& error) {
    EXPECT_STREQ(error.what(), "Context wasn't set.");
  }
  EXPECT_THROW(empty->Disable(), base::InvalidOperationException);
  context->Clear();
}

TEST_F(ViewTest, ATooltipTakesOnlyItsOwnConfigurationType) {
  auto object = GameObject::Create("Tooltip", *uiRoot);
  object->SetActive(false);
  auto tooltip = object->AddComponent<TestTooltipWindow>();
  auto config = std::make_shared<TooltipConfigForViews>();
  tooltip->SetViewConfig(config);
  EXPECT_EQ(tooltip->CurrentConfig(), config);
  EXPECT_THROW(tooltip->SetViewConfig(std::make_shared<OtherConfigForViews>()),
               base::InvalidCastException);
  // The failed cast must leave the earlier configuration in place; a null one, in contrast, is
  // accepted and clears it, and the tooltip can still be opened.
  EXPECT_EQ(tooltip->CurrentConfig(), config);
  tooltip->SetViewConfig(nullptr);
  EXPECT_EQ(tooltip->CurrentConfig(), nullptr);
  tooltip->Create();
  tooltip->Open(std::make_shared<HandNavigation>());
  EXPECT_TRUE(object->ActiveSelf());
  tooltip->Close();
  EXPECT_FALSE(object->ActiveSelf());
}

}  // namespace
}  // namespace core
