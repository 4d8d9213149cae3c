/*
 * Holds the one instantiation that the header's extern template declaration relies on.
 */
#include "support/view_models/popup_cmd_fixture.h"

#include "support/modules_user_cmd_fixture.h"

namespace game::test {

template class WithPopupServices<ModulesUserCmdFixture>;

}  // namespace game::test
