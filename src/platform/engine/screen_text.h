#pragma once

// The text dump of the visible screen, for a person running the headless client and for golden
// tests. A header with the screen's size and safe area, then every active canvas in drawing order
// (sorting-layer order, sorting order, hierarchy order) and under it the visible controls,
// indented by their depth below the canvas's object: inactive subtrees, disabled components and
// canvas groups at alpha 0 are left out. Each control gives its own line through IScreenText, so
// controls of other libraries (windows, views) add theirs. Deterministic: no addresses, no times.
//
//   screen 1920x1080 safe-area 0,0,0,0
//   canvas Popups order 0 camera UICamera
//     TestPopup (TestPopupWindow)
//       text Title "Daily reward"
//       button Claim "Claim" input

#include <string>

namespace platform::engine {

class Host;

// A component that shows on the dump: its line without indentation, or empty for none; a
// component that shows several lines joins them with line breaks.
class IScreenText {
 public:
  virtual ~IScreenText() = default;
  virtual std::string ScreenTextLine() const = 0;
};

class ScreenText {
 public:
  // The dump of what the host's objects show now.
  static std::string Dump(const Host& host);
  // A number as the dump prints it: up to three decimals, without trailing zeros ("0.5", "3").
  static std::string Number(double value);
  // A text in double quotes, with '"', '\' and line ends escaped.
  static std::string Quoted(const std::string& text);
};

}  // namespace platform::engine
