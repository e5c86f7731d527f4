// The device list update against a scripted programmer: the records each kind of reply line
// writes, checked record by record; the progress window; every way the list can end, each
// leaving the old device file byte for byte and the loaded catalogue in force.
#include "catalogue/device_list_update.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "catalogue/device_list_update_fixture.h"
#include "catalogue/device_queries.h"
#include "screen/keys.h"

namespace {

struct ListCase {
  const char* label;
  int width;                          // deviceListWidth
  std::optional<std::string> custom;  // the custom name file, when there is one
  std::string reply;                  // the programmer's answer to "40]"
  DeviceFileImage expected;
};

std::vector<ListCase> ListCases() {
  const std::string thirtyFive = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678";
  return {
      {"an 8-wide code keeps characters 2-4 and 6-8", 8, std::nullopt,
       "AMD:000\r\nAM27C256:1ABC2DEF\r\n>\r\n",
       DeviceFileImage()
           .Version("OMNIX V4.20")
           .Section("AMD", kZeroCode)
           .Device("AM27C256", "ABCDEF")},
      {"two-word makers get _, * becomes #, a header keeps the code before it", 8, std::nullopt,
       "TEXAS INSTRUMENTS:001\r\nTMS27C*56:0ABC0DEF\r\nLATTICE:000\r\nGAL22V10*:05210210\r\n>\r\n",
       DeviceFileImage()
           .Version("OMNIX V4.20")
           .Section("TEXAS_INSTRUMENTS", kZeroCode)
           .Device("TMS27C#56", "ABCDEF")
           .Section("LATTICE", "ABCDEF")
           .Device("GAL22V10#", "521210")},
      {"a colon in position 1 or 2 carries nothing", 8, std::nullopt,
       ":AB:000\r\nA:01520028\r\nAMD:000\r\nAB:01230456\r\n>\r\n",
       DeviceFileImage().Version("OMNIX V4.20").Section("AMD", kZeroCode).Device("AB", "123456")},
      {"6-wide codes (type 40) are taken as they come, cut to the width", 6, std::nullopt,
       "AMD:000\r\nAM27C256:152028\r\nAM2716:12345678\r\nX27:12\r\n>\r\n",
       DeviceFileImage()
           .Version("OMNIX V4.20")
           .Section("AMD", kZeroCode)
           .Device("AM27C256", "152028")
           .Device("AM2716", "123456")
           .Device("X27", "12")},
      {"a code shorter than the width is not read past", 8, std::nullopt,
       "AMD:000\r\nAM27C256:0ABC\r\nAM2716:\r\n>\r\n",
       DeviceFileImage()
           .Version("OMNIX V4.20")
           .Section("AMD", kZeroCode)
           .Device("AM27C256", "ABC")
           .Device("AM2716", "")},
      {"a name longer than the field fills it, cut", 8, std::nullopt,
       "AMD:000\r\n" + thirtyFive + ":01520028\r\n" + thirtyFive + "XYZ:000\r\n>\r\n",
       DeviceFileImage()
           .Version("OMNIX V4.20")
           .Section("AMD", kZeroCode)
           .Device(thirtyFive.substr(0, 30), "152028")
           .Section(thirtyFive.substr(0, 30), "152028")},
      {"a line holding > is taken, then the list is over", 8, std::nullopt,
       "AMD:000\r\nAM27C256:01520028>\r\nAM2716:01100024\r\n>\r\n",
       DeviceFileImage()
           .Version("OMNIX V4.20")
           .Section("AMD", kZeroCode)
           .Device("AM27C256", "152028")},
      {"a custom file of blank lines writes no section", 8, "\r\n   \r\n\t \r\n",
       "AMD:000\r\nAM27C256:01520028\r\n>\r\n",
       DeviceFileImage()
           .Version("OMNIX V4.20")
           .Section("AMD", kZeroCode)
           .Device("AM27C256", "152028")},
      {"a first custom line without : writes the header alone", 8, "\r\n  just a note\r\n",
       "AMD:000\r\nAM27C256:01520028\r\n>\r\n",
       DeviceFileImage()
           .Version("OMNIX V4.20")
           .Section("CUSTOM", "CUSTOM")
           .Section("AMD", "CUSTOM")
           .Device("AM27C256", "152028")},
      {"custom names: trimmed, capitals, double spaces reduced, code field CUSTOM", 8,
       "\t my   part : fp 1234 \r\nno colon here\r\nother:AMD AM27C256\r\n",
       "AMD:000\r\nAM27C256:01520028\r\n>\r\n",
       DeviceFileImage()
           .Version("OMNIX V4.20")
           .Section("CUSTOM", "CUSTOM")
           .Device("MY PART", "CUSTOM")
           .Device("OTHER", "CUSTOM")
           .Section("AMD", "CUSTOM")
           .Device("AM27C256", "152028")},
  };
}

TEST(DeviceListUpdate, ReplyLinesWriteTheirRecords) {
  for (const ListCase& c : ListCases()) {
    SCOPED_TRACE(c.label);
    UpdateFixture t;
    t.session.capabilities.deviceListWidth = static_cast<int16_t>(c.width);
    if (c.custom) t.InstallCustomFile(*c.custom);
    t.Run(c.reply);
    ExpectSameRecords(t.CurrentDirectoryFile(), c.expected.bytes);  // no old file: made here
    EXPECT_TRUE(t.Saw("Device update complete"));
    EXPECT_EQ(t.session.run.deviceListsPresent, kTrue);
    EXPECT_TRUE(t.Leftovers().empty());
    EXPECT_NE(t.peer.written.find("40]\r"), std::string::npos);
  }
}

// A good update replaces the old file and loads the catalogue from the new one.
TEST(DeviceListUpdate, ReplacesTheOldFileAndReloadsTheCatalogue) {
  UpdateFixture t;
  t.Load(DeviceFileImage().Version("OLD").Section("OLDMAKER").Device("OLDPART", "100028"));
  t.session.run.helpItem = 103;
  t.Run("NEW MAKER:000\r\nNEWPART:01520028\r\n>\r\n");
  EXPECT_EQ(LookUpDevice(t.session, "NEW_MAKER NEWPART").code, "152028");
  EXPECT_EQ(LookUpDevice(t.session, "OLDMAKER OLDPART").name, "");
  EXPECT_EQ(t.session.catalogue.manufacturers[0].name, "OMNIX V4.20");
  EXPECT_EQ(t.session.run.helpItem, 103);  // given back after the transfer
  EXPECT_TRUE(t.Leftovers().empty());
}

TEST(DeviceListUpdate, ProgressWindowShowsTheMakerAndTheCount) {
  UpdateFixture t;
  std::optional<CellScreen> shown;
  t.console.onPresent = [&](const CellScreen& screen) {
    for (const std::string& row : ScreenText(screen)) {
      if (row.find("Total devices so far ... 2") != std::string::npos && !shown) shown = screen;
    }
  };
  t.Run("TEXAS INSTRUMENTS CORPORATION:000\r\nAA:00010002\r\nBB:00010002\r\n>\r\n",
        [](Session& session) {
          session.operations.programmerVersion = "V1";
          return 0;
        });
  ASSERT_TRUE(shown);
  const CellScreen& screen = *shown;
  // Width 51 (the text is shorter), height 11, centred: columns 16-66, rows 8-18; text
  // positions count from column 17, row 9.
  EXPECT_NE(ScreenRow(screen, 8, 16, 66).find("Device List Update"), std::string::npos)
      << ScreenPicture(screen);
  EXPECT_EQ(ScreenRow(screen, 10, 19, 61), "Updating device file from Omnix- Version V1")
      << ScreenPicture(screen);
  EXPECT_EQ(ScreenRow(screen, 12, 19, 62), "Working on ............. TEXAS_INSTRUMENTS_\x10");
  EXPECT_EQ(ScreenRow(screen, 14, 19, 47), "Total devices so far ... 2   ");
  EXPECT_EQ(ScreenRow(screen, 17, 32, 50), "Press Esc to Cancel");
  for (int column = 44; column <= 62; ++column) EXPECT_EQ(AttrAt(screen, column, 12), 10);
  for (int column = 44; column <= 47; ++column) EXPECT_EQ(AttrAt(screen, column, 14), 10);
  EXPECT_NE(ScreenRow(screen, 25).find("Uploading device list..."), std::string::npos);
}

struct FailureCase {
  const char* label;
  std::string reply;
  const char* message;
  int16_t help;
  bool linkReset;                  // the next command contacts the programmer anew
  bool escAtSecondDevice = false;  // the user presses Esc when the count shows 2
  bool lineGoesAtSecondDevice = false;
};

const std::string kOldList = "AMD:000\r\nAM27C256:01520028\r\nAM2716:01100024\r\n";

std::vector<FailureCase> FailureCases() {
  return {
      {"? at once", "?\r\n", "Device upload not supported", 573, false},
      {"? after some lines", kOldList + "?\r\n", "Device upload not supported", 573, false},
      {"F mid-list", kOldList + "F\r\n", "Error uploading device data", 581, true},
      {"the prompt with no device", "AMD:000\r\nINTEL:000\r\n>\r\n", "Error uploading device data",
       581, true},
      {"the line goes mid-list", kOldList, "Error uploading device data", 581, true, false, true},
      {"Esc mid-list", kOldList + "AM2732:01210024\r\n", "Update cancelled- device file unchanged",
       581, true, true},
  };
}

DeviceFileImage OldCatalogue() {
  return DeviceFileImage().Version("OLD 1.0").Section("OLDMAKER").Device("OLDPART", "100028");
}

TEST(DeviceListUpdate, EveryFailureLeavesTheOldFileAndCatalogue) {
  for (const FailureCase& c : FailureCases()) {
    SCOPED_TRACE(c.label);
    UpdateFixture t;
    t.Load(OldCatalogue());
    std::string message;
    bool acted = false;
    t.console.onPresent = [&](const CellScreen& screen) {
      for (const std::string& row : ScreenText(screen)) {
        if (row.find("Total devices so far ... 2 ") != std::string::npos && !acted) {
          if (c.escAtSecondDevice) t.console.Keys({kEsc});
          if (c.lineGoesAtSecondDevice) t.peer.Vanish();
          acted = true;
        }
        if (row.find(c.message) != std::string::npos) message = c.message;
      }
    };
    t.Run(c.reply);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(t.session.run.helpItem, c.help);
    EXPECT_EQ(t.DeviceFile(), OldCatalogue().bytes);
    EXPECT_TRUE(t.Leftovers().empty());
    EXPECT_EQ(t.session.run.deviceListsPresent, kTrue);
    EXPECT_EQ(t.session.catalogue.manufacturers[0].name, "OLD 1.0");
    EXPECT_EQ(LookUpDevice(t.session, "OLDMAKER OLDPART").code, "100028");
    EXPECT_EQ(t.session.run.programmerContacted == kFalse, c.linkReset);
  }
}

// Without an old file a cancelled update leaves none, and says the file is gone.
TEST(DeviceListUpdate, CancelWithoutAnOldFileLeavesNone) {
  UpdateFixture t;
  t.console.KeysWhenShown("Total devices so far ... 1 ", {kEsc});
  t.Run("AMD:000\r\nAM27C256:01520028\r\n");
  EXPECT_TRUE(t.Saw("Update cancelled- device file deleted"));
  EXPECT_FALSE(std::filesystem::exists(t.Directory() / "OMNIX.DEV"));
  EXPECT_FALSE(std::filesystem::exists(t.CurrentDirectory() / "OMNIX.DEV"));
  EXPECT_TRUE(t.Leftovers().empty());
  EXPECT_EQ(t.session.run.deviceListsPresent, kFalse);
}

TEST(DeviceListUpdate, SimulationModeRefusesAndSendsNothing) {
  UpdateFixture t;
  t.Load(OldCatalogue());
  t.session.run.simulationMode = kTrue;
  t.session.screen.windowDepth = 0;
  UpdateDeviceList(t.session, ReportVersion);
  EXPECT_EQ(t.session.run.pendingMessage, "Operation not allowed in Simulation Mode");
  EXPECT_EQ(t.session.run.helpItem, 569);
  EXPECT_EQ(t.peer.written, "");
  EXPECT_EQ(t.DeviceFile(), OldCatalogue().bytes);
}

// A programmer that does not report its configuration gets no list request.
TEST(DeviceListUpdate, FailedConfigurationInquiryEndsBeforeTheList) {
  UpdateFixture t;
  t.Load(OldCatalogue());
  UpdateDeviceList(t.session, [](Session&) { return 1; });
  EXPECT_EQ(t.peer.written.find("40]"), std::string::npos);
  EXPECT_EQ(t.DeviceFile(), OldCatalogue().bytes);
  EXPECT_TRUE(t.Leftovers().empty());
}

}  // namespace

namespace {

// Runs the body in a child process for which a directory of mode 0555 cannot be written
// (root writes anywhere, so as nobody when the tests run as root); the child's report string
// comes back, or "child failed".
std::string AsUnprivileged(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(2);
    const std::string report = body();
    const ssize_t ignored = write(fds[1], report.data(), report.size());
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? report : "child failed";
}

// An installed files directory the user cannot write: the new file goes to the current
// directory, which is searched first, so the next load finds it; the old file stays.
TEST(DeviceListUpdate, UnwritableFilesDirectoryPutsTheFileInTheCurrentDirectory) {
  UpdateFixture t;
  t.Load(OldCatalogue());
  std::filesystem::permissions(t.Directory(), std::filesystem::perms(0555));
  std::filesystem::permissions(t.CurrentDirectory(), std::filesystem::perms(0777));
  const std::string report = AsUnprivileged([&] {
    t.Run("AMD:000\r\nAM27C256:01520028\r\n>\r\n");
    std::string seen = t.Saw("Device update complete") ? "complete" : "not complete";
    seen += t.Saw("Written to " + DosDirectory(t.CurrentDirectory()) + "OMNIX.DEV") ? " named"
                                                                                    : " not named";
    seen += " " + LookUpDevice(t.session, "AMD AM27C256").code;
    return seen;
  });
  std::filesystem::permissions(t.Directory(), std::filesystem::perms(0755));
  EXPECT_EQ(report, "complete named 152028");
  EXPECT_EQ(t.DeviceFile(), OldCatalogue().bytes);
  ExpectSameRecords(t.CurrentDirectoryFile(), DeviceFileImage()
                                                  .Version("OMNIX V4.20")
                                                  .Section("AMD", kZeroCode)
                                                  .Device("AM27C256", "152028")
                                                  .bytes);
}

// With no place to write the file the file layer's reason is shown and nothing is sent.
TEST(DeviceListUpdate, NoWritablePlaceShowsTheReasonAndSendsNothing) {
  UpdateFixture t;
  t.Load(OldCatalogue());
  std::filesystem::permissions(t.Directory(), std::filesystem::perms(0555));
  std::filesystem::permissions(t.CurrentDirectory(), std::filesystem::perms(0555));
  const std::string report = AsUnprivileged([&] {
    t.session.screen.windowDepth = 1;  // a box is shown, not kept for the main loop
    t.Run("AMD:000\r\nAM27C256:01520028\r\n>\r\n");
    std::string seen;
    for (const std::string& row : t.rowsSeen) {
      if (row.find("...while updating device file OMNIX.DEV") != std::string::npos) seen = "reason";
    }
    return seen + " sent[" + t.peer.written + "]";
  });
  std::filesystem::permissions(t.Directory(), std::filesystem::perms(0755));
  std::filesystem::permissions(t.CurrentDirectory(), std::filesystem::perms(0755));
  EXPECT_EQ(report, "reason sent[]");
  EXPECT_EQ(t.DeviceFile(), OldCatalogue().bytes);
  EXPECT_TRUE(t.Leftovers().empty());
}

}  // namespace

namespace {

// A write that fails half way (the disk full; here a file size limit) ends the list with the
// file layer's reason; the old file stays and the programmer is contacted anew next time.
TEST(DeviceListUpdate, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  UpdateFixture t;
  t.Load(OldCatalogue());
  const std::string report = AsUnprivileged([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{5 * kDeviceRecordSize, 5 * kDeviceRecordSize};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
    t.session.screen.windowDepth = 1;
    std::string reply = "AMD:000\r\n";
    for (int i = 0; i < 10; ++i) reply += "AM27C" + std::to_string(i) + ":01520028\r\n";
    t.Run(reply + ">\r\n");
    std::string seen = t.Saw("...while updating device file OMNIX.DEV") ? "reason" : "no reason";
    seen += t.Saw("Device update complete") ? " complete" : "";
    seen += t.session.run.programmerContacted == kFalse ? " reset" : " not reset";
    return seen;
  });
  EXPECT_EQ(report, "reason reset");
  EXPECT_EQ(t.DeviceFile(), OldCatalogue().bytes);
  EXPECT_TRUE(t.Leftovers().empty());
}

// A programmer that never answers the contact probe: nothing is written anywhere.
TEST(DeviceListUpdate, NoContactLeavesEverythingAsItWas) {
  UpdateFixture t;
  t.Load(OldCatalogue());
  FakeSerialPeer silent{&t.clock};
  silent.Attach(t.session.link);
  InitSerialPorts(t.session);
  t.console.KeysWhenShown("Unable to contact programmer", {kEsc});
  UpdateDeviceList(t.session, ReportVersion);
  EXPECT_EQ(silent.written.find("40]"), std::string::npos);
  EXPECT_EQ(t.DeviceFile(), OldCatalogue().bytes);
  EXPECT_TRUE(t.Leftovers().empty());
  EXPECT_EQ(t.session.run.deviceListsPresent, kTrue);
  ShutDownSerialPorts(t.session);
}

}  // namespace

namespace {

// The rename that puts the new file in place fails (here a directory took the file's name
// meanwhile): the reason is shown, no copy is left, and the loaded catalogue stays in force.
TEST(DeviceListUpdate, AFailedRenameShowsTheReasonAndKeepsTheCatalogue) {
  UpdateFixture t;
  t.Load(OldCatalogue());
  bool swapped = false;
  t.console.onPresent = [&](const CellScreen& screen) {
    for (const std::string& row : ScreenText(screen)) {
      t.rowsSeen.insert(row);
      if (!swapped && row.find("Total devices so far ... 1 ") != std::string::npos) {
        std::filesystem::remove(t.Directory() / "OMNIX.DEV");
        std::filesystem::create_directory(t.Directory() / "OMNIX.DEV");
        swapped = true;
      }
    }
  };
  t.session.run.helpItem = 103;
  t.Run("AMD:000\r\nAM27C256:01520028\r\n>\r\n");
  EXPECT_TRUE(t.Saw("...while updating device file OMNIX.DEV"));
  EXPECT_FALSE(t.Saw("Device update complete"));
  EXPECT_TRUE(std::filesystem::is_directory(t.Directory() / "OMNIX.DEV"));
  EXPECT_TRUE(t.Leftovers().empty());
  EXPECT_EQ(t.session.run.deviceListsPresent, kTrue);
  EXPECT_EQ(t.session.catalogue.manufacturers[0].name, "OLD 1.0");
}

}  // namespace
