// Custom device names translated through the custom name file, and every refusal.
#include "catalogue/custom_translation.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue_fixture.h"

namespace {

// Translates custom device names through an installed custom name file and checks the result,
// code, message and help item together. The file text mixes line endings, has lines without a
// colon and ends without a newline, so the reader has to cope with them all. A refusal returns an
// empty name and leaves the earlier code in place.
constexpr const char* kCustomFile =
    "Custom names of the test bench\r\n"
    "MYPART : FP 12AB\n"
    "  mypart2:fp   12ab3\t\n"
    "\n"
    "DEVPART : amd  am27c256\n"
    "BADREF: AMD NOPE\n"
    "NOCOLON LINE\n"
    "SIXDIGITS : F/P 0A1B2C";

struct TranslationCase {
  const char* deviceName;
  const char* result;
  const char* code;     // familyPinoutCode afterwards
  const char* message;  // "" when none
  int helpItem;
};

// MYPART2 must find its own line although MYPART comes before it, and is then refused for its five
// digits. DEVPART takes its code from the catalogue entry it translates to. Names outside the
// custom section come back as they are, with the code untouched.
const TranslationCase kCases[] = {
    {"CUSTOM MYPART", "F/P 12AB", "12AB", "", 0},
    {"CUSTOM SIXDIGITS", "F/P 0A1B2C", "0A1B2C", "", 0},
    {"CUSTOM DEVPART", "AMD AM27C256", "152028", "", 0},
    {"CUSTOM MYPART2", "", "OLD",
     "Unable to use custom device name \"MYPART2\"\rBad family/pinout code \"12AB3\"", 517},
    {"CUSTOM BADREF", "", "OLD",
     "Unable to use custom device name \"BADREF\"\rTranslated name \"AMD NOPE\" not found", 518},
    {"CUSTOM NOCOLON LINE", "", "OLD",
     "Unable to use custom device name \"NOCOLON LINE\"\rCustom name not found", 516},
    {"AMD AM27C512", "AMD AM27C512", "OLD", "", 0},  // not a custom name
    {"F/P 1234", "F/P 1234", "OLD", "", 0},
};

TEST(CustomTranslation, TranslatesOrRefuses) {
  for (const TranslationCase& c : kCases) {
    // A new session for each case keeps the message and help item of one refusal out of the next.
    CatalogueFixture f;
    f.Load(StandardCatalogue());
    f.InstallCustomFile(kCustomFile);
    f.session.options.deviceName = c.deviceName;
    f.session.run.familyPinoutCode = "OLD";
    EXPECT_EQ(TranslateCustomName(f.session), c.result) << c.deviceName;
    EXPECT_EQ(f.session.run.familyPinoutCode, c.code) << c.deviceName;
    EXPECT_EQ(f.Message(), c.message) << c.deviceName;
    EXPECT_EQ(f.session.run.helpItem, c.helpItem) << c.deviceName;
    // The translation is only returned; the session's device name stays as it was.
    EXPECT_EQ(f.session.options.deviceName, c.deviceName);
  }
}

TEST(CustomTranslation, MissingCustomFile) {
  CatalogueFixture f;
  // The catalogue holds MYPART in its custom section, but no custom file is installed, so the
  // failure comes from the missing file alone.
  f.Load(StandardCatalogue());
  f.session.options.deviceName = "CUSTOM MYPART";
  EXPECT_EQ(TranslateCustomName(f.session), "");
  EXPECT_EQ(f.Message(), "Custom device file not found");
  EXPECT_EQ(f.session.run.helpItem, 515);
}

TEST(CustomTranslation, OnlyWhenTheCustomSectionComesFirst) {
  CatalogueFixture f;
  // The section is written directly instead of through CustomSection. The name comes back
  // untranslated although the installed file has a line for it.
  f.Load(DeviceFileImage{}.Version("V").Section("CUSTOM", "").Device("MYPART", "CUSTOM"));
  f.InstallCustomFile(kCustomFile);
  f.session.options.deviceName = "CUSTOM MYPART";
  EXPECT_EQ(TranslateCustomName(f.session), "CUSTOM MYPART");
  EXPECT_EQ(f.session.catalogue.customFilePath, "");
}

}  // namespace
