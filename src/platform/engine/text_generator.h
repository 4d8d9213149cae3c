#pragma once

// The layout of a text under generation settings, over the texts' measurer: the preferred width
// and the number of characters (UTF-16 units, a surrogate pair placed whole) a rectangle shows.
// Main thread only.

#include <string>
#include <string_view>

#include "platform/engine/vector.h"

namespace platform::engine {

class Text;

struct TextGenerationSettings {
  std::string font = "Default";
  int fontSize = 14;
  Vector2 generationExtents;  // the rectangle's width and height
  // Lines wrap at the width; otherwise what passes the width is cut off.
  bool wrap = false;
};

class TextGenerator {
 public:
  // The widest line of `text` ("\n" ends a line).
  float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) const;
  // Lays `text` out; CharacterCountVisible() then gives the characters inside the rectangle.
  void Populate(std::string_view text, const TextGenerationSettings& settings);
  int CharacterCountVisible() const { return _characterCountVisible; }

  // The settings of `text` for a rectangle of `extents`.
  static TextGenerationSettings GetGenerationSettings(const Text& text, Vector2 extents);

 private:
  int _characterCountVisible = 0;
};

}  // namespace platform::engine
