#include "files/file_access.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/test_session.h"

namespace {

// A session whose drive T: is a scratch directory.
class FileAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/chipmate-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    session.files.drives = ParseDriveMap("t=" + dir);
  }
  void TearDown() override {
    CloseAllFiles(session);
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Clears the box and error state between steps.
  void Clear() {
    session.run.pendingMessage.clear();
    session.run.ioError = kFalse;
    session.run.helpItem = 0;
  }

  TestSession t;
  Session& session = t.session;
  std::string dir;
};

TEST_F(FileAccessTest, MissingFileInModeZeroIsFileNotFoundAndModeFourCreates) {
  OpenFile(session, 1, "t:\\missing.dat", kModeReadText);
  EXPECT_EQ(session.run.ioError, kTrue);
  EXPECT_EQ(session.run.ioErrorText, "File Not Found");
  EXPECT_EQ(session.run.helpItem, 551);
  EXPECT_EQ(session.run.pendingMessage, "File Not Found");
  EXPECT_FALSE(IsFileOpen(session, 1));

  Clear();
  OpenFile(session, 1, "t:\\missing.dat", kModeReadWrite);
  EXPECT_EQ(session.run.ioError, kFalse);
  EXPECT_TRUE(IsFileOpen(session, 1));
  EXPECT_TRUE(std::filesystem::exists(dir + "/missing.dat"));
  EXPECT_EQ(session.run.pendingMessage, "");
}

TEST_F(FileAccessTest, QuietFailuresAreRecordedButNeverShown) {
  session.run.ioErrorsQuiet = kTrue;
  OpenFile(session, 1, "t:\\missing.dat", kModeReadText);
  EXPECT_EQ(session.run.ioError, kTrue);
  EXPECT_EQ(session.run.ioErrorText, "File Not Found");
  EXPECT_EQ(session.run.pendingMessage, "");
  session.run.ioErrorsQuiet = kFalse;
  CloseFile(session, 1);  // the next operation clears the error and shows nothing old
  EXPECT_EQ(session.run.ioError, kFalse);
  EXPECT_EQ(session.run.pendingMessage, "");

  ReportFileError(session, "storing setup data in file CM.SET");
  EXPECT_EQ(session.run.pendingMessage,
            "File Not Found...\r...while storing setup data in file CM.SET");
}

TEST_F(FileAccessTest, SystemErrorTextsInsideAndOutsideTheTable) {
  TrapFileError(session, 54);
  EXPECT_EQ(session.run.ioErrorText, "System Error 54");
  EXPECT_EQ(session.run.helpItem, 9999);
  TrapFileError(session, 5);
  EXPECT_EQ(session.run.ioErrorText, "System error 5");
  EXPECT_EQ(session.run.helpItem, 9999);

  // A wrong use of a file is code 54: writing to a file opened for reading.
  Write("in.txt", "x\r\n");
  OpenFile(session, 1, "t:\\in.txt", kModeReadText);
  Clear();
  WriteText(session, 1, "y", true);
  EXPECT_EQ(session.run.pendingMessage, "System Error 54");
  EXPECT_EQ(session.run.helpItem, 9999);
}

TEST_F(FileAccessTest, TheQuietTrapLeavesTextAndHelpItemAlone) {
  session.run.ioErrorText = "earlier";
  session.run.helpItem = 300;
  TrapFileErrorQuietly(session, 76);
  EXPECT_EQ(session.run.ioError, kTrue);
  EXPECT_EQ(session.run.ioErrorText, "earlier");
  EXPECT_EQ(session.run.helpItem, 300);
  ReportIfError(session);
  EXPECT_EQ(session.run.pendingMessage, "earlier");  // shown only when the caller asks
}

TEST_F(FileAccessTest, WriteTextBuildsLinesAndReadLineTakesEveryLineEnd) {
  OpenFile(session, 5, "t:\\cm.log", kModeWriteText);
  WriteText(session, 5, "Date: ", false);
  WriteText(session, 5, "12-22-2026", true);
  WriteText(session, 5, "never written", true, true);
  WriteText(session, 5, "end", true);
  CloseFile(session, 5);
  EXPECT_EQ(Read("cm.log"), "Date: 12-22-2026\r\nend\r\n");

  OpenFile(session, 5, "t:\\cm.log", kModeAppendText);
  WriteText(session, 5, "more", false);
  CloseFile(session, 5);
  EXPECT_EQ(Read("cm.log"), "Date: 12-22-2026\r\nend\r\nmore");

  Write("lines.txt", "one\r\ntwo\nthree\rfour\r\n\r\nlast\x1Ajunk");
  OpenFile(session, 1, "t:\\lines.txt", kModeReadText);
  std::vector<std::string> lines;
  while (!EndOfFile(session, 1)) lines.push_back(ReadLine(session, 1));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", "last"}));
  EXPECT_EQ(session.run.ioError, kFalse);
  EXPECT_EQ(ReadLine(session, 1), "");
  EXPECT_EQ(session.run.ioErrorText, "System Error 62");  // past the end
}

TEST_F(FileAccessTest, ALineEndSplitByTheReadBufferCountsOnce) {
  // CR as byte 4096 and LF as byte 4097 of the file: the reader's window ends between them.
  const std::string first(4095, 'a');
  const std::string second(5000, 'b');
  Write("long.txt", first + "\r\n" + second + "\r\nend");
  OpenFile(session, 1, "t:\\long.txt", kModeReadText);
  EXPECT_EQ(ReadLine(session, 1), first);
  EXPECT_EQ(ReadLine(session, 1), second);
  EXPECT_EQ(ReadLine(session, 1), "end");
  EXPECT_TRUE(EndOfFile(session, 1));
}

TEST_F(FileAccessTest, SeekOnATextFileStartsTheNextLineThere) {
  Write("cm.hlp", "~0001\r\nfirst\r\n~0002\r\nsecond\r\n");
  const int32_t at = FindTextInFile(session, "t:\\cm.hlp", "~0002");
  ASSERT_EQ(at, 15);
  OpenFile(session, 1, "t:\\cm.hlp", kModeReadText);
  EXPECT_EQ(ReadLine(session, 1), "~0001");
  SeekFile(session, 1, at);
  EXPECT_EQ(session.run.recordPosition, 15);
  EXPECT_EQ(ReadLine(session, 1), "~0002");
  EXPECT_EQ(ReadLine(session, 1), "second");
}

TEST_F(FileAccessTest, BytesAtOneBasedPositions) {
  OpenFile(session, 3, "t:\\cm.tsk", kModeReadWrite);
  WriteString(session, 3, "0123456789");
  SeekFile(session, 3, 4);
  WriteString(session, 3, "abc");
  EXPECT_EQ(FilePosition(session, 3), 7);
  SeekFile(session, 3, 2);
  std::string text(4, '?');
  ReadString(session, 3, text);
  EXPECT_EQ(text, "12ab");
  EXPECT_EQ(FileLength(session, 3), 10);

  SeekFile(session, 3, 9);
  std::string tail(5, '?');
  ReadString(session, 3, tail);  // fewer bytes are left: the rest keeps its old contents
  EXPECT_EQ(tail, "89???");
  EXPECT_EQ(session.run.ioError, kFalse);
  EXPECT_TRUE(EndOfFile(session, 3));

  SeekFile(session, 3, 1);
  uint8_t block[6] = {};
  EXPECT_EQ(ReadBlock(session, 3, 4, block), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 4), "012a");
  const uint8_t source[] = {'X', 'Y', 'Z'};
  WriteBlock(session, 3, 2, source);
  CloseFile(session, 3);
  EXPECT_EQ(Read("cm.tsk"), "012aXY6789");

  SeekFile(session, 3, 1);
  EXPECT_EQ(session.run.ioErrorText, "Bad File Number");
  EXPECT_EQ(session.run.helpItem, 550);
}

TEST_F(FileAccessTest, RecordsUseTheRecordLength) {
  OpenFile(session, 1, "t:\\rec.dat", kModeRecords, 0);
  SeekFile(session, 1, 2);
  WriteString(session, 1, "B");
  EXPECT_EQ(FilePosition(session, 1), 130);  // record 2 starts at byte 129
  CloseFile(session, 1);
  EXPECT_EQ(Read("rec.dat").size(), 129u);

  OpenFile(session, 1, "t:\\rec.dat", kModeRecords, 40);
  SeekFile(session, 1, 3);
  WriteString(session, 1, "C");
  CloseFile(session, 1);
  EXPECT_EQ(Read("rec.dat")[80], 'C');

  OpenFile(session, 1, "t:\\rec.dat", kModeReadBinary);
  SeekFile(session, 1, 0);
  EXPECT_EQ(session.run.ioErrorText, "System Error 63");
  WriteString(session, 1, "x");
  EXPECT_EQ(session.run.ioErrorText, "System Error 54");
}

TEST_F(FileAccessTest, FileNumbersAndModes) {
  Write("a.txt", "a");
  OpenFile(session, 2, "t:\\a.txt", kModeReadText);
  Clear();
  OpenFile(session, 2, "t:\\a.txt", kModeReadText);
  EXPECT_EQ(session.run.ioErrorText, "System Error 55");  // already open
  Clear();
  OpenFile(session, 0, "t:\\a.txt", kModeReadText);
  EXPECT_EQ(session.run.pendingMessage, "Bad File Number");
  Clear();
  OpenFile(session, 7, "t:\\a.txt", 6);  // no such mode: nothing at all
  EXPECT_FALSE(IsFileOpen(session, 7));
  EXPECT_EQ(session.run.ioError, kFalse);
  EXPECT_EQ(session.run.pendingMessage, "");
  CloseFile(session, 99);
  EXPECT_EQ(session.run.ioError, kFalse);

  EXPECT_EQ(FreeFileNumber(session), kFirstFreeFileNumber);
  OpenFile(session, kFirstFreeFileNumber, "t:\\a.txt", kModeReadText);
  EXPECT_EQ(FreeFileNumber(session), kFirstFreeFileNumber + 1);
}

TEST_F(FileAccessTest, NamesOnDiskInCapitalsOpenFromSmallLetters) {
  Write("FIRMWARE.HEX", ":00000001FF\r\n");
  OpenFile(session, 1, "t:\\firmware.hex", kModeReadText);
  EXPECT_EQ(session.run.ioError, kFalse);
  EXPECT_EQ(ReadLine(session, 1), ":00000001FF");
  EXPECT_TRUE(FileExists(session, "t:\\firmware.hex"));
}

TEST_F(FileAccessTest, DrivesPathsExistenceAndDeletion) {
  OpenFile(session, 1, "q:\\cm.set", kModeReadText);
  EXPECT_EQ(session.run.pendingMessage, "Disk Not Ready");
  EXPECT_EQ(session.run.helpItem, 558);
  Clear();
  OpenFile(session, 1, "t:\\nodir\\cm.set", kModeWriteText);
  EXPECT_EQ(session.run.pendingMessage, "Path Not Found");
  Clear();
  OpenFile(session, 1, "", kModeReadText);
  EXPECT_EQ(session.run.pendingMessage, "Bad Filename");
  Clear();

  Write("old.tsk", "x");
  EXPECT_TRUE(FileExists(session, "t:\\*.tsk"));
  EXPECT_FALSE(FileExists(session, "t:\\*.log"));
  EXPECT_EQ(session.run.ioError, kFalse);
  EXPECT_FALSE(FileExists(session, "q:\\*.*"));
  EXPECT_EQ(session.run.pendingMessage, "Disk Not Ready");
  Clear();

  DeleteFile(session, "t:\\old.tsk");
  EXPECT_EQ(session.run.ioError, kFalse);
  EXPECT_FALSE(std::filesystem::exists(dir + "/old.tsk"));
  DeleteFile(session, "t:\\old.tsk");
  EXPECT_EQ(session.run.pendingMessage, "File Not Found");

  EXPECT_EQ(CurrentDirectory(session, "t"), "T:\\");
  Clear();
  EXPECT_EQ(CurrentDirectory(session, "q:"), "");
  EXPECT_EQ(session.run.pendingMessage, "Disk Not Ready");
}

TEST_F(FileAccessTest, FindTextInFileAcrossChunkBorders) {
  std::string bytes(5000, '.');
  bytes.replace(2046, 4, "WXYZ");  // bytes 2047..2050 from 1, across the 2048 border
  Write("big.bin", bytes);
  EXPECT_EQ(FindTextInFile(session, "t:\\big.bin", "WXYZ"), 2047);
  EXPECT_EQ(FindTextInFile(session, "t:\\big.bin", "QQ"), 0);
  EXPECT_EQ(session.run.ioError, kFalse);

  // Across 2048 and 2055 at once (a span 2047..2058) is found as well, at its first place.
  std::string both(6000, '.');
  both.replace(2046, 12, "ABCDEFGHIJKL");
  both.replace(4000, 12, "ABCDEFGHIJKL");
  Write("both.bin", both);
  EXPECT_EQ(FindTextInFile(session, "t:\\both.bin", "ABCDEFGHIJKL"), 2047);

  Write("small.txt", "abc");
  EXPECT_EQ(FindTextInFile(session, "t:\\small.txt", "c"), 3);
  Write("empty.txt", "");
  EXPECT_EQ(FindTextInFile(session, "t:\\empty.txt", "c"), 0);

  EXPECT_EQ(FindTextInFile(session, "t:\\absent.hlp", "~1"), -1);
  EXPECT_EQ(session.run.pendingMessage, "File Not Found");
  EXPECT_FALSE(std::filesystem::exists(dir + "/absent.hlp"));  // searching creates nothing
}

TEST_F(FileAccessTest, ReplacementReachesItsNameOnlyWhenCommitted) {
  Write("cm.set", "old");
  OpenReplacement(session, 2, "t:\\cm.set");
  ASSERT_EQ(session.run.ioError, kFalse);
  WriteString(session, 2, "new record");
  EXPECT_EQ(Read("cm.set"), "old");
  CommitReplacement(session, 2);
  EXPECT_EQ(session.run.ioError, kFalse);
  EXPECT_FALSE(IsFileOpen(session, 2));
  EXPECT_EQ(Read("cm.set"), "new record");

  OpenReplacement(session, 2, "t:\\cm.set");
  WriteString(session, 2, "half");
  CloseFile(session, 2);  // given up: the old file stays whole
  EXPECT_EQ(Read("cm.set"), "new record");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

  OpenReplacement(session, 2, "t:\\nodir\\cm.set");
  EXPECT_EQ(session.run.pendingMessage, "Path Not Found");
  Clear();
  Write("plain.txt", "p");
  OpenFile(session, 4, "t:\\plain.txt", kModeReadWrite);
  CommitReplacement(session, 4);
  EXPECT_EQ(session.run.ioErrorText, "System Error 54");
}

TEST_F(FileAccessTest, RunCommandWaitsAndReportsFailure) {
  RunCommand(session, "echo ran > " + dir + "/ran.txt");
  EXPECT_EQ(session.run.ioError, kFalse);
  EXPECT_EQ(Read("ran.txt"), "ran\n");
  RunCommand(session, "/no/such/terminal-program 2>/dev/null");
  EXPECT_EQ(session.run.ioError, kTrue);
  EXPECT_EQ(session.run.pendingMessage, "File Not Found");
}

}  // namespace
