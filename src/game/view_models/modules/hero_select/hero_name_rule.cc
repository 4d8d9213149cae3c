/*
 * Holds two stateless checks of a hero name: a strict one that decides whether the name may be
 * sent, and a milder one that picks a warning key for a name still being typed. Both count UTF-16
 * units, so a character outside the basic plane takes two units of the length.
 */
#include "game/view_models/modules/hero_select/hero_name_rule.h"

#include "base/utf16.h"
#include "game/models/common/profanity/profanity_filter_service.h"

namespace game {
namespace {

// The Unicode white space (all of it in the basic plane).
bool IsNameWhiteSpace(char16_t unit) {
  return (unit >= 0x0009 && unit <= 0x000D) || unit == 0x0020 || unit == 0x0085 || unit == 0x00A0 ||
         unit == 0x1680 || (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 ||
         unit == 0x202F || unit == 0x205F || unit == 0x3000;
}

}  // namespace

bool PassesHeroNameRule(const std::optional<std::string>& name, int32_t shortest, int32_t longest) {
  if (!name || name->empty()) return false;
  const std::u16string units = base::ToUtf16(*name);
  bool blank = true;
  for (const char16_t unit : units) {
    if (unit == u'#' || unit == u'\u2116') return false;
    // White space still counts toward the length: an "a" with one space on each side is three
    // units and passes a minimum of 3.
    if (!IsNameWhiteSpace(unit)) blank = false;
  }
  const auto length = static_cast<int64_t>(units.size());
  return !blank && length >= shortest && length <= longest;
}

std::optional<std::string_view> TypedHeroNameWarning(std::string_view name, int32_t shortest,
                                                     const IProfanityFilterService& profanity) {
  if (static_cast<int64_t>(base::Utf16Length(name)) < shortest) return HeroNameShortKey;
  if (profanity.Censored(name)) return HeroNameProfanityKey;
  return std::nullopt;
}

}  // namespace game
