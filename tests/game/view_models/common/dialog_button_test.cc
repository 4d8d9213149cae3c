/*
 * Checks how a set of dialog buttons, held as bit flags in one number, is split into single
 * buttons and how each button gets its localisation key.
 */
#include "game/view_models/common/dialog_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

TEST(DialogButtonTest, SeparatesInAscendingOrderAndNamesEachKey) {
  // 8191 is 2^13 - 1, so the thirteen lowest bits are set, one for each key expected below.
  auto all = static_cast<DialogButton>(8191);
  std::vector<std::string> keys;
  for (DialogButton button : DialogButtonExtensions::Separate(all)) {
    keys.emplace_back(DialogButtonExtensions::ToLocalizationKey(button));
  }
  EXPECT_EQ(keys,
            (std::vector<std::string>{
                "l10n:internal/ok#button", "l10n:internal/yes#button", "l10n:internal/no#button",
                "l10n:internal/cancel#button", "l10n:internal/abort#button",
                "l10n:internal/relogin#button", "l10n:internal/retry#button",
                "l10n:internal/support#button", "l10n:internal/download#button",
                "l10n:internal/accept#button", "l10n:internal/privacy-policy#button",
                "l10n:internal/community#button", "l10n:internal/report#button"}));
}

TEST(DialogButtonTest, SeparateKeepsOnlyTheSetFlags) {
  struct Case {
    int buttons;
    std::vector<DialogButton> expected;
  };
  // The results run from the lowest bit up: 4256 is 32 + 128 + 4096, which gives Relogin, Support
  // and Report. Zero gives an empty list.
  const Case cases[] = {
      {0, {}},
      {1536, {DialogButton::Accept, DialogButton::PrivacyPolicy}},
      {4256, {DialogButton::Relogin, DialogButton::Support, DialogButton::Report}},
      {8192 | 1, {DialogButton::Ok}},  // an unknown bit is dropped
  };
  for (const Case& c : cases) {
    // The whole lists are compared, so a wrong order fails as well as a wrong button.
    EXPECT_EQ(DialogButtonExtensions::Separate(static_cast<DialogButton>(c.buttons)), c.expected)
        << c.buttons;
  }
}

}  // namespace
}  // namespace game
