// The device files the build writes from data/devices: every selectable programmer type finds
// and loads its own, and the sample custom names all translate.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/catalogue_fixture.h"
#include "catalogue/custom_translation.h"
#include "catalogue/device_file.h"
#include "catalogue/device_queries.h"
#include "session/programmer_types.h"

namespace {

// CHIPMATE_BINARY_DIR comes from the build, and the device files must have been written under its
// data directory before these tests run.
std::string ShippedDataDirectory() {
  return DosDirectory(std::filesystem::path(CHIPMATE_BINARY_DIR) / "data");
}

TEST(ShippedCatalogue, EverySelectableTypeLoadsItsDeviceFile) {
  for (const ProgrammerTypeRow& row : kProgrammerTypeRows) {
    if (!row.selectable) continue;
    // A new fixture for each type, so that a catalogue loaded for an earlier row cannot satisfy
    // the checks.
    CatalogueFixture f;
    f.session.run.filesDirectory = ShippedDataDirectory();
    f.session.options.programmerType = row.type;
    ASSERT_EQ(LoadDeviceFile(f.session, false), 0) << row.name << ": " << f.Message();
    EXPECT_GE(f.session.catalogue.manufacturerCount, 1) << row.name;
    EXPECT_NE(f.session.catalogue.manufacturers[0].name, "") << row.name;
    int32_t resume = 0;
    EXPECT_FALSE(ListAllDevices(f.session, "*", resume).empty()) << row.name;
  }
}

TEST(ShippedCatalogue, SampleCustomNamesTranslate) {
  CatalogueFixture f;
  f.session.run.filesDirectory = ShippedDataDirectory();
  ASSERT_EQ(LoadDeviceFile(f.session, false), 0);
  ASSERT_EQ(f.session.catalogue.customSectionFirst, kTrue);
  int32_t resume = 0;
  const DeviceListing custom = ListSectionDevices(f.session, "CUSTOM", "*", resume);
  // Without this an empty list would let the loop below pass with nothing checked. Only one page
  // is fetched, so at most 500 names are tried.
  ASSERT_FALSE(custom.entries.empty());
  for (const std::string& name : custom.entries) {
    f.session.options.deviceName = "CUSTOM " + name;
    // Cleared so that the code checked below must come from this name and not from the previous
    // round.
    f.session.run.familyPinoutCode.clear();
    EXPECT_NE(TranslateCustomName(f.session), "") << name << ": " << f.Message();
    EXPECT_NE(f.session.run.familyPinoutCode, "") << name;
  }
}

}  // namespace
