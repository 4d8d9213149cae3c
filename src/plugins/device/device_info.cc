/*
 * Resolves culture names and English language names against a fixed table, and assembles the
 * device info manager from a set of three providers. The lookups are linear searches with exact,
 * case-sensitive comparison, and a miss comes back as an empty result, not an exception. The
 * manager is built with phone providers by its public constructor from engine facts, with desktop
 * ones by Standalone, or with whatever providers the caller hands over.
 */
#include "plugins/device/device_info.h"

#include <array>
#include <utility>

#include "plugins/device/device_info_providers.h"

namespace plugins {
namespace {

// Both views point at string literals, so an entry owns nothing and stays valid for the whole run.
struct KnownLanguage {
  std::string_view code;
  std::string_view englishName;
};

// ISO 639-1, with the English names the platform's cultures give.
constexpr std::array<KnownLanguage, 139> kKnownLanguages{{
    {"af", "Afrikaans"},
    {"am", "Amharic"},
    {"ar", "Arabic"},
    {"as", "Assamese"},
    {"az", "Azerbaijani"},
    {"ba", "Bashkir"},
    {"be", "Belarusian"},
    {"bg", "Bulgarian"},
    {"bn", "Bangla"},
    {"bo", "Tibetan"},
    {"br", "Breton"},
    {"bs", "Bosnian"},
    {"ca", "Catalan"},
    {"co", "Corsican"},
    {"cs", "Czech"},
    {"cy", "Welsh"},
    {"da", "Danish"},
    {"de", "German"},
    {"dv", "Divehi"},
    {"dz", "Dzongkha"},
    {"el", "Greek"},
    {"en", "English"},
    {"eo", "Esperanto"},
    {"es", "Spanish"},
    {"et", "Estonian"},
    {"eu", "Basque"},
    {"fa", "Persian"},
    {"ff", "Fulah"},
    {"fi", "Finnish"},
    {"fo", "Faroese"},
    {"fr", "French"},
    {"fy", "Western Frisian"},
    {"ga", "Irish"},
    {"gd", "Scottish Gaelic"},
    {"gl", "Galician"},
    {"gn", "Guarani"},
    {"gu", "Gujarati"},
    {"ha", "Hausa"},
    {"he", "Hebrew"},
    {"hi", "Hindi"},
    {"hr", "Croatian"},
    {"hu", "Hungarian"},
    {"hy", "Armenian"},
    {"ia", "Interlingua"},
    {"id", "Indonesian"},
    {"ig", "Igbo"},
    {"ii", "Yi"},
    {"is", "Icelandic"},
    {"it", "Italian"},
    {"iu", "Inuktitut"},
    {"ja", "Japanese"},
    {"jv", "Javanese"},
    {"ka", "Georgian"},
    {"kk", "Kazakh"},
    {"kl", "Kalaallisut"},
    {"km", "Khmer"},
    {"kn", "Kannada"},
    {"ko", "Korean"},
    {"ks", "Kashmiri"},
    {"ku", "Kurdish"},
    {"ky", "Kyrgyz"},
    {"la", "Latin"},
    {"lb", "Luxembourgish"},
    {"lo", "Lao"},
    {"lt", "Lithuanian"},
    {"lv", "Latvian"},
    {"mg", "Malagasy"},
    {"mi", "Maori"},
    {"mk", "Macedonian"},
    {"ml", "Malayalam"},
    {"mn", "Mongolian"},
    {"mr", "Marathi"},
    {"ms", "Malay"},
    {"mt", "Maltese"},
    {"my", "Burmese"},
    {"nb", "Norwegian Bokmal"},
    {"ne", "Nepali"},
    {"nl", "Dutch"},
    {"nn", "Norwegian Nynorsk"},
    {"no", "Norwegian"},
    {"oc", "Occitan"},
    {"om", "Oromo"},
    {"or", "Odia"},
    {"pa", "Punjabi"},
    {"pl", "Polish"},
    {"ps", "Pashto"},
    {"pt", "Portuguese"},
    {"qu", "Quechua"},
    {"rm", "Romansh"},
    {"ro", "Romanian"},
    {"ru", "Russian"},
    {"rw", "Kinyarwanda"},
    {"sa", "Sanskrit"},
    {"sd", "Sindhi"},
    {"se", "Northern Sami"},
    {"si", "Sinhala"},
    {"sk", "Slovak"},
    {"sl", "Slovenian"},
    {"so", "Somali"},
    {"sq", "Albanian"},
    {"sr", "Serbian"},
    {"st", "Southern Sotho"},
    {"sv", "Swedish"},
    {"sw", "Kiswahili"},
    {"ta", "Tamil"},
    {"te", "Telugu"},
    {"tg", "Tajik"},
    {"th", "Thai"},
    {"ti", "Tigrinya"},
    {"tk", "Turkmen"},
    {"tn", "Setswana"},
    {"to", "Tongan"},
    {"tr", "Turkish"},
    {"ts", "Tsonga"},
    {"tt", "Tatar"},
    {"ug", "Uyghur"},
    {"uk", "Ukrainian"},
    {"ur", "Urdu"},
    {"uz", "Uzbek"},
    {"vi", "Vietnamese"},
    {"wo", "Wolof"},
    {"xh", "isiXhosa"},
    {"yi", "Yiddish"},
    {"yo", "Yoruba"},
    {"zh", "Chinese"},
    {"zu", "isiZulu"},
    {"ak", "Akan"},
    {"ee", "Ewe"},
    {"fil", "Filipino"},
    {"gsw", "Swiss German"},
    {"haw", "Hawaiian"},
    {"kok", "Konkani"},
    {"ln", "Lingala"},
    {"lg", "Ganda"},
    {"sg", "Sango"},
    {"sn", "Shona"},
    {"ht", "Haitian Creole"},
    {"ki", "Kikuyu"},
    {"nd", "North Ndebele"},
}};

// Empty text fails, although no character in it breaks the test.
bool AllOf(std::string_view text, bool (*test)(char)) {
  for (const char c : text) {
    if (!test(c)) return false;
  }
  return !text.empty();
}
// These tests cover ASCII alone and ignore the locale; unlike std::islower and its kin they are
// also defined for negative char values.
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLetter(char c) { return IsLower(c) || IsUpper(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The pointer leads into the static table and needs no release; null means the code is unknown.
// "de" is found, "DE" is not.
const KnownLanguage* LanguageOfCode(std::string_view code) {
  for (const KnownLanguage& language : kKnownLanguages) {
    if (language.code == code) return &language;
  }
  return nullptr;
}

}  // namespace

// Reads the name part by part from the left. "zh-Hant-TW" finds "zh", takes "Hant" as the script
// and "TW" as the region, and returns "zh". An empty name matches no code and gives none.
std::optional<std::string> DeviceCultures::TwoLetterLanguageOf(std::string_view name) {
  const auto end = name.find('-');
  const KnownLanguage* language = LanguageOfCode(name.substr(0, end));
  if (language == nullptr) return std::nullopt;
  // The test for npos is needed: npos + 1 wraps to 0, so a plain "de" would come back whole as its
  // own rest.
  std::string_view rest = end == std::string_view::npos ? std::string_view() : name.substr(end + 1);
  // Refuses a name that stops at the hyphen, such as "de-"; without this it would pass as plain
  // "de".
  if (end != std::string_view::npos && rest.empty()) return std::nullopt;
  bool scriptAllowed = true;
  bool regionAllowed = true;
  while (!rest.empty()) {
    const auto next = rest.find('-');
    const std::string_view part = rest.substr(0, next);
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    // The same rule further along: "de-DE-" ends in a hyphen with nothing behind it. A doubled
    // hyphen, as in "de--DE", gives an empty part, which fits neither form below.
    if (next != std::string_view::npos && rest.empty()) return std::nullopt;
    // Lengths tell the parts apart: four letters are a script, two letters or three digits a
    // region. Letter case is not checked here, so "de-de" passes.
    if (scriptAllowed && part.size() == 4 && AllOf(part, IsAsciiLetter)) {
      scriptAllowed = false;  // "Hant", "Latn"
    } else if (regionAllowed && ((part.size() == 2 && AllOf(part, IsAsciiLetter)) ||
                                 (part.size() == 3 && AllOf(part, IsDigit)))) {
      // A region closes both choices, so it must come last: "zh-TW-Hant" gives none, as does a
      // second region.
      scriptAllowed = regionAllowed = false;  // "BR", "419"
    } else {
      return std::nullopt;
    }
  }
  // The code is returned as the table holds it, so "fil-PH" gives "fil", three letters long.
  return std::string(language->code);
}

// The name must match the table's spelling exactly: "German" gives "de", "german" gives none.
std::optional<std::string> DeviceCultures::LanguageOfEnglishName(std::string_view englishName) {
  for (const KnownLanguage& language : kKnownLanguages) {
    if (language.englishName == englishName) return std::string(language.code);
  }
  return std::nullopt;
}

// The invariant language "iv" is not in the table, so it too gives the empty text.
std::string DeviceCultures::EnglishNameOf(std::string_view language) {
  const KnownLanguage* known = LanguageOfCode(language);
  return known != nullptr ? std::string(known->englishName) : std::string();
}

DeviceInfoManager::DeviceInfoManager(const DeviceEngineFacts& engine)
    : DeviceInfoManager(std::make_unique<DeviceCommonInfoProviderAndroid>(engine),
                        std::make_unique<DeviceAdvertisementInfoProviderAndroid>(engine),
                        std::make_unique<DeviceSystemInfoProviderAndroid>(engine)) {}

// Takes ownership of all three. None may be null, because the accessors dereference them without a
// check.
DeviceInfoManager::DeviceInfoManager(
    std::unique_ptr<IDeviceCommonInfoProvider> common,
    std::unique_ptr<IDeviceAdvertisementInfoProvider> advertisement,
    std::unique_ptr<IDeviceSystemInfoProvider> system)
    : _common(std::move(common)),
      _advertisement(std::move(advertisement)),
      _system(std::move(system)) {}

// A named factory, since the constructor taking the same engine facts already stands for the
// phone's providers.
std::unique_ptr<DeviceInfoManager> DeviceInfoManager::Standalone(const DeviceEngineFacts& engine) {
  return std::make_unique<DeviceInfoManager>(
      std::make_unique<DeviceCommonInfoProviderStandalone>(engine),
      std::make_unique<DeviceAdvertisementInfoProviderStandalone>(engine),
      std::make_unique<DeviceSystemInfoProviderStandalone>(engine));
}

}  // namespace plugins
