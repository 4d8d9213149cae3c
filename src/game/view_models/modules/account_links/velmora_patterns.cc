#include "game/view_models/modules/account_links/velmora_patterns.h"

#include <string>

#include "base/utf16.h"

namespace game {
namespace {

// The text without the one final "\n" that "$" may stand before.
std::u16string_view BeforeEnd(std::u16string_view text) {
  if (!text.empty() && text.back() == u'\n') text.remove_suffix(1);
  return text;
}

// The accented letters and signs the password pattern lists beside the two ranges.
constexpr std::u16string_view kListed =
    u"ÀÈÌÒÙàèìòùÁÉÍÓÚÝáéíóúýÂÊÎÔÛâêîôûÃÑÕãñõÄËÏÖÜŸäëïöüÿŸ¡¿çÇŒœßØøÅåÆæÞþÐð";

bool InPasswordSet(char16_t unit) {
  if (unit == u'"' || unit == u'\'' || unit == u'<' || unit == u'>') return false;
  if (unit >= 0x21 && unit <= 0x7E) return true;
  if (unit >= 0x0410 && unit <= 0x044F) return true;
  return kListed.find(unit) != std::u16string_view::npos;
}

// The lower case of the letters whose case the set's letters have.
char16_t LowerCase(char16_t unit) {
  if (unit >= u'A' && unit <= u'Z') return static_cast<char16_t>(unit + 0x20);
  if (unit >= 0x00C0 && unit <= 0x00DE && unit != 0x00D7) return static_cast<char16_t>(unit + 0x20);
  if (unit >= 0x0400 && unit <= 0x040F) return static_cast<char16_t>(unit + 0x50);
  if (unit >= 0x0410 && unit <= 0x042F) return static_cast<char16_t>(unit + 0x20);
  if (unit == 0x0152) return 0x0153;
  if (unit == 0x0178) return 0x00FF;
  return unit;
}

}  // namespace

bool MatchesVelmoraEmail(std::string_view text) {
  const std::u16string units = base::ToUtf16(text);
  const std::u16string_view body = BeforeEnd(units);
  if (body.empty()) return true;
  if (body.find(u'\n') != std::u16string_view::npos) return false;
  // An "@" after at least one unit, then a "." after at least one more, then at least one.
  for (size_t at = 1; at < body.size(); ++at) {
    if (body[at] != u'@') continue;
    for (size_t dot = at + 2; dot + 1 < body.size(); ++dot) {
      if (body[dot] == u'.') return true;
    }
  }
  return false;
}

bool MatchesVelmoraPassword(std::string_view text) {
  const std::u16string units = base::ToUtf16(text);
  const std::u16string_view body = BeforeEnd(units);
  if (body.empty()) return true;
  if (body.size() < 6 || body.size() > 40) return false;
  for (const char16_t unit : body) {
    if (!InPasswordSet(unit) && !InPasswordSet(LowerCase(unit))) return false;
  }
  return true;
}

}  // namespace game
