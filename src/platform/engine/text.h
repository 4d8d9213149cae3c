#pragma once

// A UI text as plain state: the text, its font, size and colour, and the preferred size its
// layout would take, measured by an injected ITextMeasurer.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/screen_text.h"

namespace platform::engine {

// Measures one line of text. Any thread may measure; the measurer is set on the main thread.
class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  virtual float LineWidth(std::string_view utf8, std::string_view font, int fontSize) = 0;
  virtual float LineHeight(std::string_view font, int fontSize) = 0;
};

// A fixed advance per UTF-16 unit (half the font size unless given) and lines of the font size.
class FixedAdvanceTextMeasurer final : public ITextMeasurer {
 public:
  explicit FixedAdvanceTextMeasurer(float advancePerSize = 0.5f) : _advance(advancePerSize) {}
  float LineWidth(std::string_view utf8, std::string_view font, int fontSize) override;
  float LineHeight(std::string_view font, int fontSize) override;

 private:
  float _advance;
};

class Text : public Graphic, public IScreenText {
 public:
  const std::string& GetText() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }

  std::string Font = "Default";
  int FontSize = 14;

  // The widest line's width and the lines' height, by the current measurer.
  virtual float PreferredWidth() const;
  virtual float PreferredHeight() const;

  // The measurer of every text; none restores the fixed advance.
  static void SetMeasurer(std::shared_ptr<ITextMeasurer> measurer);
  static std::shared_ptr<ITextMeasurer> Measurer();

  // `text Title "Inventory"`.
  std::string ScreenTextLine() const override;

  std::string _text;
  ENGINE_COMPONENT(Text, Graphic, EFN("Text", _text), EF(Font), EF(FontSize));
};

}  // namespace platform::engine
