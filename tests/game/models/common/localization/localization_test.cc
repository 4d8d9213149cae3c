/*
 * Runs the Localization service against language files written to a temporary folder, with a fake
 * main thread and a login model that supplies the player's locale. A test writes its files, starts
 * the service with a locale, then looks up texts or formats durations, numbers and clock times.
 * Starting must come before lookups, which throw without a table. The folder of TextAsset is
 * shared by the whole process, so the fixture sets it and resets it around each test.
 */
#include "game/models/common/localization/localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/dictionary.h"
#include "base/exceptions.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "platform/engine/text_asset.h"
#include "support/fake_main_thread.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"
#include "support/temp_folder.h"

namespace game {
namespace {

using core::DateFormatSize;
using core::FormatRanges;
using core::test::ScopedService;

// Three lines are odd on purpose: "broken" lacks its closing brace, "blank" has a single space so
// that it is kept as an empty text, and the last key spells its own equals sign "%3D".
constexpr const char* kEnglishFile =
    "// test table\n"
    "l10n:common/short-day#label=d\n"
    "l10n:common/short-hour#label=h\n"
    "l10n:common/short-minute#label=m\n"
    "l10n:common/short-second#label=s\n"
    "l10n:common/shortening-thousand#label={0}K\n"
    "l10n:common/shortening-million#label={0}M\n"
    "greeting=Hello, {0}!\n"
    "broken=Hello, {0\n"
    "blank= \n"
    "count=Bundles: {0} / {1}\n"
    "l10n:lang?id%3Den#label=English\n";

// Members are built in declaration order and destroyed in reverse, so the thread, the models and
// the folder must stand above whatever is built from them. The temporary folder comes first and
// therefore outlives the services.
class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    platform::engine::TextAsset::SetFolder(folder.Path());
    WriteLanguage("en", kEnglishFile);
    models->Initialize();
  }
  // Runs before the members are destroyed, so the models shut down while the folder and the
  // registered services still exist. Resetting the folder keeps the next test from reading a path
  // that is gone.
  ~LocalizationTest() override {
    models->Uninitialize();
    platform::engine::TextAsset::SetFolder({});
  }

  // Replaces an earlier file of the same code. Binary mode keeps line ends as given, and the
  // temporary stream closes at the end of the statement, so the text is on disk when the call
  // returns.
  void WriteLanguage(const std::string& code, const std::string& text) {
    std::filesystem::create_directories(folder.Path() / "Strings");
    std::ofstream(folder.Path() / "Strings" / (code + ".txt"), std::ios::binary) << text;
  }

  // Starts the service with the player's locale.
  void Start(std::optional<std::string> locale) {
    // The locale has to be in the settings before Initialize, which picks the language from it.
    models->Model()->LocalGameSettings().SetLocaleWithoutSaving(std::move(locale));
    localization->Initialize();
  }

  test_support::TempFolder folder;
  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  ScopedService<core::IMainThread> _mainThreadSlot{mainThread};
  ScopedService<core::IMainThreadEvents> _eventsSlot{
      std::make_shared<core::test::FakeMainThreadEvents>(mainThread)};
  std::shared_ptr<CompositeModelService> models = std::make_shared<CompositeModelService>();
  // With this policy a missing key gives an empty text, which the tests can compare; the throwing
  // policy is put in by the one test that needs it.
  std::shared_ptr<Localization> localization =
      std::make_shared<Localization>(mainThread, std::make_shared<LocalizationPolicyEmptyString>());

 private:
  ScopedService<core::IGuardService<ILoginModel>> _login{models};
};

TEST_F(LocalizationTest, TheLocalesFirstTwoLettersChooseTheFileAndEnglishIsTheFallback) {
  WriteLanguage("pt", "greeting=Olá, {0}!\n");
  struct Case {
    std::optional<std::string> locale;
    const char* code;
    bool warned;
  };
  // "PT" is lowered to "pt". A missing locale, one that is too short, or one that does not start
  // with two ASCII letters goes to English silently. "de-DE" gives a usable code without a file,
  // so it is the one case that warns before falling back.
  for (const Case& c :
       {Case{"pt-BR", "pt", false}, Case{"PT", "pt", false}, Case{std::nullopt, "en", false},
        Case{"", "en", false}, Case{"p", "en", false}, Case{"de-DE", "en", true},
        Case{"1a", "en", false}, Case{"\xC3\xA9t", "en", false}}) {
    SCOPED_TRACE(c.locale.value_or("<none>"));
    test_support::LogCapture logs;
    Start(c.locale);
    EXPECT_EQ(localization->Locale(), c.code);
    EXPECT_EQ(localization->CurrentCulture().Name, c.code);
    EXPECT_EQ(
        logs.Contains(logging::LoggingLevel::Warn, "Localization file Strings/de does not exist"),
        c.warned);
    // Stops the service so that the next case starts from no table, not from the previous
    // language.
    localization->Uninitialize();
  }
}

TEST_F(LocalizationTest, WithoutTheEnglishFileTheStartFails) {
  std::filesystem::remove(folder.Path() / "Strings" / "en.txt");
  try {
    // Neither "de" nor "en" has a file now, so the fallback itself fails, and the message names
    // the English file, not the German one.
    Start("de-DE");
    ADD_FAILURE() << "started";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Localization file Strings/en does not exist");
  }
}

// An English file without a single text (empty, or comments only) or one that cannot be read
// fails the start as a missing one does, naming the file: every other language falls back to it.
TEST_F(LocalizationTest, AnEnglishFileWithoutTextsOrUnreadableFailsTheStartNamingIt) {
  const std::filesystem::path file = folder.Path() / "Strings" / "en.txt";
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  // The oversized text is one byte past the limit and has no equals sign. Had it been read, it
  // would hold no texts either, so the different message shows that the size is refused before
  // parsing.
  const Case cases[] = {
      {"empty", "", "Localization file " + file.string() + " holds no texts"},
      {"comments only", "// a\n\n", "Localization file " + file.string() + " holds no texts"},
      {"too large", std::string(platform::engine::TextAsset::kMaxBytes + 1, 'a'),
       "Localization file " + file.string() + " cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLanguage("en", c.text);
    try {
      Localization::ReadDefaultLanguageFile();
      ADD_FAILURE() << "read";
    } catch (const base::InvalidOperationException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // The loop calls the reader directly. This start goes the whole way instead: "de" has no file,
  // the fallback meets the empty English file, and the error must come out of Initialize.
  WriteLanguage("en", "");
  EXPECT_THROW(Start("de-DE"), base::InvalidOperationException);
}

TEST_F(LocalizationTest, SetRunsOnTheMainThreadOnly) {
  std::string message;
  // The exception is caught inside the thread, since one that leaves a thread function ends the
  // process. The message is read after the join, so the two threads never touch it at once.
  std::thread([&] {
    try {
      localization->Set("en");
    } catch (const base::InvalidOperationException& e) {
      message = e.Message();
    }
  }).join();
  // Searching backwards from position 0 can match at the start alone, so this checks a prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(message.rfind("Method must be called on Main Thread\r\n", 0), 0u) << message;
  // The same call succeeds on the test's own thread, and without a Start before it.
  EXPECT_TRUE(localization->Set("en"));
}

TEST_F(LocalizationTest, WithoutATableEveryLookupFails) {
  auto expectNotInitialized = [&](auto&& call) {
    try {
      call();
      ADD_FAILURE() << "answered";
    } catch (const base::InvalidOperationException& e) {
      EXPECT_EQ(e.Message(), "Localization is not initialized.");
    }
  };
  // A real but empty table, so that Append fails for the missing language and not for a missing
  // argument.
  const base::Dictionary<std::string, std::string> table;
  auto all = [&] {
    expectNotInitialized([&] { localization->Localize("greeting"); });
    expectNotInitialized([&] { localization->LocalizeFormat("greeting", 1); });
    expectNotInitialized([&] { localization->LocalizeTime(5, DateFormatSize::Two, false); });
    expectNotInitialized([&] { localization->FormatNumber(5000, 1, FormatRanges::Thousand); });
    expectNotInitialized([&] { localization->Append(table); });
  };
  // Run before the start and again after the stop: Uninitialize must bring back the state in which
  // lookups throw, not leave the old table answering. Locale does not throw then but is empty.
  all();
  Start("en");
  EXPECT_EQ(localization->Localize("greeting"), "Hello, {0}!");
  localization->Uninitialize();
  all();
  EXPECT_EQ(localization->Locale(), "");
}

TEST_F(LocalizationTest, LookupsFormatAndFallBackToThePolicysText) {
  Start("en");
  // Capturing begins after the start, so the warnings checked below come from the lookups.
  test_support::LogCapture logs;
  EXPECT_EQ(localization->LocalizeFormat("greeting", "Ann"), "Hello, Ann!");
  EXPECT_EQ(localization->LocalizeFormat("count", 3, 7), "Bundles: 3 / 7");
  EXPECT_EQ(localization->Localize("missing"), "");
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "Localization: cannot find localize key 'missing'"));
  // The key exists with an empty text, so the result looks the same as for a missing key. The log
  // is what tells the cases apart.
  EXPECT_EQ(localization->Localize("blank"), "");
  // An empty text is not formatted; a malformed one is warned about.
  EXPECT_EQ(localization->LocalizeFormat("blank", 1), "");
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Warn, "key: 'blank'"));
  EXPECT_EQ(localization->LocalizeFormat("broken", 1), "");
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Warn, "Localization: invalid format. key: 'broken'"));
  // An index beyond the arguments is a malformed format too.
  EXPECT_EQ(localization->Localize("count", {}), "");
  // A key's own equals sign is spelled "%3D" in the file, whose lines are cut at the first one.
  EXPECT_EQ(localization->Localize("l10n:lang?id=en#label"), "English");
  // Had the file line been cut inside the key, the text would sit under this shortened key. The
  // empty result shows that it does not.
  EXPECT_EQ(localization->Localize("l10n:lang?id"), "");
}

TEST_F(LocalizationTest, TheThrowingPolicyNamesTheKey) {
  // Replaces the fixture's service before it was started, so there is nothing to stop.
  localization = std::make_shared<Localization>(
      mainThread, std::make_shared<LocalizationPolicyThrowException>());
  Start("en");
  try {
    localization->Localize("missing");
    ADD_FAILURE() << "answered";
  } catch (const LocalizationKeyNotFound& e) {
    EXPECT_EQ(e.Key(), "missing");
    EXPECT_EQ(e.Message(), "Localization key \"missing\" not found.");
  }
  // The key "blank" is in the table, yet LocalizeFormat hands its empty text to the policy as if
  // it were missing. Under the other policy the same call gives an empty text.
  EXPECT_THROW(localization->LocalizeFormat("blank", 1), LocalizationKeyNotFound);
}

TEST_F(LocalizationTest, AppendAddsOrReplacesTextsAndRefusesNoTable) {
  Start("en");
  base::Dictionary<std::string, std::string> table;
  table.Add("greeting", "Hi, {0}");
  table.Add("server", "From the server");
  const uint64_t started = localization->Revision();
  localization->Append(table);
  const uint64_t appended = localization->Revision();
  // The checks ask for a larger revision and not for a certain step, so the service may raise it
  // by more than one.
  EXPECT_GT(appended, started);
  // A language set raises it too; a refused one changes nothing.
  EXPECT_TRUE(localization->Set("en"));
  EXPECT_GT(localization->Revision(), appended);
  const uint64_t reset = localization->Revision();
  // One letter is too short for a language code, so Set returns false and the revision stays as it
  // was.
  EXPECT_FALSE(localization->Set("x"));
  EXPECT_EQ(localization->Revision(), reset);
  // Appended again after the Set, so that the lookups below rest on an append to the table now in
  // place.
  localization->Append(table);
  EXPECT_EQ(localization->LocalizeFormat("greeting", "Bo"), "Hi, Bo");
  EXPECT_EQ(localization->Localize("server"), "From the server");
  try {
    localization->Append(std::nullopt);
    ADD_FAILURE() << "appended";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "additional");
  }
}

TEST_F(LocalizationTest, DurationsShowTheLargestUnits) {
  Start("en");
  struct Case {
    double seconds;
    DateFormatSize size;
    bool appendZero;
    const char* text;
  };
  constexpr double kDay = 86400;
  // The size is the greatest number of units shown. 90061 s is 1d 1h 1m 1s, so Three stops after
  // the minutes. Without appendZero, zero units are skipped and do not count: a day and 7 minutes
  // gives "1d 7m". With it they count from the largest unit on, giving "1d 0h". 59.9996 s is
  // rounded to 60.000 s first and so becomes "1m", while 1.4 s loses its fraction.
  for (const Case& c : {
           Case{0, DateFormatSize::Two, false, ""}, Case{0, DateFormatSize::Two, true, "0s"},
           Case{90061, DateFormatSize::Three, false, "1d 1h 1m"},
           Case{90061, DateFormatSize::One, false, "1d"},
           Case{kDay + 5 * 3600 + 7 * 60, DateFormatSize::Two, false, "1d 5h"},
           Case{kDay + 7 * 60, DateFormatSize::Two, false, "1d 7m"},
           Case{kDay + 7 * 60, DateFormatSize::Two, true, "1d 0h"},
           Case{7 * 60, DateFormatSize::Two, true, "7m 0s"},
           Case{59.9996, DateFormatSize::Two, false, "1m"},  // the nearest millisecond
           Case{1.4, DateFormatSize::One, false, "1s"},
           Case{1e300, DateFormatSize::Two, true, "0s"},  // past the range: 0 s
       }) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(localization->LocalizeTime(c.seconds, c.size, c.appendZero), c.text);
  }
  // A value with no millisecond count is shown as 0 s, with a warning; a shown one warns nothing.
  for (const double seconds :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), -1e300}) {
    SCOPED_TRACE(seconds);
    // A fresh capture for each value, so a warning from an earlier one cannot satisfy the check.
    test_support::LogCapture logs;
    EXPECT_EQ(localization->LocalizeTime(seconds, DateFormatSize::Two, true), "0s");
    EXPECT_EQ(localization->LocalizeTime(seconds, DateFormatSize::Two, false), "");
    EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "cannot be shown"));
  }
  test_support::LogCapture quiet;
  EXPECT_EQ(localization->LocalizeTime(61, DateFormatSize::Two, false), "1m 1s");
  EXPECT_FALSE(quiet.Contains(logging::LoggingLevel::Warn, "cannot be shown"));
}

TEST_F(LocalizationTest, LargeNumbersAreShortenedWithTheirLabel) {
  Start("en");
  struct Case {
    double count;
    int32_t multiplier;
    FormatRanges range;
    const char* text;
  };
  // The multiplier raises the limit: 1234.5 with 10 stays whole because it is below 10 * 1000. One
  // decimal is kept, and neither plain cutting nor plain rounding would pass: 1560 gives "1.5K",
  // 1999 gives "2K". In the last case 3000 * 1000000 is 3000000000, past the 32-bit limit;
  // wrapped, it would be negative and 5000 would count as above it.
  for (const Case& c : {
           Case{950, 1, FormatRanges::Thousand, "950"}, Case{999, 1, FormatRanges::Thousand, "999"},
           Case{1234.5, 10, FormatRanges::Thousand, "1234.5"},
           Case{1560, 1, FormatRanges::Thousand, "1.5K"},
           Case{1450, 1, FormatRanges::Thousand, "1.4K"},
           Case{1999, 1, FormatRanges::Thousand, "2K"},
           Case{2500000, 1, FormatRanges::Thousand, "2.5M"},
           Case{2500000, 1, FormatRanges::Million, "2.5M"},
           Case{5000, 3000, FormatRanges::Thousand, "5000"},  // 64-bit products: no wrap
       }) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(localization->FormatNumber(c.count, c.multiplier, c.range), c.text);
  }
}

TEST_F(LocalizationTest, ClockTimesUseTheLanguagesPattern) {
  // Without files of their own these languages would fall back to English and its clock pattern. A
  // single text is enough, and the pattern comes from the language, not from the file.
  WriteLanguage("de", "a=b\n");
  WriteLanguage("id", "a=b\n");
  WriteLanguage("ms", "a=b\n");
  WriteLanguage("ko", "a=b\n");
  const base::DateTime afternoon(2026, 3, 4, 15, 5, 0, base::DateTimeKind::Utc);
  const base::DateTime morning(2026, 3, 4, 9, 5, 0);
  struct Case {
    const char* locale;
    const char* afternoon;
    const char* morning;
  };
  // The morning time shows the padding: "09:05" in German, "9:05" in Malay. Indonesian separates
  // with a dot, and Korean puts its half-day word before the time.
  for (const Case& c :
       {Case{"en-US", "3:05 PM", "9:05 AM"}, Case{"de-DE", "15:05", "09:05"},
        Case{"id-ID", "15.05", "09.05"}, Case{"ms-MY", "15:05", "9:05"},
        Case{"ko-KR", "\xEC\x98\xA4\xED\x9B\x84 3:05", "\xEC\x98\xA4\xEC\xA0\x84 9:05"}}) {
    SCOPED_TRACE(c.locale);
    Start(c.locale);
    EXPECT_EQ(localization->GetLocalTime(afternoon), c.afternoon);
    EXPECT_EQ(localization->GetLocalTime(morning), c.morning);
    localization->Uninitialize();
  }
  // Without a table: the default pattern.
  EXPECT_EQ(localization->GetLocalTime(afternoon), "15:05");
}

TEST_F(LocalizationTest, LookupsFromOtherThreadsSeeOneTable) {
  Start("en");
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      for (int n = 0; n < 200; ++n) {
        const auto text = localization->Localize("greeting");
        // Append runs while the readers do, so a lookup may come before or after it. Both texts
        // are right; a mixture, an empty text or an exception is not.
        EXPECT_TRUE(text == "Hello, {0}!" || text == "Hi, {0}") << text;
        // The result does not matter here. The call makes the clock formatting run alongside
        // Append as well.
        localization->GetLocalTime(base::DateTime(2026, 1, 1));
      }
    });
  }
  base::Dictionary<std::string, std::string> table;
  table.Add("greeting", "Hi, {0}");
  localization->Append(table);
  // The readers use the fixture's service, so they must end before the test does. Destroying a
  // thread that was not joined would also end the process.
  for (auto& reader : readers) reader.join();
}

}  // namespace
}  // namespace game
