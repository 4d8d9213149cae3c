#pragma once

// PopupCmdFixture with a static-data service registered before the view models, which pull it,
// and the bank form a popup may lead to.

#include <memory>

#include "support/view_models/popup_cmd_fixture.h"

namespace game {
class BankFormNavigation;
class IStaticDataService;
class StaticDataService;
}  // namespace game

namespace game::test {

class PopupStaticsFixture : public PopupCmdFixture {
 protected:
  // Defined in popup_statics_fixture.cc, so that a test unit does not compile them again.
  PopupStaticsFixture();
  ~PopupStaticsFixture() override;

  // The bank form on top of the form chain; null when none.
  std::shared_ptr<BankFormNavigation> Bank() const;

  std::shared_ptr<StaticDataService> statics;

 private:
  Slot<IStaticDataService> _staticsSlot;
};

}  // namespace game::test
