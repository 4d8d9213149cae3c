/*
 * Checks the bindings that turn an integer key into a sprite or a loader address, and the binding
 * that shows one collection element in a target view. Tests configure the bindings under an
 * inactive screen, activate it, change the view model and run frames before looking at the image,
 * the loader or the target. Lookup and setup failures are read from the captured log, since the
 * bindings report them there instead of throwing at the caller. A second fixture extends the first
 * with an element binding and its target view.
 */
#include "game/views/common/bindings/dictionary_bindings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "game/views/common/bundles/sprite_bundle_loader.h"
#include "logging/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "support/views/hand_collection.h"
#include "support/views/test_bindings.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;
using platform::engine::Sprite;

class DictionaryRowViewModel final : public core::RootSimpleViewModel {
 public:
  core::StringProperty Title;
  VIEW_MODEL(DictionaryRowViewModel, core::RootSimpleViewModel, VM_FIELD(Title))
};

class DictionaryScreenViewModel final : public core::RootSimpleViewModel {
 public:
  core::IntProperty Kind;
  core::test::HandCollection Rows;
  VIEW_MODEL(DictionaryScreenViewModel, core::RootSimpleViewModel, VM_FIELD(Kind), VM_FIELD(Rows))
};

class DictionaryBindingsTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    screen = GameObject::Create("Screen", *uiRoot);
    screen->SetActive(false);
    screen->AddComponent<core::View<DictionaryScreenViewModel>>();
  }

  // Tests call this after activating the screen, when the view has a data context to read.
  DictionaryScreenViewModel& Model() const {
    return dynamic_cast<DictionaryScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  // Sets the title before the row enters a collection and returns it as the root view model type
  // that the collection holds.
  static std::shared_ptr<core::IRootViewModel> Row(const std::string& title) {
    auto row = std::make_shared<DictionaryRowViewModel>();
    row->Title.Set(title);
    return row;
  }

  std::shared_ptr<GameObject> screen;
  std::vector<std::shared_ptr<Sprite>> sprites{
      std::make_shared<Sprite>("one", platform::engine::Rect{0, 0, 1, 1}),
      std::make_shared<Sprite>("two", platform::engine::Rect{0, 0, 1, 1}),
      std::make_shared<Sprite>("three", platform::engine::Rect{0, 0, 1, 1})};
};

TEST_F(DictionaryBindingsTest, AKeyShowsItsSpriteAndAnUnknownKeyTheFallbackOrNothing) {
  auto icon = GameObject::Create("Icon", *screen);
  auto image = icon->AddComponent<platform::engine::Image>();
  auto binding = icon->AddComponent<DictionarySpriteBinding>();  // Receiver: its own image
  binding->Path.SetPath("Kind");
  // Keys and Values are paired by position: key 2 sits at index 1 and so selects the sprite "two".
  binding->Keys = {1, 2, 3};
  binding->Values = {sprites[0], sprites[1], sprites[2]};
  screen->SetActive(true);

  Model().Kind.Set(2);
  RunFrame();
  EXPECT_EQ(image->SpriteRef.Get(), sprites[1]);

  // No key is 7 and no fallback has been chosen, so the image keeps its last sprite. The logged
  // number is -1, not the key that was looked up.
  Model().Kind.Set(7);
  RunFrame();
  EXPECT_EQ(image->SpriteRef.Get(), sprites[1]);
  EXPECT_EQ(ConsoleWith("Cant find Key value in dictionary: -1").size(), 1u);

  // The fallback is a position in Values, not a key, so the unknown key 8 shows the first sprite.
  binding->OutOfRangeCaseIndex = 0;
  Model().Kind.Set(8);
  RunFrame();
  EXPECT_EQ(image->SpriteRef.Get(), sprites[0]);

  // With three values the valid positions are 0 to 2, so 3 is already out of range. The image
  // stays as it was and the error again prints -1.
  binding->OutOfRangeCaseIndex = 3;
  Model().Kind.Set(9);
  RunFrame();
  EXPECT_EQ(image->SpriteRef.Get(), sprites[0]);
  EXPECT_EQ(ConsoleWith("OutOfRangeCaseIndex greater than elements count: -1").size(), 1u);
}

TEST_F(DictionaryBindingsTest, AKeyBeyondTheValuesLogsItsIndexAndTheNameGoesToTheLoader) {
  auto icon = GameObject::Create("Icon", *screen);
  auto image = icon->AddComponent<platform::engine::Image>();
  auto binding = icon->AddComponent<DictionarySpriteBinding>();
  binding->Path.SetPath("Kind");
  binding->Keys = {1, 2, 3};
  // There is one value fewer than there are keys. Key 3 is found at index 2, which lies past the
  // two elements, so this fails at the value and not at the key.
  binding->Values = {sprites[0], sprites[1]};

  auto remoteObject = GameObject::Create("Remote", *uiRoot);
  // The loader's object lies outside the screen and stays inactive; the test reads just the
  // address the binding hands to it.
  remoteObject->SetActive(false);
  auto loader = remoteObject->AddComponent<SpriteBundleLoader>();
  auto remote =
      GameObject::Create("RemoteBinding", *screen)->AddComponent<DictionarySpriteRemoteBinding>();
  remote->Path.SetPath("Kind");
  remote->Keys = {1, 2, 3};
  remote->Values = {"icons/one", "icons/two", "icons/three"};
  remote->ImageLoader = loader;
  auto unset = GameObject::Create("NoLoader", *screen)
                   ->AddComponent<DictionarySpriteRemoteBinding>();  // no loader: nothing
  unset->Path.SetPath("Kind");
  unset->Keys = {3};
  unset->Values = {"icons/three"};
  screen->SetActive(true);

  Model().Kind.Set(3);
  RunFrame();
  EXPECT_EQ(image->SpriteRef.Get(), nullptr);
  const auto errors = ConsoleWith("Index out of range for elements count:2");
  ASSERT_EQ(errors.size(), 1u);
  // The message carries the object's path in the hierarchy, which tells apart several bindings
  // that read the same property.
  EXPECT_NE(errors[0].find("Screen/Icon"), std::string::npos) << errors[0];
  EXPECT_EQ(loader->_spriteUrl, "icons/three");
  // Neither the missing value nor the missing loader may throw, because an exception would show up
  // as an error of the property queue that runs the updates.
  EXPECT_FALSE(Logged(logging::LoggingLevel::Error, "Error in properties queue"));
}

// Adds a binding for the element at index 2, with a target view on a child object whose text is
// bound to the row's Title. The test can then tell from the text, and from its number of binds,
// what the view was given.
class CollectionElementViewBindingTest : public DictionaryBindingsTest {
 protected:
  void SetUp() override {
    DictionaryBindingsTest::SetUp();
    auto element = GameObject::Create("Element", *screen);
    // The target is checked when the binding wakes, so the object stays inactive until Index and
    // Target are set.
    element->SetActive(false);
    binding = element->AddComponent<CollectionElementViewBinding>();
    binding->Path.SetPath("Rows");
    binding->Index = 2;
    // The target sits on a child because a target on the binding's own object or on its parent is
    // rejected.
    auto targetObject = GameObject::Create("Third", *element);
    target = targetObject->AddComponent<core::View<>>();
    text = targetObject->AddComponent<core::test::TestTextBinding>();
    text->Path.SetPath("Title");
    binding->Target = target;
    // The screen is still inactive at this point, so nothing wakes until a test activates it.
    element->SetActive(true);
  }

  // Looks at the whole hierarchy, so it is also false while an ancestor of the target is inactive.
  bool Shown() const { return target->Owner().ActiveInHierarchy(); }
  std::string LastText() const { return text->shown.empty() ? "" : text->shown.back(); }

  std::shared_ptr<CollectionElementViewBinding> binding;
  std::shared_ptr<core::View<>> target;
  std::shared_ptr<core::test::TestTextBinding> text;
};

TEST_F(CollectionElementViewBindingTest, TheViewFollowsTheElementAtItsIndex) {
  screen->SetActive(true);
  EXPECT_FALSE(target->Owner().ActiveSelf());  // hidden from creation
  auto a = Row("a");
  auto b = Row("b");
  // Two rows fill indexes 0 and 1. Nothing is at index 2, so the view stays hidden.
  Model().Rows.SetItems({a, b});
  RunFrame();
  RunFrame();
  EXPECT_FALSE(Shown());

  auto c = Row("c");
  Model().Rows.SetItems({a, b, c});
  RunFrame();
  RunFrame();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(target->DataContext()->ViewModel(), c.get());
  EXPECT_EQ(LastText(), "c");
  // A repeated bind would raise this count even if the text stayed the same, so it shows whether
  // the view was touched.
  const int binds = text->binds;

  Model().Rows.SetItems({Row("x"), b, c});  // the same element: the view is left alone
  RunFrame();
  RunFrame();
  EXPECT_EQ(text->binds, binds);

  auto d = Row("d");
  // A new object at index 2 swaps the view's context from c to d while the view stays visible.
  Model().Rows.SetItems({a, b, d});
  RunFrame();
  RunFrame();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(target->DataContext()->ViewModel(), d.get());
  EXPECT_EQ(LastText(), "d");

  // When the list no longer reaches index 2, the view is hidden and its context is cleared, so it
  // does not stay bound to d.
  Model().Rows.SetItems({a});
  RunFrame();
  RunFrame();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(target->DataContext(), nullptr);
}

TEST_F(CollectionElementViewBindingTest, DisablingTheBindingDisablesTheShownView) {
  screen->SetActive(true);
  auto c = Row("c");
  Model().Rows.SetItems({Row("a"), Row("b"), c});
  RunFrame();
  RunFrame();
  ASSERT_TRUE(Shown());

  // Just the component is disabled here. Its object stays active, so the binding itself has to
  // switch the target object off.
  binding->SetEnabled(false);
  EXPECT_FALSE(target->Owner().ActiveSelf());
  binding->SetEnabled(true);
  // Enabling brings the view back at once with c, without a frame or a collection change in
  // between.
  EXPECT_TRUE(target->Owner().ActiveSelf());
  EXPECT_EQ(target->DataContext()->ViewModel(), c.get());

  screen->SetActive(false);  // unbinding resets the view
  EXPECT_EQ(target->DataContext(), nullptr);
}

TEST_F(DictionaryBindingsTest, AMissingOrMisplacedTargetIsReportedAtCreation) {
  // The holder is active and has a view of its own, which serves as the forbidden target in the
  // parent case.
  auto holder = GameObject::Create("Holder", *uiRoot);
  holder->AddComponent<core::View<>>();
  // The targetOnParent flag is read just when withTarget is set; otherwise Target stays unset.
  struct Case {
    const char* name;
    bool withTarget;
    bool targetOnParent;
    const char* message;
  };
  const Case cases[] = {
      {"NoTarget", false, false, "Target can't be null"},
      {"OnParent", true, true, "Target can't on same or parrent GO of ViewBinding"},
      {"OnSelf", true, false, "Target can't on same or parrent GO of ViewBinding"},
  };
  for (const Case& c : cases) {
    auto object = GameObject::Create(c.name, *holder);
    object->SetActive(false);
    auto element = object->AddComponent<CollectionElementViewBinding>();
    if (c.withTarget) {
      element->Target = c.targetOnParent ? holder->GetComponent<core::View<>>()
                                         : object->AddComponent<core::View<>>();
    }
    // Clears the failure of the previous case, which has the same log text and would otherwise be
    // found again.
    logs.Clear();
    // Activation runs the creation check. Its exception is caught and logged, so it has to be
    // taken from the log entry.
    object->SetActive(true);
    auto failure = logs.Find(logging::LoggingLevel::Error, "Binding error: OnAwake()");
    ASSERT_TRUE(failure && failure->Exception) << c.name;
    // Rethrowing is the way to read the stored exception's type and text. An exception of another
    // type passes the handler and fails the test.
    try {
      std::rethrow_exception(failure->Exception);
    } catch (const base::ArgumentException& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
  // An accepted target is hidden from creation; the rejected one on the holder must be left
  // active.
  EXPECT_TRUE(holder->ActiveSelf());
}

}  // namespace
}  // namespace game
