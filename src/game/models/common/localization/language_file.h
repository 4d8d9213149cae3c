#pragma once

// The language file: one "key=value" per line. Lines split at CR LF or LF and empty ones are
// dropped; a line starting with "//" is a comment. A line is cut at its first run of '=' after
// its first non-empty part ("=a=b" and "a==b" give a -> b, "a=b=c" gives a -> b=c); a line
// without both a key part and a value part is dropped. Key and value are trimmed of white space
// (ASCII and the Unicode spaces); "\n" (backslash, n) in a value becomes a line feed. A later line
// with the same key wins. A key's own '=' is written "%3D" (the keys are URIs), see KeyInFile.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace game {

using LocalizationTable = std::map<std::string, std::string, std::less<>>;

class LanguageFile final {
 public:
  LanguageFile() = delete;

  // The table of a UTF-8 text. `onDropped`, when given, hears the 1-based number of each
  // non-empty line that gave nothing (comments excluded).
  static LocalizationTable Parse(std::string_view text,
                                 const std::function<void(size_t line)>& onDropped = nullptr);

  // The spelling of `key` in a file: each '=' as "%3D", which the cut at the first '=' leaves
  // whole ("a?id=en#label" is "a?id%3Den#label").
  static std::string KeyInFile(std::string_view key);

  // `text` without the platform's white space at both ends.
  static std::string_view Trim(std::string_view text) noexcept;
};

}  // namespace game
