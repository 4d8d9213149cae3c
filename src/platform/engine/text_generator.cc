/*
 * Measures text line by line with the shared measurer, to find its widest line or to count the
 * UTF-16 units a rectangle shows. Populate stores its count for CharacterCountVisible, which gives
 * the result of the latest call. Each call holds its own pointer to the measurer, so replacing the
 * shared one does not affect a call under way.
 */
#include "platform/engine/text_generator.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "base/utf16.h"
#include "platform/engine/text.h"

namespace platform::engine {

namespace {

bool IsLeadingSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

float TextGenerator::GetPreferredWidth(std::string_view text,
                                       const TextGenerationSettings& settings) const {
  const auto measurer = Text::Measurer();
  float widest = 0.0f;
  while (true) {
    const auto end = text.find('\n');
    widest = std::max(widest,
                      measurer->LineWidth(text.substr(0, end), settings.font, settings.fontSize));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return widest;
}

void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
  const auto measurer = Text::Measurer();
  const std::u16string units = base::ToUtf16(text);
  const float width = settings.generationExtents.x;
  const float lineHeight = measurer->LineHeight(settings.font, settings.fontSize);
  // Only whole lines count: a height of 35 with lines of 14 gives 2.
  const auto maxLines =
      lineHeight > 0.0f
          ? static_cast<std::size_t>(std::max(0.0f, settings.generationExtents.y / lineHeight))
          : std::size_t{0};
  int visible = 0;
  std::size_t lines = 0;
  std::size_t lineStart = 0;
  bool lineCut = false;  // the current line passed the width and wraps off
  std::size_t i = 0;
  while (i < units.size() && lines < std::max<std::size_t>(maxLines, 1)) {
    if (units[i] == u'\n') {
      // A break counts when the line after it is shown.
      if (++lines < maxLines) ++visible;
      lineStart = ++i;
      lineCut = false;
      continue;
    }
    const std::size_t step = IsLeadingSurrogate(units[i]) && i + 1 < units.size() ? 2 : 1;
    if (!lineCut) {
      // The line is measured again from its start for each character, so the measurer's widths
      // need not add up. At 7 per unit and a width of 30, four units (28) fit and the fifth (35)
      // does not.
      const std::u16string_view line(units.data() + lineStart, i + step - lineStart);
      const bool fits =
          measurer->LineWidth(base::ToUtf8(line), settings.font, settings.fontSize) <= width;
      if (fits) {
        visible += static_cast<int>(step);
      } else if (settings.wrap) {
        // A character wider than the whole line is dropped.
        if (i == lineStart) i += step;
        ++lines;
        // The character that did not fit is left uncounted at i and is measured again as the first
        // of the next line.
        lineStart = i;
        continue;
      } else {
        lineCut = true;
      }
    }
    i += step;
  }
  // A rectangle lower than one line still shows nothing.
  _characterCountVisible = maxLines == 0 ? 0 : visible;
}

// Leaves wrap at its default of false, so a caller that wants wrapping sets it on the result.
TextGenerationSettings TextGenerator::GetGenerationSettings(const Text& text, Vector2 extents) {
  TextGenerationSettings settings;
  settings.font = text.Font;
  settings.fontSize = text.FontSize;
  settings.generationExtents = extents;
  return settings;
}

}  // namespace platform::engine
