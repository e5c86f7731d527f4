// The Select Device entry text: each form it may take, against the standard test catalogue.
#include "catalogue/device_entry.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Feeds typed device texts to ProcessDeviceEntry and checks whether each one chooses a device,
// shows a list or falls back to the manufacturers. The list state is kept between calls in a test,
// so a later call can be checked against what an earlier one left. Messages are read through the
// catalogue fixture, and the paging test uses its own large catalogue.
class DeviceEntry : public ::testing::Test {
 protected:
  void SetUp() override { f.Load(StandardCatalogue()); }
  // Clears the pending message first, so that Message reports on this call alone. The false
  // argument asks for a listing from its start, not the continuation of an earlier one.
  EntryResult Process(const std::string& text, SelectMode mode = SelectMode::kMenu) {
    f.session.run.pendingMessage.clear();
    return ProcessDeviceEntry(f.session, mode, text, false, list);
  }
  CatalogueFixture f;
  DeviceListState list;
};

struct ChoiceCase {
  const char* text;
  const char* name;
  const char* code;
};

TEST_F(DeviceEntry, TextsThatChooseADevice) {
  // AM fits both AMD and AMIC, and A29010 is found in the second. A custom name is chosen under
  // its own name with the code CUSTOM; it is not translated at this stage.
  const ChoiceCase cases[] = {
      {"AMD AM27C256", "AMD AM27C256", "152028"},
      {"  amd   am27c512 ", "AMD AM27C512", "162028"},
      {"AM A29010", "AMIC A29010", "3710"},  // the first section holding the name exactly
      {"FP 1234", "F/P 1234", "1234"},
      {"F/P 0A1B2C", "F/P 0A1B2C", "0A1B2C"},
      {"CUSTOM MYPART", "CUSTOM MYPART", "CUSTOM"},
  };
  for (const ChoiceCase& c : cases) {
    const EntryResult r = Process(c.text);
    EXPECT_EQ(r.outcome, EntryOutcome::kChosen) << c.text;
    EXPECT_EQ(r.name, c.name) << c.text;
    EXPECT_EQ(r.code, c.code) << c.text;
    EXPECT_EQ(r.variant, 0);
    EXPECT_FALSE(r.keepCodeAndVariant);
  }
}

TEST_F(DeviceEntry, BadFamilyPinoutCodeKeepsTheDialogAsItWas) {
  // Gives the list a known heading, so the last check can show that the refused code did not
  // disturb it.
  ShowManufacturerList(f.session, list);
  EXPECT_EQ(Process("FP 12345").outcome, EntryOutcome::kUnchanged);
  EXPECT_EQ(f.Message(), "Bad family/pinout code");
  EXPECT_EQ(list.heading, "Manufacturers");
}

TEST_F(DeviceEntry, OneManufacturerListsBareNamesWithItsPrefix) {
  ASSERT_EQ(Process("AT").outcome, EntryOutcome::kListShown);
  EXPECT_EQ(list.entries, Names{"AT28C64B"});
  EXPECT_EQ(list.heading, "Devices for ATMEL");
  EXPECT_EQ(list.prefix, "ATMEL");
  // The list holds bare names, so the prefix has to be put back before a picked entry is processed
  // again. Without it, AT28C64B would be read as a manufacturer.
  EXPECT_EQ(PickedEntryText(list, list.entries[0]), "ATMEL AT28C64B");
  const EntryResult picked = Process(PickedEntryText(list, list.entries[0]));
  EXPECT_EQ(picked.outcome, EntryOutcome::kChosen);
  EXPECT_EQ(picked.name, "ATMEL AT28C64B");
  EXPECT_EQ(picked.code, "231028");
}

TEST_F(DeviceEntry, SeveralManufacturersAreListed) {
  // AM begins two section names, so the manufacturers are offered instead of devices.
  ASSERT_EQ(Process("AM").outcome, EntryOutcome::kListShown);
  EXPECT_EQ(list.entries, (Names{"AMD", "AMIC"}));
  EXPECT_EQ(list.prefix, "");
  ASSERT_EQ(Process("AMD").outcome, EntryOutcome::kListShown);  // equal to a section name
  EXPECT_EQ(list.entries, (Names{"AM2716", "AM27C256", "AM27C512"}));
  EXPECT_EQ(list.prefix, "AMD");
}

TEST_F(DeviceEntry, TheBeginningOfADeviceNameListsTheMatches) {
  ASSERT_EQ(Process("AMD AM27C").outcome, EntryOutcome::kListShown);
  EXPECT_EQ(list.entries, (Names{"AM27C256", "AM27C512"}));
  EXPECT_EQ(list.heading, "Devices for AMD AM27C*");
  EXPECT_EQ(list.prefix, "AMD");
  // The matches all lie in AMD, yet they keep full names and no prefix, because the typed
  // manufacturer fits two sections.
  ASSERT_EQ(Process("AM AM27").outcome, EntryOutcome::kListShown);  // AM spans AMD and AMIC
  EXPECT_EQ(list.entries, (Names{"AMD AM2716", "AMD AM27C256", "AMD AM27C512"}));
  EXPECT_EQ(list.prefix, "");
}

TEST_F(DeviceEntry, WildcardsAndTheAllSectionsForm) {
  // The question mark stands for exactly one character and the pattern must cover the whole name.
  // 27C56 is therefore too short, 27C2560 too long, and AM27C256 does not begin with 27C.
  ASSERT_EQ(Process("PAT 27C?56").outcome, EntryOutcome::kListShown);
  EXPECT_EQ(list.entries, Names{"27C256"});
  EXPECT_EQ(list.heading, "Devices for PAT 27C?56");
  EXPECT_EQ(list.prefix, "PATTERNS");
  // Matches from all sections come in file order, with the manufacturer in front of each name.
  ASSERT_EQ(Process("* *27C25*").outcome, EntryOutcome::kListShown);
  EXPECT_EQ(list.entries,
            (Names{"AMD AM27C256", "PATTERNS 27C256", "PATTERNS AM27C256", "PATTERNS 27C2560"}));
  EXPECT_EQ(list.heading, "Devices for * *27C25*");
  EXPECT_EQ(list.prefix, "");
}

TEST_F(DeviceEntry, FailuresGoBackToTheManufacturers) {
  // The manufacturer is judged before the device, so "QQ X" reports the manufacturer. Empty text
  // goes back without a message.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"", ""},
      {"QQ", "Manufacturer not found"},
      {"QQ X", "Manufacturer not found"},
      {"AMD NOPE", "Device not found"},
      {"AMD NO*", "Device not found"},
      {"* NOPE*", "No devices found"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Process(c.text).outcome, EntryOutcome::kManufacturers) << c.text;
    EXPECT_EQ(f.Message(), c.message) << c.text;
  }
}

TEST_F(DeviceEntry, AlgorithmKeywords) {
  const EntryResult menu = Process("EXTENDED_ALG");
  EXPECT_EQ(menu.outcome, EntryOutcome::kAlgorithmList);
  EXPECT_EQ(menu.listNumber, 1);
  EXPECT_EQ(Process("keep_current").listNumber, 2);
  // In the two Task modes the keyword itself is the choice, where the menu mode opens an algorithm
  // list. The flag tells the caller to leave the present code and variant alone.
  for (SelectMode mode : {SelectMode::kReplaceInTask, SelectMode::kTaskEntry}) {
    const EntryResult task = Process("KEEP_CURRENT", mode);
    EXPECT_EQ(task.outcome, EntryOutcome::kChosen);
    EXPECT_EQ(task.name, "KEEP_CURRENT");
    EXPECT_TRUE(task.keepCodeAndVariant);
  }
}

TEST_F(DeviceEntry, ManufacturerListWithAndWithoutTheKeywords) {
  ShowManufacturerList(f.session, list);
  EXPECT_EQ(list.entries, (Names{"CUSTOM", "AMD", "AMIC", "ATMEL", "PATTERNS"}));
  // With the flag set, the two keywords go in front of the five sections, which makes seven
  // entries.
  f.session.capabilities.algorithmFlag = kTrue;
  ShowManufacturerList(f.session, list);
  EXPECT_EQ(list.entries.front(), "EXTENDED_ALG");
  EXPECT_EQ(list.entries[1], "KEEP_CURRENT");
  EXPECT_EQ(list.entries.size(), 7u);
}

TEST(DeviceEntryPages, MoreContinuesTheListing) {
  CatalogueFixture f;
  // 700 matches exceed one listing of 500, so the second call must deliver the remaining 200,
  // starting at D501.
  f.Load(DeviceFileImage{}.Version("V").Section("BIG").Devices("D", 700));
  DeviceListState list;
  ASSERT_EQ(ProcessDeviceEntry(f.session, SelectMode::kMenu, "BIG D*", false, list).outcome,
            EntryOutcome::kListShown);
  EXPECT_EQ(list.entries.size(), 500u);
  // A position other than 0 means more matches remain. The same list must be passed to the next
  // call, which resumes from it and sets it to 0 at the end.
  EXPECT_NE(list.resumePosition, 0);
  ASSERT_EQ(ProcessDeviceEntry(f.session, SelectMode::kMenu, "BIG D*", true, list).outcome,
            EntryOutcome::kListShown);
  EXPECT_EQ(list.entries.size(), 200u);
  EXPECT_EQ(list.entries.front(), "D501");
  EXPECT_EQ(list.resumePosition, 0);
}

}  // namespace
