#include "core/app/services.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/exceptions.h"
#include "support/scoped_service.h"

namespace core {
namespace {

class IAlpha {
 public:
  virtual ~IAlpha() = default;
};
class Alpha final : public IAlpha {};
class IMissing {
 public:
  virtual ~IMissing() = default;
};

// A base that keeps the handle, and fields of a subclass that pull through it.
struct Holder {
  Services services{true};
};
struct Pulling : Holder {
  Dep<IAlpha> optional{services, false};
  Dep<IMissing> missing{services, false};
};
struct Requiring : Holder {
  Dep<IMissing> required{services, true};
};

TEST(ServicesTest, FieldThatPullsThroughAHandleIsEmptiedByItsReset) {
  test::ScopedService<IAlpha> alpha(std::make_shared<Alpha>());
  Pulling object;
  EXPECT_TRUE(object.optional);
  EXPECT_FALSE(object.missing);
  Dep<IAlpha> copy = object.optional;  // a copy is not registered
  object.services.ResetFields();
  EXPECT_FALSE(object.optional);
  EXPECT_TRUE(copy);
}

TEST(ServicesTest, RequiredFieldWithoutItsServiceFailsConstruction) {
  try {
    Requiring object;
    FAIL() << "constructed";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Couldn't find IMissing service.");
  }
}

}  // namespace
}  // namespace core
