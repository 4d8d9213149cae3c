#pragma once

// The buttons of popups and message boxes, as a set of flags, with their localisation keys.

#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

enum class DialogButton : int32_t {
  None = 0,
  Ok = 1,
  Yes = 2,
  No = 4,
  Cancel = 8,
  Abort = 16,
  Relogin = 32,
  Retry = 64,
  Support = 128,
  Download = 256,
  Accept = 512,
  PrivacyPolicy = 1024,
  Community = 2048,
  Report = 4096,
};

constexpr DialogButton operator|(DialogButton a, DialogButton b) {
  return static_cast<DialogButton>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr DialogButton operator&(DialogButton a, DialogButton b) {
  return static_cast<DialogButton>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

class DialogButtonExtensions {
 public:
  // The single flags set in `buttons`, in ascending order of value; bits outside the known
  // flags are dropped.
  static std::vector<DialogButton> Separate(DialogButton buttons);
  // The button's label key ("l10n:internal/ok#button", ...); empty for None or a set of flags.
  static std::string_view ToLocalizationKey(DialogButton button);
};

}  // namespace game
