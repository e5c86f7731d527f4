// Manufacturer and device queries over a small catalogue: prefixes spanning sections,
// patterns, the 500-entry pages and the bytes a look-up reads.
#include "catalogue/device_queries.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Loads the standard catalogue afresh for each test. Its sections stand in the order CUSTOM, AMD,
// AMIC, ATMEL, PATTERNS, and the entry numbers and listing orders expected below depend on that.
class DeviceQueries : public ::testing::Test {
 protected:
  void SetUp() override { f.Load(StandardCatalogue()); }
  // Asks for a first page and insists that it is also the last: resume has to come back as 0. A
  // listing with 500 or more matches therefore cannot go through here; the page tests call
  // ListSectionDevices themselves.
  DeviceListing List(const std::string& prefix, const std::string& pattern) {
    int32_t resume = 0;
    DeviceListing listing = ListSectionDevices(f.session, prefix, pattern, resume);
    EXPECT_EQ(resume, 0);
    return listing;
  }
  CatalogueFixture f;
};

TEST_F(DeviceQueries, FindManufacturerGivesTheFullName) {
  // The last argument is the entry to start from, counted from 1, not the number of the match.
  // Starting at 1 passes CUSTOM and stops at AMD, entry 2; starting at 3 gives AMIC; from 4 only
  // ATMEL and PATTERNS remain, and neither begins with AM.
  const ManufacturerMatch am = FindManufacturer(f.session, "AM", 1);
  EXPECT_TRUE(am.found);
  EXPECT_EQ(am.entry, 2);
  EXPECT_EQ(am.name, "AMD");
  EXPECT_EQ(FindManufacturer(f.session, "AM", 3).name, "AMIC");
  EXPECT_FALSE(FindManufacturer(f.session, "AM", 4).found);
  EXPECT_FALSE(FindManufacturer(f.session, "XYZ", 1).found);
}

TEST_F(DeviceQueries, ListManufacturersStopsAtAnEqualName) {
  EXPECT_EQ(ListManufacturers(f.session, "AM"), (Names{"AMD", "AMIC"}));
  EXPECT_EQ(ListManufacturers(f.session, "AMD"), (Names{"AMD"}));
  EXPECT_EQ(ListManufacturers(f.session, "A"), (Names{"AMD", "AMIC", "ATMEL"}));
  EXPECT_EQ(ListManufacturers(f.session, "").size(), 5u);
  EXPECT_TRUE(ListManufacturers(f.session, "Q").empty());
}

// The names are compared in order, so they must stand as the section's records do: 27C256 comes
// before 27C because listings are not sorted.
struct PatternListing {
  const char* pattern;
  Names names;
};

TEST_F(DeviceQueries, PatternsOverOneSection) {
  const PatternListing cases[] = {
      {"27C*", {"27C256", "27C", "27C2560", "27C56"}},
      {"*27C*", {"27C256", "27C", "AM27C256", "27C2560", "27C56"}},
      {"27C?56", {"27C256"}},
      {"*", {"27C256", "27C", "AM27C256", "27C2560", "27C56"}},
      {"27c256", {"27C256"}},
  };
  for (const PatternListing& c : cases) {
    const DeviceListing listing = List("PAT", c.pattern);
    EXPECT_TRUE(listing.oneSection) << c.pattern;
    EXPECT_EQ(listing.sectionName, "PATTERNS");
    EXPECT_EQ(listing.entries, c.names) << c.pattern;
  }
}

TEST_F(DeviceQueries, APrefixOverSeveralSectionsNamesEachEntry) {
  const DeviceListing am = List("AM", "*");
  EXPECT_FALSE(am.oneSection);
  EXPECT_EQ(am.entries,
            (Names{"AMD AM2716", "AMD AM27C256", "AMD AM27C512", "AMIC A29040B", "AMIC A29010"}));
  const DeviceListing amd = List("AMD", "*");  // equal to a section name: that section only
  EXPECT_TRUE(amd.oneSection);
  EXPECT_EQ(amd.entries, (Names{"AM2716", "AM27C256", "AM27C512"}));
  // Only AMIC has a match, yet its name is still put in front: the sections the prefix covers
  // decide this, not the sections that yield entries.
  EXPECT_EQ(List("AM", "A29*").entries, (Names{"AMIC A29040B", "AMIC A29010"}));
}

TEST_F(DeviceQueries, TheCustomSectionListsLikeAnyOther) {
  EXPECT_EQ(List("CUSTOM", "*").entries, (Names{"MYPART", "MYPART2", "DEVPART", "BADREF"}));
}

TEST_F(DeviceQueries, NothingFoundIsReported) {
  EXPECT_TRUE(List("XYZ", "*").entries.empty());
  EXPECT_EQ(f.Message(), "Manufacturer not found");
  f.session.run.pendingMessage.clear();
  EXPECT_TRUE(List("AMD", "ZZ*").entries.empty());
  EXPECT_EQ(f.Message(), "Device not found");
}

TEST_F(DeviceQueries, LookUpDevice) {
  EXPECT_EQ(LookUpDevice(f.session, "AMD AM27C512").code, "162028");
  EXPECT_EQ(LookUpDevice(f.session, "AMD AM27C512").name, "AM27C512");
  EXPECT_EQ(LookUpDevice(f.session, "AM AM27C256").code, "152028");  // first section for AM
  EXPECT_EQ(LookUpDevice(f.session, "AMIC A29010").code, "3710");
  EXPECT_TRUE(LookUpDevice(f.session, "AMIC AM27C512").name.empty());  // another section's
  EXPECT_TRUE(LookUpDevice(f.session, "AMD AM27C").name.empty());      // exact names only
  EXPECT_TRUE(LookUpDevice(f.session, "AMD").name.empty());
  EXPECT_TRUE(LookUpDevice(f.session, "ZZZ AM27C256").name.empty());
  EXPECT_EQ(f.session.run.pendingMessage, "");  // look-ups are silent
}

// The last argument is a manufacturer entry as FindManufacturer reports it, here 2 for AMD. Prefix
// mode gives the first name that fits, so AM27C256 and not AM27C512; an entry past the end, such
// as 77, gives an empty name.
TEST_F(DeviceQueries, FindDeviceInSectionPrefixMode) {
  EXPECT_EQ(FindDeviceInSection(f.session, "AM27C", true, 2).name, "AM27C256");
  EXPECT_TRUE(FindDeviceInSection(f.session, "AM27C", false, 2).name.empty());
  EXPECT_TRUE(FindDeviceInSection(f.session, "A29", true, 2).name.empty());  // stops at AMIC
  EXPECT_TRUE(FindDeviceInSection(f.session, "X", true, 77).name.empty());
}

TEST_F(DeviceQueries, ListAllDevicesUsesEverySection) {
  // One variable serves all three calls, since a listing that reaches the end leaves 0 in it, and
  // 0 means start from the beginning.
  int32_t resume = 0;
  EXPECT_EQ(ListAllDevices(f.session, "*27C25*", resume),
            (Names{"AMD AM27C256", "PATTERNS 27C256", "PATTERNS AM27C256", "PATTERNS 27C2560"}));
  EXPECT_EQ(ListAllDevices(f.session, "A29010", resume), Names{"AMIC A29010"});
  EXPECT_TRUE(ListAllDevices(f.session, "NONE*", resume).empty());
  EXPECT_EQ(f.Message(), "No devices found");
}

TEST(DeviceQueryPages, ExactlyFiveHundredThenMore) {
  CatalogueFixture f;
  f.Load(DeviceFileImage{}.Version("V").Section("BIG").Devices("D", 500).Section("NEXT").Devices(
      "N", 3));
  int32_t resume = 0;
  const DeviceListing first = ListSectionDevices(f.session, "BIG", "*", resume);
  EXPECT_EQ(first.entries.size(), 500u);
  EXPECT_EQ(first.entries.back(), "D500");
  // The version record, the header of BIG and 500 devices make 502 records of 40 bytes, or 20080,
  // and positions count from 1, so resume is 20081. A full page leaves a position even when the
  // section has no more devices.
  EXPECT_EQ(resume, 1 + 40 * 502);  // the record after the 500th device
  // This page starts on the header of NEXT and ends there, so it is empty, sets resume back to 0
  // and reports as if nothing had matched.
  const DeviceListing more = ListSectionDevices(f.session, "BIG", "*", resume);
  EXPECT_TRUE(more.entries.empty());
  EXPECT_EQ(resume, 0);
  EXPECT_EQ(f.Message(), "Device not found");
}

TEST(DeviceQueryPages, TheNextPageStartsWithThe501stMatch) {
  CatalogueFixture f;
  f.Load(DeviceFileImage{}.Version("V").Section("BIG").Devices("D", 1203));
  int32_t resume = 0;
  EXPECT_EQ(ListSectionDevices(f.session, "BIG", "D*", resume).entries.size(), 500u);
  const DeviceListing second = ListSectionDevices(f.session, "BIG", "D*", resume);
  ASSERT_EQ(second.entries.size(), 500u);
  EXPECT_EQ(second.entries.front(), "D501");
  const DeviceListing third = ListSectionDevices(f.session, "BIG", "D*", resume);
  EXPECT_EQ(third.entries.size(), 203u);
  EXPECT_EQ(third.entries.back(), "D1203");
  EXPECT_EQ(resume, 0);
}

// A page resumed inside the second of several sections names its entries by that section.
TEST(DeviceQueryPages, ResumedPagesKeepTheSectionNames) {
  CatalogueFixture f;
  f.Load(DeviceFileImage{}
             .Version("V")
             .Section("B1")
             .Devices("X", 300)
             .Section("B2")
             .Devices("Y", 300)
             .Section("C")
             .Devices("Z", 5));
  int32_t resume = 0;
  // B fits B1 and B2 but not C. The page holds all 300 of B1 and 200 of B2, so index 299 is X300
  // and 499 is Y200. The next page begins past the header of B2, whose name it still has to give.
  const DeviceListing first = ListSectionDevices(f.session, "B", "*", resume);
  EXPECT_EQ(first.entries[299], "B1 X300");
  EXPECT_EQ(first.entries[499], "B2 Y200");
  const DeviceListing second = ListSectionDevices(f.session, "B", "*", resume);
  ASSERT_EQ(second.entries.size(), 100u);
  EXPECT_EQ(second.entries.front(), "B2 Y201");
  std::vector<std::string> all;
  resume = 0;
  // The body has to run before the condition is tested, because 0 both starts a listing and marks
  // its end.
  do {
    const auto page = ListAllDevices(f.session, "*", resume);
    all.insert(all.end(), page.begin(), page.end());
  } while (resume != 0);
  ASSERT_EQ(all.size(), 605u);
  EXPECT_EQ(all[500], "B2 Y201");
  EXPECT_EQ(all[604], "C Z5");
}

TEST(DeviceQueryReads, ALookUpReadsFromItsOwnSection) {
  CatalogueFixture f;
  DeviceFileImage image;
  image.Version("V");
  // Each section is a header and 400 devices, two blocks of 200 records, so the byte counts below
  // show how much of a section was fetched.
  for (int s = 1; s <= 20; ++s) image.Section("M" + std::to_string(s)).Devices("P", 400);
  f.Load(image);
  f.session.catalogue.bytesRead = 0;
  EXPECT_EQ(LookUpDevice(f.session, "M20 P400").code, "100400");
  // P400 is the last device, so both blocks are read, 16000 bytes. One record more would mean that
  // reading began at the section's header.
  EXPECT_EQ(f.session.catalogue.bytesRead, 400u * 40u);  // the last section, nothing before it
  f.session.catalogue.bytesRead = 0;
  EXPECT_EQ(LookUpDevice(f.session, "M10 P1").code, "100001");
  EXPECT_EQ(f.session.catalogue.bytesRead, 200u * 40u);  // one block of 200 records
}

}  // namespace
