// Loading device files into the manufacturer table: good files and damaged ones.
#include "catalogue/device_file.h"

#include <gtest/gtest.h>

#include <random>

#include "catalogue/catalogue_fixture.h"
#include "catalogue/device_queries.h"

namespace {

// Writes small device files, loads them into the session's catalogue, and checks the table, flags
// and messages that come out. Each test builds its own CatalogueFixture, so nothing carries over
// between them. DeviceFileImage appends records in the order of the calls, which is how a test
// puts a record in the wrong place or cuts one short. The loaded table holds section names and
// file positions, while a device lookup goes back to the file itself, so a lookup needs both.
TEST(DeviceFileLoad, FillsTheManufacturerTable) {
  CatalogueFixture f;
  f.Load(StandardCatalogue());
  const CatalogueState& c = f.session.catalogue;
  EXPECT_EQ(f.session.run.deviceListsPresent, kTrue);
  // Entry 0 holds the version and is not counted: CUSTOM is entry 1 and PATTERNS entry 5, which
  // makes 5.
  EXPECT_EQ(c.manufacturerCount, 5);
  EXPECT_EQ(c.customSectionFirst, kTrue);
  EXPECT_EQ(c.manufacturers[0].name, "OMNIX V4.20");
  // Positions count bytes from 1 and point just past the header. The version record fills bytes 1
  // to 40, giving 41; the custom header fills 41 to 80, giving 81 below.
  EXPECT_EQ(c.manufacturers[0].position, 41);
  EXPECT_EQ(c.manufacturers[1].name, "CUSTOM");
  EXPECT_EQ(c.manufacturers[1].position, 81);
  EXPECT_EQ(c.manufacturers[2].name, "AMD");
  EXPECT_EQ(c.manufacturers[2].position, 1 + 7 * 40);  // after version, custom header, 4 names, AMD
  EXPECT_EQ(c.manufacturers[5].name, "PATTERNS");
  EXPECT_NE(c.deviceFilePath.find("OMNIX.DEV"), std::string::npos);
}

TEST(DeviceFileLoad, HeaderOnlyFileHasNoManufacturers) {
  CatalogueFixture f;
  f.Load(DeviceFileImage{}.Version("V1"));
  EXPECT_EQ(f.session.catalogue.manufacturerCount, 0);
  EXPECT_EQ(f.session.catalogue.customSectionFirst, kFalse);
  EXPECT_FALSE(FindManufacturer(f.session, "", 1).found);
  EXPECT_TRUE(ListManufacturers(f.session, "").empty());
  EXPECT_TRUE(LookUpDevice(f.session, "AMD AM27C256").name.empty());
}

// An empty file, or one that does not open with a version header, is no device file: it is
// named in the message rather than shown as an empty catalogue with its bytes as the version.
TEST(DeviceFileLoad, AFileWithoutAVersionHeaderIsReportedByName) {
  const std::vector<uint8_t> garbage(120, 'x');
  DeviceFileImage deviceFirst;
  deviceFirst.Device("AM27C256", "1234").Version("V1");
  // Three ways to lack the header: no bytes at all, three records' length of plain text, and
  // well-formed records with the version in second place.
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, garbage, deviceFirst.bytes}) {
    CatalogueFixture f;
    f.InstallDeviceFile(bytes);
    EXPECT_EQ(LoadDeviceFile(f.session, false), 9);
    // The digits after ~ match the help item: in the vanished-file test the message is shown
    // without them and helpItem is 566.
    EXPECT_EQ(f.session.run.pendingMessage, "Bad data in device file OMNIX.DEV~0566");
    EXPECT_EQ(f.session.run.deviceListsPresent, kFalse);
    EXPECT_EQ(f.session.catalogue.manufacturerCount, 0);
    EXPECT_EQ(f.session.catalogue.manufacturers[0].name, "");
  }
}

TEST(DeviceFileLoad, SecondSectionNotCustomLeavesFlagClear) {
  CatalogueFixture f;
  f.Load(DeviceFileImage{}.Version("V1").Section("CUSTOM", "XXXXXX").Device("A", "1234"));
  EXPECT_EQ(f.session.catalogue.customSectionFirst, kFalse);  // the code field decides
}

TEST(DeviceFileLoad, TruncatedLastRecordIsLeftOut) {
  CatalogueFixture f;
  DeviceFileImage image = StandardCatalogue();
  image.Section("LAST").Device("ONE", "1234").Device("CUT", "5678");
  // Cutting 17 bytes leaves 23 of the 40 in CUT's record. The header of LAST is whole, so the
  // count is 5 + 1 = 6, but ONE is the only device listed.
  image.bytes.resize(image.bytes.size() - 17);
  f.Load(image);
  EXPECT_EQ(f.session.catalogue.manufacturerCount, 6);
  int32_t resume = 0;
  const DeviceListing listing = ListSectionDevices(f.session, "LAST", "*", resume);
  EXPECT_EQ(listing.entries, std::vector<std::string>{"ONE"});
}

TEST(DeviceFileLoad, MoreThan99SectionsKeepTheFirst99) {
  CatalogueFixture f;
  DeviceFileImage image;
  image.Version("V1");
  for (int i = 1; i <= 120; ++i) image.Section("S" + std::to_string(i)).Device("D", "1234");
  f.Load(image);
  const CatalogueState& c = f.session.catalogue;
  EXPECT_EQ(c.manufacturerCount, 99);
  EXPECT_EQ(c.manufacturers[0].name, "V1");
  EXPECT_EQ(c.manufacturers[1].name, "S1");
  // Index 99 is the last one filled, because the version takes entry 0; S100 to S120 get no entry.
  EXPECT_EQ(c.manufacturers[99].name, "S99");
  EXPECT_EQ(LookUpDevice(f.session, "S99 D").code, "1234");
}

TEST(DeviceFileLoad, MissingFileIsReportedAndLeavesNoLists) {
  CatalogueFixture f;
  // Set beforehand, so the check below proves that the failed load clears the flag.
  f.session.run.deviceListsPresent = kTrue;
  EXPECT_EQ(LoadDeviceFile(f.session, true), 9);
  EXPECT_EQ(f.session.run.deviceListsPresent, kFalse);
  EXPECT_EQ(f.session.run.pendingMessage, "Device file OMNIX.DEV not found~0566");
  EXPECT_EQ(f.session.catalogue.deviceFilePath, "");
}

TEST(DeviceFileLoad, QueryOnAVanishedFileReportsAndFindsNothing) {
  CatalogueFixture f;
  f.Load(StandardCatalogue());
  // The table is still in memory here; the lookup fails because it needs the device records from
  // the file.
  f.RemoveDeviceFile();
  EXPECT_TRUE(LookUpDevice(f.session, "AMD AM27C256").name.empty());
  EXPECT_EQ(f.session.run.helpItem, 566);
  EXPECT_EQ(f.Message(), "Device file OMNIX.DEV not found");
}

// Random bytes, and random damage to a good file: loading and every query finish without
// reading outside the file or the table.
TEST(DeviceFileLoad, GarbageNeverCrashes) {
  // The fixed seed gives the same sequence on every run, so a failing round can be repeated.
  std::mt19937 random(1234);
  for (int round = 0; round < 50; ++round) {
    CatalogueFixture f;
    std::vector<uint8_t> bytes = StandardCatalogue().bytes;
    if (round % 2 == 0) {
      bytes.resize(random() % 4000);
      for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
      // Puts a pair of 0xFF bytes on record boundaries 40, 80 or 120 bytes apart, from offset 0
      // on. Comparing i + 1 with the size keeps the second write inside the buffer and skips an
      // empty one.
      for (std::size_t i = 0; i + 1 < bytes.size(); i += 40 * (1 + random() % 3))
        bytes[i] = bytes[i + 1] = 0xFF;
    } else {
      for (int i = 0; i < 30; ++i) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
      // Drops 0 to 79 bytes, so the file may end inside a record or lose a whole one.
      bytes.resize(bytes.size() - random() % 80);
    }
    f.InstallDeviceFile(bytes);
    const int status = LoadDeviceFile(f.session, false);
    ASSERT_TRUE(status == 0 || status == 9);
    ASSERT_LE(f.session.catalogue.manufacturerCount, 99);
    int32_t resume = 0;
    (void)ListSectionDevices(f.session, "A", "*2*", resume);
    // Starts the next listing from the beginning, whatever the first one left in resume.
    resume = 0;
    (void)ListAllDevices(f.session, "?*", resume);
    (void)LookUpDevice(f.session, "AMD AM27C256");
    (void)ListManufacturers(f.session, "");
  }
}

}  // namespace
