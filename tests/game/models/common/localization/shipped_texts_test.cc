// The client's shipped English table holds a text for every localization key the code names.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/format.h"
#include "game/models/common/language.h"
#include "game/models/common/localization/language_file.h"
#include "platform/engine/text_asset.h"
#include "support/shipped_resources.h"

namespace game {
namespace {

// Literals that are no key of their own: templates the code fills in.
const std::set<std::string> kTemplatedKeys = {
    "l10n:internal/error/{0}/{1}#{2}",
    "l10n:internal/error/<kind>/<auth|autorefresh|game>",
    "l10n:factions/factions-achievement?id={0}#label",
    "l10n:faction/faction-name?id={0}#label",
    "l10n:faction/faction-description?id={0}#label",
    "l10n:faction/faction-tooltip-description?id={0}#label",
    "l10n:factions-form/faction-info/achievement-item/name?id={0}#label",
    "l10n:factions-form/faction-info/achievement-item/description?id={0}#label",
    "l10n:factions-form/faction-info/achievement-item/requirements?id={0}#label",
    "l10n:settings-popup/settings/language?id={0}#label",
    "l10n:workshop/skill-names?category={0}#label",
    "l10n:workshop/skill-descriptions?category={0}#label",
    "l10n:notes-form/header/collection-description?id={0}#label",
    "l10n:ratings-form/title/1-place?type={0}#label",
    "l10n:ratings-form/title/2-place?type={0}#label",
    "l10n:ratings-form/title/3-place?type={0}#label",
    "l10n:ratings-form/title/junior?type={0}#label",
    "l10n:chat-form/header/announcement-active-mission?id={0}#label",
    "l10n:chat-form/header/announcement-next-mission?id={0}#label",
    "l10n:ratings-form/filter-button?filter={0}#label",
    "l10n:ratings-form/title-tab/rating-description?type={0}#label",
    "l10n:bank-form/tab-button?tab={0}#label",
    "l10n:bank-form/sub-tab-stub?tab={0}#label",
    "l10n:bank-form/sub-tab-button?tab={0}#label",
    "l10n:bank-form/filter-button?filter={0}#label",
    "l10n:main-quest-form/loyalty/week?id={0}#label",
    "l10n:alliance-form/list-tab/sub-tab-button?tab={0}#label",
    "l10n:alliance-form/mission-tab/header/tab-button?tab={0}#label",
    "l10n:alliance-form/mission-tab/name?id={0}#label",
    "l10n:alliance-form/mission-tab/points?id={0}#label",
    "l10n:alliance-form/mission-tab/pve-description-short?id={0}#label",
    "l10n:alliance-form/mission-tab/pve-description?id={0}#label",
    "l10n:alliance-form/mission-tab/pve-name?id={0}#label",
    "l10n:alliance-form/mission-tab/resource-description-short?id={0}#label",
    "l10n:alliance-form/mission-tab/resource-description?id={0}#label",
    "l10n:alliance-form/mission-tab/resource-name?id={0}#label",
};

// Parses the English file that ships with the client. The asset folder is shared by the process,
// so it is pointed at the shipped resources for the one load and reset at once. A function with a
// return value cannot use ASSERT_TRUE, so a failed load is recorded as a test failure and an empty
// table is returned in place of reading through a null file.
LocalizationTable ShippedEnglish() {
  platform::engine::TextAsset::SetFolder(test_support::ShippedResourcesDir());
  auto file = platform::engine::TextAsset::Load("Strings/en");
  platform::engine::TextAsset::SetFolder({});
  EXPECT_TRUE(file);
  return file ? LanguageFile::Parse(file->Text()) : LocalizationTable();
}

// Every quoted "l10n:..." literal of the sources under src/.
std::set<std::string> KeysInTheSources() {
  // The resources lie three levels below the source root, so this path must change if they move.
  const auto src = test_support::ShippedResourcesDir().parent_path().parent_path().parent_path();
  std::set<std::string> keys;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const auto extension = entry.path().extension();
    // Other file types are passed over, so a key named solely in one of them is not checked.
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cc")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search includes the opening quote, so a key mentioned without quotes is not picked up,
    // while a quoted one inside a comment is.
    for (size_t at = text.find("\"l10n:"); at != std::string::npos;
         at = text.find("\"l10n:", at + 1)) {
      // Starts behind the opening quote to find the closing one. With the quotes at 10 and 17, the
      // key is the 6 characters from 11 on. A literal joined from several pieces is taken up to
      // the end of its first piece.
      const size_t end = text.find('"', at + 1);
      if (end != std::string::npos) keys.insert(text.substr(at + 1, end - at - 1));
    }
  }
  return keys;
}

// Scans the sources for literal keys, then adds by hand keys that the code puts together at run
// time, since no scan can find those. A new tab, filter or error kind therefore has to be added to
// the lists below.
TEST(ShippedTextsTest, EveryKeyOfTheSourcesHasAnEnglishText) {
  const auto table = ShippedEnglish();
  const auto keys = KeysInTheSources();
  // Guards against a scan that finds next to nothing, for example in a wrong folder, with which
  // the loop below would pass without checking much.
  EXPECT_GT(keys.size(), 20u);
  for (const auto& key : keys) {
    // The match is on the whole literal, so a new template in the sources fails here until it is
    // listed. Its filled-in keys then need a check of their own.
    if (kTemplatedKeys.count(key)) continue;
    // The parsed table keeps "%3D" as the file spells it, so a key from the code is brought to
    // that spelling before the lookup.
    EXPECT_TRUE(table.count(LanguageFile::KeyInFile(key))) << "no English text for " << key;
  }
  // The error popups' keys by kind and source.
  for (const char* kind : {"connection", "server", "unknown"}) {
    // 3 kinds, 3 sources and 2 parts make 18 keys, such as
    // "l10n:internal/error/server/game#title". They hold no equals sign, so they are looked up as
    // they are.
    for (const char* source : {"auth", "autorefresh", "game"}) {
      for (const char* part : {"title", "description"}) {
        const std::string key =
            std::string("l10n:internal/error/") + kind + "/" + source + "#" + part;
        EXPECT_TRUE(table.count(key)) << "no English text for " << key;
      }
    }
  }
  // The bank's tab and sub-tab names by the lower-case member name, and the stub of each offer
  // tab.
  const auto has = [&table](const std::string& key) {
    EXPECT_TRUE(table.count(LanguageFile::KeyInFile(key))) << "no English text for " << key;
  };
  // These six tabs need two texts, the button and the stub. Storage and hospital follow with a
  // button alone.
  for (const char* tab : {"best", "equipment", "supplies", "blueprints", "special", "crystals"}) {
    has(base::Format("l10n:bank-form/tab-button?tab={0}#label", tab));
    has(base::Format("l10n:bank-form/sub-tab-stub?tab={0}#label", tab));
  }
  has("l10n:bank-form/tab-button?tab=storage#label");
  has("l10n:bank-form/tab-button?tab=hospital#label");
  for (const char* subTab :
       {"bestsellers", "equipspecial", "equiparmor", "general", "building", "transport", "craft",
        "crystals", "equipweapon", "xpscrolls", "defensespawners", "softcurrency"}) {
    has(base::Format("l10n:bank-form/sub-tab-button?tab={0}#label", subTab));
  }
  for (const char* filter : {"all", "purchasedoffers", "equipment", "items"}) {
    has(base::Format("l10n:bank-form/filter-button?filter={0}#label", filter));
  }
}

TEST(ShippedTextsTest, TheEnglishTableHasNoEmptyText) {
  // Parse keeps a value of blanks as an empty text, and such an entry is what this finds. A line
  // with nothing after its equals sign never reaches the table. The loop keeps the temporary table
  // alive until it ends.
  for (const auto& [key, text] : ShippedEnglish()) EXPECT_FALSE(text.empty()) << key;
}

// A line is cut at its first equals sign: a key's own must be spelled "%3D", or the key is cut
// before its fragment.
TEST(ShippedTextsTest, NoKeyIsCutBeforeItsFragment) {
  for (const auto& [key, text] : ShippedEnglish()) {
    // Keys without this prefix need no fragment and are left out. As an example,
    // "l10n:x?id=en#label=English" would be stored under "l10n:x?id" with the text
    // "en#label=English", and the missing "#" in the key gives it away.
    if (key.rfind("l10n:", 0) == 0) {
      EXPECT_NE(key.find('#'), std::string::npos) << key;
    }
  }
}

// A rating row's title names its activity in lower case: every activity has its four titles.
TEST(ShippedTextsTest, EveryRatingActivityHasItsTitles) {
  const auto table = ShippedEnglish();
  // 4 titles for 7 activities make 28 keys. The last title is "junior" here, while the filter
  // button checked further down is called "juniors".
  for (const char* title : {"1-place", "2-place", "3-place", "junior"}) {
    for (const char* activity :
         {"wood", "stone", "craftsman", "killinganimals", "food", "distance", "killingundead"}) {
      const std::string key =
          base::Format("l10n:ratings-form/title/{0}?type={1}#label", title, activity);
      EXPECT_TRUE(table.count(LanguageFile::KeyInFile(key))) << "no English title for " << key;
    }
  }
}

// The language rows' keys hold an equals sign, which the file spells "%3D".
TEST(ShippedTextsTest, EveryLanguageWithALocaleHasItsEnglishName) {
  const auto table = ShippedEnglish();
  int named = 0;
  // Tries a range of ids instead of a fixed list, so a language added below 64 is covered without
  // a change here. Ids without a locale are skipped.
  for (int32_t id = 1; id < 64; ++id) {
    auto code = LanguageExtensions::ToLocale(id);
    if (!code) continue;
    // The keys use lower case: a locale "en-US" is looked up as "id%3Den-us". The cast to unsigned
    // char is needed because tolower is undefined for negative values other than EOF.
    for (char& c : *code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The language row's pattern.
    const std::string key =
        base::Format("l10n:settings-popup/settings/language?id={0}#label", *code);
    EXPECT_TRUE(table.count(LanguageFile::KeyInFile(key))) << "no English name for " << key;
    ++named;
  }
  // If no id had a locale, the loop would skip them all and the test would pass without a single
  // lookup.
  EXPECT_GT(named, 0);
}

// The alliance room's mission line names each mission category (the names in lower case).
TEST(ShippedTextsTest, EveryAllianceMissionCategoryHasItsAnnounceTexts) {
  const auto table = ShippedEnglish();
  for (const char* pattern : {"l10n:chat-form/header/announcement-active-mission?id={0}#label",
                              "l10n:chat-form/header/announcement-next-mission?id={0}#label"}) {
    for (const char* category : {"experience", "resources", "pve"}) {
      // The pattern comes from the loop and is not a literal in the call, so it is wrapped in
      // RuntimeFormat.
      const std::string key = base::Format(base::RuntimeFormat(pattern), category);
      EXPECT_TRUE(table.count(LanguageFile::KeyInFile(key))) << "no English text for " << key;
    }
  }
}

// The alliance missions tab names and describes each mission category and each kind of mission
// (the names in lower case).
TEST(ShippedTextsTest, EveryAllianceMissionKindHasItsTabTexts) {
  const auto table = ShippedEnglish();
  // Fills one value into a pattern and looks the result up in its file spelling. The failure
  // message shows the key as the code spells it.
  const auto has = [&table](const char* pattern, const char* value) {
    const std::string key = base::Format(base::RuntimeFormat(pattern), value);
    EXPECT_TRUE(table.count(LanguageFile::KeyInFile(key))) << "no English text for " << key;
  };
  // The categories have a name, a tab button and a points text. The kinds below have a name, a
  // short description and a long one, which makes 9 + 33 + 9 = 51 texts.
  for (const char* category : {"experience", "resources", "pve"}) {
    has("l10n:alliance-form/mission-tab/name?id={0}#label", category);
    has("l10n:alliance-form/mission-tab/header/tab-button?tab={0}#label", category);
    has("l10n:alliance-form/mission-tab/points?id={0}#label", category);
  }
  for (const char* pve : {"common", "specificundead", "specificanimals", "specificcreatures",
                          "specifickings", "specificspiders", "mixedundead", "mixedanimals",
                          "mixedcreatures", "mixedkings", "mixedspiders"}) {
    has("l10n:alliance-form/mission-tab/pve-name?id={0}#label", pve);
    has("l10n:alliance-form/mission-tab/pve-description-short?id={0}#label", pve);
    has("l10n:alliance-form/mission-tab/pve-description?id={0}#label", pve);
  }
  for (const char* resources : {"mining", "craftfood", "craftmaterials"}) {
    has("l10n:alliance-form/mission-tab/resource-name?id={0}#label", resources);
    has("l10n:alliance-form/mission-tab/resource-description-short?id={0}#label", resources);
    has("l10n:alliance-form/mission-tab/resource-description?id={0}#label", resources);
  }
}

// The factions form names and describes each faction (the names in lower case).
TEST(ShippedTextsTest, EveryFactionHasItsNameAndDescriptions) {
  const auto table = ShippedEnglish();
  for (const char* pattern :
       {"l10n:faction/faction-name?id={0}#label", "l10n:faction/faction-description?id={0}#label",
        "l10n:faction/faction-tooltip-description?id={0}#label"}) {
    // The names are written out by hand, so a new faction is not covered until it is added here.
    for (const char* faction : {"defenders", "wizards", "rogues"}) {
      const std::string key = base::Format(base::RuntimeFormat(pattern), faction);
      EXPECT_TRUE(table.count(LanguageFile::KeyInFile(key))) << "no English text for " << key;
    }
  }
}

// The alliance list's two sub-tab buttons (the names in lower case).
TEST(ShippedTextsTest, EveryAllianceListSubTabHasItsName) {
  const auto table = ShippedEnglish();
  for (const char* tab : {"listtab", "invitationtab"}) {
    const std::string key = base::Format(
        base::RuntimeFormat("l10n:alliance-form/list-tab/sub-tab-button?tab={0}#label"), tab);
    EXPECT_TRUE(table.count(LanguageFile::KeyInFile(key))) << "no English text for " << key;
  }
}

// The ratings filters name each activity and describe each but the juniors' top.
TEST(ShippedTextsTest, EveryRatingFilterHasItsNameAndEveryActivityItsDescription) {
  const auto table = ShippedEnglish();
  // "juniors" is a filter but no activity: it needs a button name and no description, so 8 names
  // and 7 descriptions are checked.
  for (const char* filter : {"wood", "stone", "craftsman", "killinganimals", "food", "distance",
                             "killingundead", "juniors"}) {
    const std::string name =
        base::Format("l10n:ratings-form/filter-button?filter={0}#label", filter);
    EXPECT_TRUE(table.count(LanguageFile::KeyInFile(name))) << "no English text for " << name;
    // The filter is a plain character pointer. Comparing it with the literal directly would
    // compare addresses, so it is made a string first.
    if (std::string(filter) == "juniors") continue;
    const std::string description =
        base::Format("l10n:ratings-form/title-tab/rating-description?type={0}#label", filter);
    EXPECT_TRUE(table.count(LanguageFile::KeyInFile(description)))
        << "no English text for " << description;
  }
}

}  // namespace
}  // namespace game
