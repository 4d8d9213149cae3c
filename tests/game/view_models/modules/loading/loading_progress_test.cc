/*
 * Checks a progress bar made of weighted parts. Parts are installed with a weight and a
 * description, then reported with a fraction; the bar is the sum of fraction times weight over the
 * sum of the weights, and the description is that of the part reported last. Installing has to
 * come first: reporting or reading an unknown part throws. One listener may be set, and it is
 * called on each report after the new state is in place. Refused calls must leave weights,
 * listener and description unchanged.
 */
#include "game/view_models/modules/loading/loading_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "json/contracts/enum_names.h"
#include "support/error_text.h"

namespace game {
namespace {

// The start-up road's parts, with their weights (18 in all) as the loading screen installs them.
enum class RoadPart : int32_t {
  Empty = 0,
  Authenticate = 1,
  SignIn = 2,
  LoadRequiredBundles = 3,
  BundlesWarmUp = 4,
  InitializeCommunity = 5,
  LoadRequiredSoundPackages = 6,
  OpenScene = 7,
};
// Gives the parts the names that appear in error texts, such as "part OpenScene not registered".
JSON_ENUM(RoadPart, Empty, Authenticate, SignIn, LoadRequiredBundles, BundlesWarmUp,
          InitializeCommunity, LoadRequiredSoundPackages, OpenScene);

// Has no JSON_ENUM on purpose of the last test, where the error text falls back to the number.
enum class UnnamedPart : int32_t { Download = 0, Load = 1 };

// Expects a progress without these parts: a part can be installed only once, so a second call on
// the same object would throw.
void InstallRoad(LoadingProgress<RoadPart>& progress) {
  progress.Install(RoadPart::Empty, 1, "loading")
      .Install(RoadPart::Authenticate, 2, "authenticate")
      .Install(RoadPart::SignIn, 3, "sign-in")
      .Install(RoadPart::LoadRequiredBundles, 4, "bundles")
      .Install(RoadPart::BundlesWarmUp, 4, "bundles-warmup")
      .Install(RoadPart::InitializeCommunity, 2, "community")
      .Install(RoadPart::LoadRequiredSoundPackages, 1, "sound")
      .Install(RoadPart::OpenScene, 1, "open-scene");
}

// True when LoadingProgress<T> can be named at all. Naming a type does not instantiate its body,
// so the limit to enumerations has to be a constraint on the template itself; a static_assert
// inside the class would leave this true for int.
template <class T>
concept MadeOver = requires {
  typename LoadingProgress<T>;
};
static_assert(MadeOver<RoadPart>);
static_assert(!MadeOver<int>, "only enumerations are parts");
static_assert(!MadeOver<double>);

// Neither a fraction nor the bar is cut off at 1: three times the bundles (3 * 4) and twice the
// warm-up (2 * 4) give 20 eighteenths.
TEST(LoadingProgressTest, ReportsReplaceAPartsWeightedValueAndTheBarIsTheirShare) {
  struct Case {
    const char* name;
    std::vector<std::pair<RoadPart, double>> reports;
    double progress;  // in eighteenths
    const char* description;
  };
  // Half the bundles after the enabled screen is 1 * 1 + 0.5 * 4 = 3. A second report of a part
  // takes the place of the first, so 0.5 and then 1 give 4, not 6.
  const Case cases[] = {
      {"the screen enabled", {{RoadPart::Empty, 1}}, 1, "loading"},
      {"half the bundles",
       {{RoadPart::Empty, 1}, {RoadPart::LoadRequiredBundles, 0.5}},
       3,
       "bundles"},
      {"a second report replaces the first",
       {{RoadPart::LoadRequiredBundles, 0.5}, {RoadPart::LoadRequiredBundles, 1}},
       4,
       "bundles"},
      {"the whole road but the community step",
       {{RoadPart::Empty, 1},
        {RoadPart::Authenticate, 1},
        {RoadPart::SignIn, 1},
        {RoadPart::LoadRequiredBundles, 1},
        {RoadPart::BundlesWarmUp, 1},
        {RoadPart::LoadRequiredSoundPackages, 1},
        {RoadPart::OpenScene, 1}},
       16,
       "open-scene"},
      {"an order of its own", {{RoadPart::OpenScene, 1}, {RoadPart::SignIn, 1}}, 4, "sign-in"},
      {"more than a whole part is kept", {{RoadPart::Authenticate, 1.5}}, 3, "authenticate"},
      {"beyond the bar",
       {{RoadPart::LoadRequiredBundles, 3}, {RoadPart::BundlesWarmUp, 2}},
       20,
       "bundles-warmup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, since reported values stay in it.
    LoadingProgress<RoadPart> progress;
    InstallRoad(progress);
    // Installing alone sets no description; it takes a report.
    EXPECT_EQ(progress.Description(), "");
    for (const auto& [part, value] : c.reports) progress.Report(part, value);
    EXPECT_DOUBLE_EQ(progress.Progress(), c.progress / 18);
    EXPECT_EQ(progress.Description(), c.description);
  }
}

TEST(LoadingProgressTest, GetReportedAnswersTheWeightedValue) {
  LoadingProgress<RoadPart> progress;
  InstallRoad(progress);
  // An installed part without a report answers 0, unlike a part that was not installed, which
  // throws.
  EXPECT_EQ(progress.GetReported(RoadPart::SignIn), 0);
  progress.Report(RoadPart::LoadRequiredSoundPackages, 1);
  progress.Report(RoadPart::SignIn, 1);
  // 0.25 * 4 is exactly 1 in binary, so the plain comparison below holds.
  progress.Report(RoadPart::LoadRequiredBundles, 0.25);
  EXPECT_EQ(progress.GetReported(RoadPart::LoadRequiredSoundPackages), 1);
  EXPECT_EQ(progress.GetReported(RoadPart::SignIn), 3);
  EXPECT_EQ(progress.GetReported(RoadPart::LoadRequiredBundles), 1);
}

// With weight 2 the listener sees 1 and then 2. Were it called before the value is stored, it
// would see 0 and then 1.
TEST(LoadingProgressTest, TheListenerSeesTheReportItWasCalledFor) {
  LoadingProgress<RoadPart> progress;
  InstallRoad(progress);
  std::vector<std::pair<double, std::string>> seen;
  progress.OnReport([&](LoadingProgress<RoadPart>& p) {
    seen.emplace_back(p.GetReported(RoadPart::Authenticate), p.Description());
  });
  progress.Report(RoadPart::Authenticate, 0.5);
  progress.Report(RoadPart::Authenticate, 1);
  EXPECT_EQ(seen, (std::vector<std::pair<double, std::string>>{{1, "authenticate"},
                                                               {2, "authenticate"}}));
}

TEST(LoadingProgressTest, MisuseFailsAndLeavesTheProgressAsItWas) {
  LoadingProgress<RoadPart> progress;
  // With no weights the share would be 0 / 0; the answer is 0 and not a NaN.
  EXPECT_EQ(progress.Progress(), 0);  // nothing installed
  progress.Install(RoadPart::Authenticate, 2, "authenticate");
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { progress.Install(RoadPart::Authenticate, 5, "again"); }),
            "Part already installed");
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { progress.Report(RoadPart::OpenScene, 1); }),
            "part OpenScene not registered");
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { progress.GetReported(RoadPart::SignIn); }),
            "part SignIn not registered");
  try {
    // Tried before any listener is set, so the refusal comes from the null and not from a handler
    // already there.
    progress.OnReport(nullptr);
    ADD_FAILURE() << "a null listener was taken";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "handler");
  }
  int calls = 0;
  progress.OnReport([&](LoadingProgress<RoadPart>&) { ++calls; });
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { progress.OnReport([](LoadingProgress<RoadPart>&) {}); }),
            "handler already set");

  progress.Report(RoadPart::Authenticate, 1);
  EXPECT_EQ(calls, 1);                // the first listener stays
  // 1 * 2 / 2. Had the refused weight of 5 been added, this would be 2 / 7.
  EXPECT_EQ(progress.Progress(), 1);  // the weight of the refused install was not added
  EXPECT_EQ(progress.Description(), "authenticate");
}

TEST(LoadingProgressTest, APartWithoutANameTableIsNamedByItsValue) {
  LoadingProgress<UnnamedPart> progress;
  progress.Install(UnnamedPart::Download, 1, "download");
  EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>(
                [&] { progress.Report(UnnamedPart::Load, 1); }),
            "part 1 not registered");
}

}  // namespace
}  // namespace game
