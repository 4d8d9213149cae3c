/*
 * Checks how a distributor picks the handler for a record: it starts at the record's own class,
 * climbs the chain of bases and runs the first handler it meets. A small probe hierarchy declares
 * its links with NOTIFICATION_CLASS, and the probe distributor notes which handler ran. Two
 * further tests cover the errors: a second handler for one class and a null record.
 */
#include "game/view_models/modules/notifications/notification_distributor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"

namespace game {
namespace {

struct IProbeRecord {
  virtual ~IProbeRecord() = default;
};
struct ProbeBase : IProbeRecord {
  NOTIFICATION_CLASS(ProbeBase, IProbeRecord);
};
struct ProbeMiddle : ProbeBase {
  NOTIFICATION_CLASS(ProbeMiddle, ProbeBase);
};
// No handler takes this class, so its records must fall to ProbeMiddle, one step up, and not to
// ProbeBase, two steps up.
struct ProbeLeaf : ProbeMiddle {
  NOTIFICATION_CLASS(ProbeLeaf, ProbeMiddle);
};
// Sits directly under the root with no handler on its chain, so distributing it runs nothing and
// raises no error.
struct ProbeUnhandled : IProbeRecord {};

class ProbeDistributor final : public NotificationDistributor<IProbeRecord> {
 public:
  explicit ProbeDistributor(bool twice = false) {
    // The leaf's grandparent first: the nearest handled class wins, not the first registered.
    Add(&ProbeDistributor::OnBase);
    Add(&ProbeDistributor::OnMiddle);
    // Same record class as the line above, so this Add throws and the exception leaves the
    // constructor.
    if (twice) Add(&ProbeDistributor::OnMiddleAgain);
  }

  std::vector<std::string> ran;

 private:
  void OnBase(Guard /*guard*/, const ProbeBase& /*record*/) { ran.emplace_back("base"); }
  void OnMiddle(Guard /*guard*/, const ProbeMiddle& /*record*/) { ran.emplace_back("middle"); }
  void OnMiddleAgain(Guard /*guard*/, const ProbeMiddle& /*record*/) { ran.emplace_back("again"); }
};

TEST(NotificationDistributorTest, TheOwnClassThenTheNearestBaseHandlesARecord) {
  struct Case {
    const char* name;
    std::shared_ptr<const IProbeRecord> record;
    std::vector<std::string> ran;
  };
  for (const Case& c : {
           Case{"own class over its base", std::make_shared<ProbeMiddle>(), {"middle"}},
           Case{"base class", std::make_shared<ProbeBase>(), {"base"}},
           Case{"nearest base", std::make_shared<ProbeLeaf>(), {"middle"}},
           Case{"none on the chain", std::make_shared<ProbeUnhandled>(), {}},
       }) {
    SCOPED_TRACE(c.name);
    ProbeDistributor distributor;
    distributor.Distribute({}, c.record);
    EXPECT_EQ(distributor.ran, c.ran);
  }
}

TEST(NotificationDistributorTest, ASecondHandlerOfOneClassFailsConstruction) {
  try {
    ProbeDistributor distributor(true);
    ADD_FAILURE() << "made with two handlers";
  } catch (const base::Exception& e) {
    EXPECT_EQ(e.Message(),
              "Method for `ProbeMiddle` has already been added to `ProbeDistributor`.");
  }
}

TEST(NotificationDistributorTest, AMissingRecordIsAnArgumentNullError) {
  ProbeDistributor distributor;
  try {
    distributor.Distribute({}, nullptr);
    ADD_FAILURE() << "distributed nothing";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "notification");
  }
}

}  // namespace
}  // namespace game
