/*
 * Exercises properties from both ends: the view model calls Set, a view writes through the twin
 * that GetViewProperty returns, and Frame() runs the queues between them. A Set can be read back
 * at once but reaches the views in the next Frame, while a view's input is stored only when a
 * Frame applies it. Watch records what a view sees and in which frame, so both value and timing
 * can be checked. The last test leaves the fixture out so that the queues are not registered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/dictionary.h"
#include "base/exceptions.h"
#include "core/view_models/property.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "support/scoped_service.h"
#include "support/view_models/fake_localization.h"
#include "support/view_models/view_model_test_app.h"

namespace core {
namespace {

using logging::LoggingLevel;
using Text = std::optional<std::string>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();

using PropertyTest = test::ViewModelTestApp;

TEST_F(PropertyTest, EachKindDecidesWhatIsAChange) {
  struct Case {
    const char* name;
    // Both halves come from one SetOnce run and have to agree with `changed`.
    std::pair<bool, bool> result;
    bool changed;
  };
  // 12.5 is exact in binary, so adding 5e-7 or 2e-6 lands clearly on one side of the 1e-6
  // tolerance.
  double x = 12.5;
  // The first argument is the starting value, the second the one set. Setting NaN is never a
  // change here, but leaving NaN is. A bare "difference greater than tolerance" test would miss
  // the second case, since comparisons with NaN are false. For text, none and "" are different
  // values.
  const Case cases[] = {
      {"int equal", SetOnce<IntProperty, int32_t>(4, 4), false},
      {"int other", SetOnce<IntProperty, int32_t>(4, 5), true},
      {"long other", SetOnce<LongProperty, int64_t>(1LL << 40, (1LL << 40) + 1), true},
      {"bool other", SetOnce<BoolProperty, bool>(false, true), true},
      {"float within 0.0001", SetOnce<FloatProperty, float>(1.0f, 1.00005f), false},
      {"float beyond 0.0001", SetOnce<FloatProperty, float>(1.0f, 1.0002f), true},
      {"float to NaN", SetOnce<FloatProperty, float>(1.0f, kNaNf), false},
      {"float NaN to a number", SetOnce<FloatProperty, float>(kNaNf, 2.0f), true},
      {"double within 1e-6", SetOnce<DoubleProperty, double>(x, x + 5e-7), false},
      {"double beyond 1e-6", SetOnce<DoubleProperty, double>(x, x + 2e-6), true},
      {"double to NaN", SetOnce<DoubleProperty, double>(x, kNaN), false},
      {"double NaN to NaN", SetOnce<DoubleProperty, double>(kNaN, kNaN), false},
      {"double NaN to a number", SetOnce<DoubleProperty, double>(kNaN, x), true},
      {"plain double NaN to NaN", SetOnce<Property<double>, double>(kNaN, kNaN), false},
      {"plain double NaN to a number", SetOnce<Property<double>, double>(kNaN, x), true},
      {"text case", SetOnce<StringProperty, Text>("abc", "aBc"), true},
      {"text equal", SetOnce<StringProperty, Text>("abc", "abc"), false},
      {"text none to empty", SetOnce<StringProperty, Text>(std::nullopt, ""), true},
      {"text empty to none", SetOnce<StringProperty, Text>("", std::nullopt), true},
      {"text none to none", SetOnce<StringProperty, Text>(std::nullopt, std::nullopt), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result.first, c.changed);
    EXPECT_EQ(c.result.second, c.changed);
  }
}

TEST_F(PropertyTest, AViewsNaNDoesNotBlockTheNextNumber) {
  DoubleProperty property{1.0};
  // Input from a view can store a NaN, although Set(NaN) on a number is refused as no change. This
  // is how the property gets into the state under test.
  property.GetViewProperty()->Push(kNaN);
  Frame();
  ASSERT_TRUE(std::isnan(property.Value()));
  // 1.0 was also the value before the NaN. The Set must compare with the stored NaN, not with the
  // last good number, or the property would stay stuck.
  EXPECT_TRUE(property.Set(1.0));
  EXPECT_EQ(property.Value(), 1.0);
}

TEST_F(PropertyTest, AReferenceEqualToTheStoredOneIsNoChangeAndTheFirstObjectStays) {
  using Ref = std::shared_ptr<const std::string>;
  Property<Ref> property;
  auto watch = Watch(property);
  EXPECT_FALSE(property.Set(nullptr));
  auto first = std::make_shared<const std::string>("a");
  EXPECT_TRUE(property.Set(first));
  // A second object with equal text: references are compared by what they point to, so this is no
  // change.
  EXPECT_FALSE(property.Set(std::make_shared<const std::string>("a")));
  // Compares addresses, which shows that the equal object did not replace the first one.
  EXPECT_EQ(property.Value(), first);
  EXPECT_TRUE(property.Set(std::make_shared<const std::string>("b")));
  EXPECT_TRUE(property.Set(nullptr));
  Frame();
  // Three Sets were accepted ("a", "b", null), yet they share one frame and give one notice. It
  // goes out even though the value is null again, as at the start.
  EXPECT_EQ(watch->seen.size(), 1U);
}

TEST_F(PropertyTest, SetsWithinAFrameReachTheViewsOnceWithTheLastValue) {
  IntProperty property;
  auto watch = Watch(property);
  property.Set(1);
  property.Set(2);
  property.Set(3);
  Frame();
  // 1 and 2 are never seen by the view, because the queue delivers the value as it stands when the
  // frame runs.
  EXPECT_EQ(watch->Values(), std::vector<int32_t>{3});
  property.Set(5);
  property.Set(3);  // set and set back: the views re-read the unchanged value
  Frame();
  EXPECT_EQ(watch->Values(), (std::vector<int32_t>{3, 3}));
  // Frames are counted from 1, so the second Frame() of this test is number 2.
  EXPECT_EQ(watch->seen.back().frame, 2);
  property.Push();  // unchanged, re-read
  Frame();
  EXPECT_EQ(watch->seen.size(), 3U);
}

TEST_F(PropertyTest, ViewInputIsStoredWithoutAnyNoticeAndAValueSetByItsCallbackGoesOut) {
  std::vector<std::pair<int32_t, int32_t>> changes;
  // The callback needs the property it belongs to, which does not exist yet while the lambda is
  // built. The pointer must be filled in before the first Frame applies any input.
  IntProperty* self = nullptr;
  IntProperty property{7, [&](const int32_t& o, const int32_t& n) {
                         changes.emplace_back(o, n);
                         // The comparison is strict, so the corrected value 100 would not ask for
                         // another correction.
                         if (n > 100) self->Set(100);  // a correction goes to the views
                       }};
  self = &property;
  auto first = Watch(property);
  auto second = Watch(property);
  property.GetViewProperty()->Push(7);
  EXPECT_EQ(property.GetViewProperty()->Value(), 7);
  property.GetViewProperty()->Push(9);
  EXPECT_EQ(property.GetViewProperty()->Value(), 7);  // not before the input step
  Frame();
  // Both inputs are applied in order within one frame. Pushing the 7 already stored still runs the
  // callback, with old and new equal.
  EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{7, 7}, {7, 9}}));
  EXPECT_EQ(property.Value(), 9);
  // One more frame, so that a notice queued by the input would have had time to show up.
  Frame();
  EXPECT_TRUE(first->seen.empty());
  EXPECT_TRUE(second->seen.empty());
  property.GetViewProperty()->Push(500);
  Frame();
  Frame();
  EXPECT_EQ(first->Values(), std::vector<int32_t>{100});
  // Frames 1 and 2 ran above. Frame 3 applies the 500 and runs the callback, and the 100 set there
  // reaches the views in frame 4. The rejected 500 is not reported to them.
  EXPECT_EQ(first->seen[0].frame, 4);
}

TEST_F(PropertyTest, SubscriptionsAreTokensAndAThrowingSubscriberStopsOnlyItsTwin) {
  IntProperty a;
  IntProperty b;
  int calls = 0;
  auto count = [&] { ++calls; };
  auto twin = a.GetViewProperty();
  auto one = twin->OnChange().Subscribe(count);
  // The same callable subscribed twice counts as two subscriptions, so one change makes two calls.
  twin->OnChange().Subscribe(count);
  a.Set(1);
  Frame();
  EXPECT_EQ(calls, 2);
  // The token removes just its own subscription: the next change adds one call, from 2 to 3.
  twin->OnChange().Unsubscribe(one);
  a.Set(2);
  Frame();
  EXPECT_EQ(calls, 3);

  int later = 0;
  // Subscribed ahead of the counting one, so the exception is thrown before `later` could be
  // raised.
  b.GetViewProperty()->OnChange().Subscribe([] { throw std::runtime_error("view failed"); });
  b.GetViewProperty()->OnChange().Subscribe([&] { ++later; });
  b.Set(1);
  // Queued after b, so its notice proves that the queue goes on to other properties after b's
  // subscriber has thrown.
  a.Set(3);
  Frame();
  EXPECT_EQ(later, 0);
  EXPECT_EQ(calls, 4);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Error in properties queue"));
}

TEST_F(PropertyTest, ADetachedTwinReadsTheDefaultAndRaisesNothing) {
  auto property = std::make_unique<IntProperty>(5);
  auto twin = property->GetViewProperty();
  int calls = 0;
  twin->OnChange().Subscribe([&] { ++calls; });
  // The twin is shared and outlives its property. From here on it reads 0, the default of the
  // type, and not the 5 it was built with.
  property.reset();
  EXPECT_EQ(twin->Value(), 0);
  EXPECT_EQ(twin->Member(), nullptr);
  twin->Pull();
  EXPECT_EQ(calls, 0);
}

TEST_F(PropertyTest, NumbersBecomeInvariantText) {
  StringProperty text;
  // The double sum is slightly above 0.3 and would show as 0.30000000000000004 at 17 digits. The
  // text keeps 15 significant digits, which also gives the fifteen threes below.
  text.Set(0.1 + 0.2);
  EXPECT_EQ(text.Value(), "0.3");
  text.Set(int32_t{-42});
  EXPECT_EQ(text.Value(), "-42");
  text.Set(int64_t{1} << 40);
  EXPECT_EQ(text.Value(), "1099511627776");
  text.Set(1.0 / 3.0);
  EXPECT_EQ(text.Value(), "0.333333333333333");
  text.Set(kNaN);
  EXPECT_EQ(text.Value(), "NaN");
  text.Set(std::nullopt);
  EXPECT_EQ(text.Value(), std::nullopt);
  // Puts a text in place first, so that the null pointer has something to clear.
  text.Set("x");
  text.Set(static_cast<const char*>(nullptr));
  EXPECT_EQ(text.Value(), std::nullopt);
  EXPECT_EQ(IntProperty(5).ToString(), "int: 5");
}

TEST_F(PropertyTest, ALocalizedValueIsLookedUpOncePerKeyUntilASetForgetsTheKey) {
  auto localization = std::make_shared<test::FakeLocalization>();
  localization->texts = {{"greet", "Hello"}, {"count", "{0} of {1}"}};
  test::ScopedService<ILocalization> registered(localization);
  StringProperty text;
  EXPECT_TRUE(text.SetLocalizedValue(Text("greet")));
  // The key is remembered from the call before, so no lookup is made and `lookups` stays at 1.
  EXPECT_FALSE(text.SetLocalizedValue(Text("greet")));
  EXPECT_EQ(localization->lookups, 1);
  text.GetViewProperty()->Push(Text("typed"));
  Frame();
  EXPECT_FALSE(text.SetLocalizedValue(Text("greet")));  // the player's text stays
  EXPECT_EQ(text.Value(), "typed");
  // A Set forgets the key, while the view's input above did not. The next call therefore looks
  // "greet" up a second time.
  text.Set("other");
  EXPECT_TRUE(text.SetLocalizedValue(Text("greet")));
  EXPECT_EQ(text.Value(), "Hello");
  EXPECT_EQ(localization->lookups, 2);
  EXPECT_TRUE(text.SetLocalizedValue("count", 2, 5));
  EXPECT_EQ(text.Value(), "2 of 5");
  EXPECT_TRUE(text.SetLocalizedValue(Text("greet")));  // the formatted form forgot the key
}

TEST_F(PropertyTest, ARememberedKeyIsLookedUpAgainOnceTheTableHasChanged) {
  auto localization = std::make_shared<test::FakeLocalization>();
  localization->texts = {{"greet", "Hello"}};
  test::ScopedService<ILocalization> registered(localization);
  StringProperty text;
  EXPECT_TRUE(text.SetLocalizedValue(Text("greet")));
  // Another language: the same key gives the new table's text, then is remembered again.
  localization->texts = {{"greet", "Hallo"}};
  // The table was swapped directly, so the test raises the revision itself. Append below needs no
  // such step for the new text to be found.
  ++localization->revision;
  EXPECT_TRUE(text.SetLocalizedValue(Text("greet")));
  EXPECT_EQ(text.Value(), "Hallo");
  EXPECT_FALSE(text.SetLocalizedValue(Text("greet")));
  EXPECT_EQ(localization->lookups, 2);
  // Texts appended (the sign-in's): a key that was missing before now has its text.
  StringProperty late;
  EXPECT_TRUE(late.SetLocalizedValue(Text("farewell")));
  // A missing key shows as the key in brackets and still counts as a change.
  EXPECT_EQ(late.Value(), "[farewell]");
  base::Dictionary<std::string, std::string> appended;
  appended.Add("farewell", "Tschuess");
  localization->Append(appended);
  EXPECT_TRUE(late.SetLocalizedValue(Text("farewell")));
  EXPECT_EQ(late.Value(), "Tschuess");
}

TEST_F(PropertyTest, LocalizingWithoutTheServiceFailsAndChangesNothing) {
  StringProperty text{Text("kept")};
  try {
    text.SetLocalizedValue(Text("greet"));
    // FAIL() returns from the test instead of throwing, so the catch below sees only what
    // SetLocalizedValue throws.
    FAIL() << "no exception";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Localization service not found");
  }
  EXPECT_EQ(text.Value(), "kept");
}

// The view queue is looked up first: with neither queue registered its name is in the message, and
// once it is registered the other one is reported.
TEST(PropertyWithoutQueuesTest, ConstructionNamesTheMissingQueue) {
  try {
    IntProperty property;
    FAIL() << "no exception";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Couldn't find ToViewQueue service.");
  }
  test::ScopedService<ToViewQueue> toView(std::make_shared<ToViewQueue>());
  try {
    IntProperty property;
    FAIL() << "no exception";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Couldn't find ToViewModelQueue service.");
  }
}

}  // namespace
}  // namespace core
