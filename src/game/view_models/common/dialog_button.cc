/*
 * Splits a set of dialog buttons into single flags and gives a single flag its label key. A
 * combined value has to go through the split first, because the key lookup matches exact values
 * only.
 */
#include "game/view_models/common/dialog_button.h"

namespace game {

namespace {

// The order here is the order of Separate's result, and a flag absent from this table never
// appears in that result.
constexpr DialogButton kAscending[] = {
    DialogButton::Ok,     DialogButton::Yes,           DialogButton::No,
    DialogButton::Cancel, DialogButton::Abort,         DialogButton::Relogin,
    DialogButton::Retry,  DialogButton::Support,       DialogButton::Download,
    DialogButton::Accept, DialogButton::PrivacyPolicy, DialogButton::Community,
    DialogButton::Report,
};

}  // namespace

std::vector<DialogButton> DialogButtonExtensions::Separate(DialogButton buttons) {
  std::vector<DialogButton> result;
  for (DialogButton flag : kAscending) {
    // For Relogin, Support and Report the set is 32 + 128 + 4096 = 4256, which yields those three
    // in that order; None yields an empty vector.
    if ((buttons & flag) == flag) result.push_back(flag);
  }
  return result;
}

std::string_view DialogButtonExtensions::ToLocalizationKey(DialogButton button) {
  switch (button) {
    case DialogButton::Ok:
      return "l10n:internal/ok#button";
    case DialogButton::Yes:
      return "l10n:internal/yes#button";
    case DialogButton::No:
      return "l10n:internal/no#button";
    case DialogButton::Cancel:
      return "l10n:internal/cancel#button";
    case DialogButton::Abort:
      return "l10n:internal/abort#button";
    case DialogButton::Relogin:
      return "l10n:internal/relogin#button";
    case DialogButton::Retry:
      return "l10n:internal/retry#button";
    case DialogButton::Support:
      return "l10n:internal/support#button";
    case DialogButton::Download:
      return "l10n:internal/download#button";
    case DialogButton::Accept:
      return "l10n:internal/accept#button";
    case DialogButton::PrivacyPolicy:
      return "l10n:internal/privacy-policy#button";
    case DialogButton::Community:
      return "l10n:internal/community#button";
    case DialogButton::Report:
      return "l10n:internal/report#button";
    case DialogButton::None:
      break;
  }
  // Reached for None and for a value equal to no single flag, such as Ok | Yes = 3.
  return {};
}

}  // namespace game
