/*
 * Checks the translation between DOS names and host paths, wildcard matching, and the mapping from
 * errno values to DOS error codes. These tests pass text and numbers in and compare results,
 * without creating files. A drive map is parsed from text first; it then gives the root for a
 * drive letter, turns DOS names into host paths and names the drive that holds a host directory.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/file_error_codes.h"
#include "platform/file_names.h"

namespace {

TEST(DriveMap, CmdrivesMapsLettersOverTheDefault) {
  // With no text, C: still stands for the host root, while an unmapped letter gives an empty root.
  const DriveMap none = ParseDriveMap("");
  EXPECT_EQ(none.Root('c'), "/");
  EXPECT_EQ(none.Root('D'), "");

  // Blanks around an entry are dropped and letters match in either case. Entries without an equals
  // sign, without a letter or with a digit as the drive are skipped without spoiling their
  // neighbours.
  const DriveMap drives = ParseDriveMap("c=/, D=/mnt/usb ,x,=y,1=/z,e=");
  EXPECT_EQ(drives.Root('C'), "/");
  EXPECT_EQ(drives.Root('d'), "/mnt/usb");
  EXPECT_EQ(drives.Root('e'), "");
  EXPECT_EQ(drives.Root('x'), "");

  const DriveMap moved = ParseDriveMap("c=/home/ann,a=/media/floppy");
  EXPECT_EQ(moved.Root('c'), "/home/ann");
  EXPECT_EQ(moved.Root('a'), "/media/floppy");
  EXPECT_EQ(ParseDriveMap("c=").Root('c'), "");  // removed on purpose
}

TEST(DriveMap, DosNamesBecomeHostPaths) {
  // The root of D: ends in a slash on purpose: joined paths must not double it, and "D:\" must
  // come out as /mnt/usb.
  const DriveMap drives = ParseDriveMap("c=/,d=/mnt/usb/,h=/home/ann");
  // The working directory decides the current drive, which matters for names without a drive and
  // for names like "h:x.dat".
  struct Case {
    std::string name, cwd;
    int error;
    std::string path;
  };
  const Case cases[] = {
      {"d:\\data\\fw.hex", "/work", 0, "/mnt/usb/data/fw.hex"},
      {"D:\\", "/work", 0, "/mnt/usb"},
      {"c:\\cm.set", "/work", 0, "/cm.set"},
      {"c:\\", "/work", 0, "/"},
      {"data\\fw.hex", "/work", 0, "data/fw.hex"},
      {"fw.hex", "/work", 0, "fw.hex"},
      {"\\etc\\x", "/work", 0, "/etc/x"},
      {"\\notes\\x", "/home/ann/w", 0, "/home/ann/notes/x"},  // root of the current drive H:
      {"h:x.dat", "/home/ann/w", 0, "x.dat"},                 // current drive: relative
      {"d:x.dat", "/home/ann/w", 0, "/mnt/usb/x.dat"},
      {"e:\\x.dat", "/work", file_error::kDiskNotReady, ""},
      {"", "/work", file_error::kBadFileName, ""},
      {std::string("a\0b", 3), "/work", file_error::kBadFileName, ""},
      {"1:\\x", "/work", file_error::kBadFileName, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name [" + c.name + "] in " + c.cwd);
    const HostPath host = DosToHostPath(drives, c.name, c.cwd);
    EXPECT_EQ(host.error, c.error);
    EXPECT_EQ(host.path, c.path);
  }
}

TEST(DriveMap, CurrentDriveIsTheDeepestMappingAndShowsAsDos) {
  const DriveMap drives = ParseDriveMap("c=/,h=/home/ann");
  EXPECT_EQ(DriveOfHostDirectory(drives, "/work"), 'C');
  EXPECT_EQ(DriveOfHostDirectory(drives, "/home/ann"), 'H');
  EXPECT_EQ(DriveOfHostDirectory(drives, "/home/ann/w"), 'H');
  // Sharing leading characters is not enough: /home/anna is a sibling of /home/ann, so the match
  // has to end at a path separator.
  EXPECT_EQ(DriveOfHostDirectory(drives, "/home/anna"), 'C');
  // With C: removed no root covers /work, and 0 stands for no drive.
  EXPECT_EQ(DriveOfHostDirectory(ParseDriveMap("c="), "/work"), 0);
  // The mapped root is cut off, the rest gets backslashes, and the drive letter is shown in upper
  // case.
  EXPECT_EQ(HostToDosDirectory(drives, 'h', "/home/ann/w/x"), "H:\\w\\x");
  EXPECT_EQ(HostToDosDirectory(drives, 'c', "/work/data"), "C:\\work\\data");
  EXPECT_EQ(HostToDosDirectory(drives, 'c', "/"), "C:\\");
}

TEST(Wildcards, MatchLikeDosWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // As in DOS, "*.*" also takes names without a dot and "cm.*" takes plain CM. The whole name must
  // still match, so "*.tsk" refuses jobs.tsk.bak.
  const Case cases[] = {
      {"*.*", "readme", true},      {"*.*", "fw.hex", true},
      {"*.tsk", "JOBS.TSK", true},  {"*.tsk", "jobs.tsk.bak", false},
      {"*.tsk", "jobs", false},     {"fw?.hex", "fw1.hex", true},
      {"fw?.hex", "fw.hex", false}, {"*", "a.b", true},
      {"cm.*", "CM", true},         {"a*b*c", "aXXbYc", true},
      {"a*b*c", "aXXbY", false},    {"FIRMWARE.HEX", "firmware.hex", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match);
  }
  EXPECT_TRUE(HasFileWildcard("*.dat"));
  EXPECT_FALSE(HasFileWildcard("c:\\x.dat"));
}

TEST(FileErrorFromErrno, HostErrorsMeetTheDosCodes) {
  struct Case {
    int hostError, code;
  };
  // Several host errors may share one code. The last row shows the fallback: an errno without a
  // DOS counterpart is returned as 1000 plus its value, which keeps it recognisable.
  const Case cases[] = {
      {ENOENT, 53},
      {ENOTDIR, 76},
      {EACCES, 70},
      {EPERM, 70},
      {EROFS, 70},
      {ENOSPC, 61},
      {EDQUOT, 61},
      {EMFILE, 67},
      {ENFILE, 67},
      {EIO, 57},
      {EBADF, 52},
      {ENAMETOOLONG, 64},
      {EISDIR, 75},
      {ENXIO, 68},
      {EXDEV, 74},
      {EEXIST, 58},
      {EINVAL, 1000 + EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hostError);
    EXPECT_EQ(FileErrorFromErrno(c.hostError), c.code);
  }
}

}  // namespace
