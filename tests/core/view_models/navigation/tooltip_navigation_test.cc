/*
 * Opens and closes tooltip navigations against a recording tooltip service, and checks how tooltip
 * data is compared. Open() passes a request with the template name, the view config and the
 * navigation itself, while Close() tells the service to close whatever is shown. State changes at
 * once on the calling thread, and the service is reached on the main thread. The last test needs
 * no service and compares data objects directly.
 */
#include "core/view_models/navigation/tooltip_navigation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/navigation/tooltip_data_base.h"
#include "support/error_text.h"
#include "support/view_models/navigation_fixture.h"

namespace core {
namespace {

using Strings = std::vector<std::string>;

class TermData : public TooltipDataBase<TermData> {
 public:
  TermData(std::string header, int32_t owner) : Header(std::move(header)), Owner(owner) {}
  std::string Header;
  int32_t Owner;

 protected:
  // Compares fields only. OtherTermData inherits this, so by fields alone its objects would equal
  // a TermData; the class has to be compared by the caller, Equals.
  bool EqualsImpl(const TermData& other) const override {
    return Header == other.Header && Owner == other.Owner;
  }
  int32_t GetHashCodeImpl() const override {
    // The arithmetic is unsigned so that an overflow wraps, where signed overflow would be
    // undefined. Uses the same two fields as EqualsImpl, so equal objects get equal hashes.
    uint32_t hash = static_cast<uint32_t>(std::hash<std::string>{}(Header));
    hash = (hash * 397u) ^ static_cast<uint32_t>(Owner);
    return static_cast<int32_t>(hash);
  }
};

// Same fields, another concrete class.
class OtherTermData final : public TermData {
 public:
  using TermData::TermData;
};

// Has no content; the tests only check that this very object arrives in the request.
struct Placement final : IViewConfig {};

using TermTooltipNavigation = TooltipNavigation<TermData>;

class TooltipNavigationTest : public test::NavigationFixture {
 protected:
  std::shared_ptr<Placement> placement = std::make_shared<Placement>();

  std::shared_ptr<TermTooltipNavigation> NewTooltip(std::string header = "Crystals") {
    return std::make_shared<TermTooltipNavigation>("DescriptionTooltip",
                                                   TermData(std::move(header), 3), placement);
  }
  static std::string InvalidState(const std::function<void()>& action) {
    return test_support::ErrorText<base::InvalidOperationException>(action);
  }
};

TEST_F(TooltipNavigationTest, OpenHandsTheRequestToTheServiceAndCloseClosesWhatIsShown) {
  auto first = NewTooltip("First");
  first->Open();
  EXPECT_TRUE(first->IsOpened());
  auto request = tooltips->Current();
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->TemplateName(), "DescriptionTooltip");
  EXPECT_EQ(request->ViewConfig(), placement);
  EXPECT_EQ(request->Navigation(), first);
  EXPECT_EQ(first->Data().Header, "First");

  auto second = NewTooltip("Second");
  second->Open();
  first->Close();  // closes whatever is shown: the second one
  // Each navigation tracks its own calls: the first becomes closed, while the second still reports
  // opened though its tooltip is gone.
  EXPECT_TRUE(first->IsClosed());
  EXPECT_TRUE(second->IsOpened());
  EXPECT_EQ(tooltips->Current(), nullptr);
  // Opening the second tooltip over the first records no Close in between.
  EXPECT_EQ(tooltips->Records(),
            (Strings{"Open DescriptionTooltip", "Open DescriptionTooltip", "Close"}));
}

TEST_F(TooltipNavigationTest, WrongStatesNameTheStateFoundAndASecondCloseIsIgnored) {
  auto navigation = NewTooltip();
  EXPECT_EQ(InvalidState([&] { navigation->Close(); }), "Invalid state: New");
  EXPECT_FALSE(navigation->IsOpened());
  navigation->Open();
  EXPECT_EQ(InvalidState([&] { navigation->Open(); }), "Invalid state: Opened");
  navigation->Close();
  // The second Close() does not fail and does not reach the service, so just one Close is
  // recorded. Open() after closing does fail.
  navigation->Close();
  EXPECT_EQ(InvalidState([&] { navigation->Open(); }), "Invalid state: Closed");
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(tooltips->Records(), (Strings{"Open DescriptionTooltip", "Close"}));
}

TEST_F(TooltipNavigationTest, CallsFromAWorkerReachTheServiceOnTheMainThread) {
  auto navigation = NewTooltip();
  std::thread worker([&] {
    navigation->Open();
    navigation->Close();
  });
  worker.join();
  EXPECT_TRUE(navigation->IsClosed());
  // Both calls already changed the state on the worker, but the service sees them only in the
  // pump, in the order they were made.
  EXPECT_TRUE(tooltips->Records().empty());
  PumpMainThread();
  EXPECT_EQ(tooltips->Records(), (Strings{"Open DescriptionTooltip", "Close"}));
}

TEST(TooltipDataBaseTest, EqualOnlyForTheSameConcreteClassWithEqualFields) {
  const TermData a("Crystals", 3);
  const TermData same("Crystals", 3);
  const TermData otherOwner("Crystals", 4);
  const OtherTermData otherClass("Crystals", 3);

  EXPECT_TRUE(a.Equals(&same));
  EXPECT_TRUE(a == same);
  // Equal objects must have equal hashes; nothing is claimed about the hashes of unequal ones.
  EXPECT_EQ(a.GetHashCode(), same.GetHashCode());
  EXPECT_FALSE(a.Equals(&otherOwner));
  EXPECT_FALSE(a.Equals(&otherClass));
  // Checked from both sides, since equality has to give the same answer whichever object is asked.
  EXPECT_FALSE(otherClass.Equals(&a));
  EXPECT_FALSE(a.Equals(nullptr));
}

}  // namespace
}  // namespace core
