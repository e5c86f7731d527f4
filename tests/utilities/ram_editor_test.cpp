// View/Edit RAM on a scripted operator and the emulator engine: typing in both columns, the
// moves between blocks, Restore, the write on leaving, and the failed reads and writes that
// must keep the user's data.
#include "utilities/ram_editor.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "utilities/edit_ram_command.h"
#include "utilities/ram_editor_fixture.h"
#include "utilities/ram_editor_screen.h"

namespace {

using Commands = std::vector<std::string>;

TEST(RamEditor, TypesNibblesAndCharactersAndWritesTheBlockOnceOnLeaving) {
  EditorFixture f;
  ASSERT_TRUE(f.attached);
  emu::WriteRam(f.peer.engine, 0, "\x12");
  f.console.Type("4");  // 0x12 -> 0x42, low nibble next
  f.console.Type("F");  // 0x4F, the next byte's high nibble
  f.console.Key(kTab);  // the character column, same byte
  f.console.Type("Z");
  f.console.ClickAt(13 + 3 * 5 + 1, 6);  // byte 0x25, low nibble
  f.console.Type("a");
  f.console.Key(kEsc);
  EditorResult r = ViewEditRam(f.session);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.ramChanged);
  EXPECT_EQ(f.Ram(0, 2), "\x4F\x5A");
  EXPECT_EQ(f.Ram(0x25, 1), "\xFA");
  EXPECT_EQ(f.Writes(), 1);
  EXPECT_EQ(f.HexRow(0).substr(0, 8), "4F 5A FF");
  EXPECT_EQ(ScreenRow(f.console.editorScreen, 4, 62, 65), "OZ..");
  EXPECT_EQ(AttrAt(f.console.editorScreen, 13, 4), 112);  // typed bytes stand out
  EXPECT_NE(AttrAt(f.console.editorScreen, 19, 4), 112);
  EXPECT_TRUE(f.console.steps.empty());
  EXPECT_FALSE(f.console.ranDry);
}

TEST(RamEditor, PgUpOnBlockZeroDoesNothingAndJumpGoesToTheByte) {
  EditorFixture f;
  f.console.Key(kPgUp);
  f.console.Then([&] { EXPECT_EQ(f.peer.Commands().back(), "O"); });  // nothing more sent
  f.console.Key(AltKeyOf('J'));
  for (char c : std::string("1234\r")) f.console.Key(c, "Jump to Address");
  f.console.Key(kEsc);
  EditorResult r = ViewEditRam(f.session);
  EXPECT_FALSE(r.ramChanged);
  EXPECT_EQ(f.Writes(), 0);
  Commands got = f.peer.Commands();
  EXPECT_EQ(Commands(got.end() - 3, got.end()), (Commands{"001200<", "100;", "O"}));
  EXPECT_EQ(ScreenRow(f.console.editorScreen, 1, 23, 30), "00001234");
  EXPECT_EQ(ScreenRow(f.console.editorScreen, 4, 3, 10), "00001200");
}

TEST(RamEditor, RestoreThenLeaveWritesTheBlockAsItWas) {
  EditorFixture f;
  f.console.Type("00");
  f.console.Key(AltKeyOf('R'));
  f.console.Key(kEsc);
  EditorResult r = ViewEditRam(f.session);
  EXPECT_TRUE(r.ramChanged);
  EXPECT_EQ(f.Writes(), 1);  // the flag stays set after Restore
  EXPECT_EQ(f.Ram(0, 1), "\xFF");
  EXPECT_EQ(f.HexRow(0).substr(0, 2), "FF");
}

TEST(RamEditor, PgDnWritesTheChangedBlockThenReadsTheNext) {
  EditorFixture f;
  emu::WriteRam(f.peer.engine, 0x100, "\x42");
  f.console.Type("0");
  f.console.Key(kPgDn);
  f.console.Key(kEsc);
  (void)ViewEditRam(f.session);
  EXPECT_EQ(f.Ram(0, 1), "\x0F");
  EXPECT_EQ(f.Writes(), 1);
  EXPECT_EQ(f.HexRow(0).substr(0, 2), "42");
  EXPECT_EQ(ScreenRow(f.console.editorScreen, 4, 3, 10), "00000100");
}

// Block 1 cannot be read after block 0 was written: the written data stay on the screen as
// the block the programmer holds, and leaving writes nothing more.
TEST(RamEditor, AFailedReadAfterAGoodWriteKeepsTheWrittenData) {
  EditorFixture f;
  f.peer.engine.config.readFaults = {{emu::ReadFault::Kind::kWrongSum, 2}};
  f.console.Type("0");
  f.console.Key(kPgDn);
  f.console.Key(kEnter, "Sumcheck error loading data block");
  f.console.Key(kEsc);
  (void)ViewEditRam(f.session);
  EXPECT_EQ(f.Ram(0, 1), "\x0F");
  EXPECT_EQ(f.Writes(), 1);
  EXPECT_EQ(f.HexRow(0).substr(0, 2), "0F");
  EXPECT_NE(AttrAt(f.console.editorScreen, 13, 4), 112);
  EXPECT_EQ(ScreenRow(f.console.editorScreen, 4, 3, 10), "00000000");
}

// The write fails: the editor stays on the block with its changes, reads nothing, and the
// changes reach the programmer once the write goes through.
TEST(RamEditor, AFailedWriteKeepsTheBlockAndItsChanges) {
  EditorFixture f;
  f.console.Then([&] { f.peer.engine.config.failures.push_back({0, "000000<", 0x0B, 0}); });
  f.console.Type("0");
  f.console.Key(kPgDn);
  f.console.Key(kEnter, "while sending BEGIN ADDRESS");
  f.console.Then([&] { f.peer.engine.config.failures.clear(); });
  f.console.Key(kEsc);
  EditorResult r = ViewEditRam(f.session);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.ramChanged);
  Commands got = f.peer.Commands();
  EXPECT_EQ(std::count(got.begin(), got.end(), "000100<"), 0);
  EXPECT_EQ(f.Writes(), 1);
  EXPECT_EQ(f.Ram(0, 1), "\x0F");
  EXPECT_TRUE(f.console.steps.empty());
}

TEST(RamEditor, ABadBlockIsAFailedReadThatKeepsTheBlockShown) {
  using K = emu::ReadFault::Kind;
  const struct {
    K kind;
    const char* message;
  } cases[] = {
      {K::kWrongSum, "Sumcheck error loading data block"},
      {K::kShortCount, "Sumcheck error loading data block"},
      {K::kSilent, "Timeout receiving binary data (is this a memory device?)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EditorFixture f;
    emu::WriteRam(f.peer.engine, 0x100, std::string(256, 'x'));
    f.peer.engine.config.readFaults = {{c.kind, 2}};
    f.console.Key(kRight);
    f.console.Key(kPgDn);
    f.console.Key(kEnter, c.message);
    f.console.Key(kEsc);
    EditorResult r = ViewEditRam(f.session);
    EXPECT_FALSE(r.ramChanged);
    EXPECT_EQ(f.HexRow(0).substr(0, 2), "FF");  // block 0 still, nothing of block 1
    EXPECT_EQ(ScreenRow(f.console.editorScreen, 1, 23, 30), "00000000");
    EXPECT_EQ(f.session.run.helpItem, 700);
    EXPECT_TRUE(f.console.steps.empty());
    // The next read goes well again.
    EditorFixture g;
    g.peer.engine.config.readFaults = {{c.kind, 1}};
    EditorResult first = ViewEditRam(g.session);
    EXPECT_NE(first.status, 0);
    EXPECT_EQ(g.session.run.pendingMessage, c.message);  // before the screen: no window yet
    EXPECT_EQ(ScreenRow(g.console.editorScreen, 1).find(kEditorShown), std::string::npos);
  }
}

TEST(RamEditor, FlowControlBytesAreReadAndWrittenIntact) {
  EditorFixture f;
  emu::WriteRam(f.peer.engine, 0, "\x11\x13\x1A\xFF");
  for (int i = 0; i < 8; ++i) f.console.Key(kRight);
  f.console.Type("0");
  f.console.Key(kEsc);
  (void)ViewEditRam(f.session);
  EXPECT_EQ(f.HexRow(0).substr(0, 14), "11 13 1A FF 0F");
  EXPECT_EQ(f.Ram(0, 5), "\x11\x13\x1A\xFF\x0F");
  EXPECT_EQ(f.Writes(), 1);
  EXPECT_TRUE(f.session.link.ports[0].flowControl);  // back on after the read
}

TEST(EditRamCommand, AnEditClearsTheStatusAndTakesTheSumcheckAgain) {
  EditorFixture f;
  f.session.run.statusDataSource = "cm.hex";
  f.session.run.currentTaskName = "JOB";
  f.console.Type("0");
  f.console.Key(kEsc);
  EditRamCommand(f.session);
  EXPECT_EQ(f.session.run.statusDataSource, "?");
  EXPECT_EQ(f.session.run.currentTaskName, "");
  EXPECT_EQ(f.session.run.statusSumcheck, emu::Sumcheck(f.peer.engine, 0));
  EXPECT_EQ(f.peer.Commands().back(), "S");

  EditorFixture viewOnly;  // nothing changed: the status stays
  viewOnly.session.run.statusDataSource = "cm.hex";
  viewOnly.console.Key(kEsc);
  EditRamCommand(viewOnly.session);
  EXPECT_EQ(viewOnly.session.run.statusDataSource, "cm.hex");
  EXPECT_EQ(viewOnly.peer.Commands().back(), "O");
}

// Types with the programmer's own editor run it on the terminal; leaving it counts as a change.
TEST(EditRamCommand, TerminalTypesUseTheProgrammersEditor) {
  for (int type : {5, 40}) {
    SCOPED_TRACE("type " + std::to_string(type));
    EditorFixture f(type);
    f.session.run.statusDataSource = "cm.hex";
    if (type == 40) f.console.Key(kEnter, "Select TERMINAL CONTROL");
    // The programmer's editor ignores an Alt-F1 pressed at once; the eleventh one counts.
    for (int i = 0; i < (type == 40 ? 1 : 11); ++i) f.console.Key(kAltF1, "Press Alt-F1");
    if (type == 40) f.console.Key(kEnter, "Select COMPUTER CONTROL");
    EditRamCommand(f.session);
    EXPECT_TRUE(f.console.steps.empty());
    EXPECT_FALSE(f.console.ranDry);
    std::vector<std::string> got = f.peer.Commands();
    if (type == 5) {
      EXPECT_EQ(std::count(got.begin(), got.end(), "49]"), 1);
    }
    EXPECT_EQ(f.session.run.statusDataSource, "?");
    EXPECT_EQ(f.session.run.statusSumcheck, emu::Sumcheck(f.peer.engine, 0));
    std::string sumcheck = f.session.capabilities.sumcheckCommand;
    EXPECT_EQ(f.peer.Commands().back(), sumcheck.substr(0, sumcheck.find(' ')));
  }
}

TEST(RamEditorKeys, MoveAndTypeWrapInsideTheBlock) {
  struct Case {
    int area, cursor, nibble, key;
    int wantCursor, wantNibble;
  };
  const Case cases[] = {
      {kHexArea, 0, 0, kRight, 0, 1},        {kHexArea, 0, 1, kRight, 1, 0},
      {kHexArea, 255, 1, kRight, 0, 0},      {kCharacterArea, 255, 0, kRight, 0, 0},
      {kHexArea, 0, 0, kLeft, 255, 1},       {kHexArea, 7, 1, kBackspace, 7, 0},
      {kCharacterArea, 0, 0, kLeft, 255, 0}, {kHexArea, 3, 1, kDown, 19, 1},
      {kHexArea, 250, 0, kDown, 10, 0},      {kHexArea, 5, 0, kUp, 245, 0},
      {kHexArea, 37, 1, kEnter, 48, 0},      {kHexArea, 250, 1, kEnter, 0, 0},
      {kHexArea, 37, 1, kHome, 32, 0},       {kCharacterArea, 37, 0, kEnd, 47, 0},
      {kHexArea, 255, 0, kEnd, 255, 0},
  };
  for (const Case& c : cases) {
    RamEditor e;
    e.cursor = c.cursor;
    e.nibble = c.nibble;
    EXPECT_TRUE(MoveEditorCursor(e, c.area, c.key));
    EXPECT_EQ(std::make_pair(e.cursor, e.nibble), std::make_pair(c.wantCursor, c.wantNibble))
        << "area " << c.area << " at " << c.cursor << "." << c.nibble << " key " << c.key;
    EXPECT_FALSE(e.modified);
  }
  RamEditor e;
  e.data[0x12] = 0x12;
  e.cursor = 0x12;
  EXPECT_FALSE(TypeInEditor(e, kHexArea, 'G'));
  EXPECT_FALSE(TypeInEditor(e, kCharacterArea, 127));
  EXPECT_FALSE(e.modified);
  EXPECT_TRUE(TypeInEditor(e, kHexArea, '4'));
  EXPECT_EQ(e.data[0x12], 0x42);
  EXPECT_EQ(e.nibble, 1);
  EXPECT_TRUE(TypeInEditor(e, kHexArea, 'f'));
  EXPECT_EQ(e.data[0x12], 0x4F);
  EXPECT_EQ(std::make_pair(e.cursor, e.nibble), std::make_pair(0x13, 0));
  EXPECT_TRUE(TypeInEditor(e, kCharacterArea, ' '));
  EXPECT_EQ(e.data[0x13], ' ');
  EXPECT_TRUE(e.modified);
}

TEST(RamEditorKeys, ClicksFindTheByteAndNibble) {
  struct Case {
    int column, row;
    EditorHit want;
  };
  const Case cases[] = {
      {13, 4, {kHexArea, 0, 0}},
      {14, 4, {kHexArea, 0, 1}},
      {15, 4, {kHexArea, 0, 1}},
      {58, 19, {kHexArea, 255, 0}},
      {59, 19, {kHexArea, 255, 1}},
      {60, 19, {0, 0, 0}},
      {62, 5, {kCharacterArea, 16, 0}},
      {77, 19, {kCharacterArea, 255, 0}},
      {12, 4, {0, 0, 0}},
      {13, 3, {0, 0, 0}},
      {13, 20, {0, 0, 0}},
      {78, 4, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    EditorHit hit = EditorCellAt(c.column, c.row);
    EXPECT_EQ(hit.area, c.want.area) << c.column << "," << c.row;
    if (hit.area == 0) continue;
    EXPECT_EQ(std::make_pair(hit.byte, hit.nibble), std::make_pair(c.want.byte, c.want.nibble))
        << c.column << "," << c.row;
  }
}

}  // namespace
