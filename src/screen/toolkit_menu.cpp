// The menu bar on its row and the pull-down of the highlighted title, run one key or mouse
// press at a time.
#include "screen/toolkit_menu.h"

#include <algorithm>
#include <cctype>

#include "screen/keys.h"
#include "screen/screen_draw.h"
#include "screen/toolkit.h"
#include "session/session.h"

namespace {

// Fixed for the highlighted item of any pull-down; the other item colours come in through
// SetPulldown.
constexpr int kPulldownHighlight = 7;
constexpr double kPollSeconds = 0.02;

MenuState& Menu(Session& session) {
  return session.screen.toolkit.menu;
}

int TitleCount(Session& session) {
  return static_cast<int>(Menu(session).bar.size());
}

// Titles are 1-based and 0 means none, so the null result covers title 0, a number past the bar
// and a title that SetPulldown has not filled. The pointer goes into the pulldowns vector and is
// invalid once SetMenuBar rebuilds it.
Pulldown* PulldownOf(Session& session, int title) {
  MenuState& m = Menu(session);
  if (title < 1 || title > static_cast<int>(m.pulldowns.size())) return nullptr;
  return m.pulldowns[title - 1].defined ? &m.pulldowns[title - 1] : nullptr;
}

// Returns the hot letter in upper case, or 0 when the 1-based position lies outside the text. The
// cast to unsigned char is needed because toupper is undefined for negative char values.
char HotLetter(const std::string& text, int hot) {
  if (hot < 1 || hot > static_cast<int>(text.size())) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[hot - 1])));
}

// An item with empty text is a separator. Disabled items still count as selectable: the highlight
// can stop on them, but they cannot be chosen.
bool Selectable(const MenuItem& item) {
  return !item.text.empty();
}

// Box of the pull-down of a title: left, top, right, bottom (screen positions).
struct Box {
  int left, top, right, bottom;
};
// Indexes the pull-down unchecked, so the title must be valid. The width is the widest text plus a
// blank and a frame cell on each side.
Box BoxOf(Session& session, int title) {
  const MenuState& m = Menu(session);
  const Pulldown& p = m.pulldowns[title - 1];
  int widest = 0;
  for (const MenuItem& item : p.items)
    widest = std::max(widest, static_cast<int>(item.text.size()));
  int width = widest + 4;
  // Shifts the box left when it would pass the right edge: a widest text of 10 gives width 14, so
  // left is at most kColumns - 13. The next line keeps a very wide box from starting before column
  // 1.
  int left = std::min(p.column + 1, CellScreen::kColumns - width + 1);
  left = std::max(left, 1);
  int top = m.barRow + 1;
  // One frame row above and one below the items: with the bar on row 1 and 3 items, top is 2, the
  // items take rows 3 to 5 and bottom is 6.
  return {left, top, left + width - 1, top + static_cast<int>(p.items.size()) + 1};
}

void DrawTitle(Session& session, int title, bool highlighted) {
  const MenuState& m = Menu(session);
  const MenuBarItem& t = m.bar[title - 1];
  int colour = highlighted ? m.barColours[1] : m.barColours[0];
  int hotColour = highlighted ? m.barColours[4] : m.barColours[2];
  // Bar columns count from 0 and screen columns from 1. The blank printed first sits at col, so
  // the 1-based hot letter falls exactly on col + hot.
  int col = t.column + 1;
  ScreenPrint(session.cells, col, m.barRow, colour, " " + t.text);
  if (t.hot >= 1 && t.hot <= static_cast<int>(t.text.size()))
    ScreenRecolour(session.cells, col + t.hot, m.barRow, col + t.hot, m.barRow, hotColour);
}

void DrawItem(Session& session, int title, int item, bool highlighted) {
  const Pulldown& p = Menu(session).pulldowns[title - 1];
  const MenuItem& it = p.items[item - 1];
  Box b = BoxOf(session, title);
  int row = b.top + item;
  if (!Selectable(it)) {
    // The separator line runs from frame to frame, not just across the inside of the box.
    ScreenHorizontalLine(session.cells, b.left, b.right, row, 1, p.colours[0]);
    return;
  }
  int colour = highlighted ? kPulldownHighlight : (it.enabled ? p.boxColour : p.colours[1]);
  std::string text = " " + it.text;
  // Padding to the inner width makes the highlight a full bar and overwrites whatever colour the
  // row had before.
  text.resize(static_cast<size_t>(b.right - b.left - 1), ' ');
  ScreenPrint(session.cells, b.left + 1, row, colour, text);
  if (it.enabled && it.hot >= 1 && it.hot <= static_cast<int>(it.text.size())) {
    // Keeps the high four bits of the highlight colour and sets the low four: 7 becomes 0x0F. A
    // disabled item gets no hot letter colour at all.
    int hotColour = highlighted ? ((kPulldownHighlight & 0xF0) | 0x0F) : p.colours[2];
    ScreenRecolour(session.cells, b.left + 1 + it.hot, row, b.left + 1 + it.hot, row, hotColour);
  }
}

// Does nothing for a title without items, leaving m.open false, so the title is then just
// highlighted and keys keep going to KeyOnBar. An already open pull-down must be closed first,
// since there is one save area and it would be overwritten.
void OpenPulldown(Session& session, int title) {
  MenuState& m = Menu(session);
  Pulldown* p = PulldownOf(session, title);
  if (p == nullptr || p->items.empty()) return;
  Box b = BoxOf(session, title);
  m.saveLeft = b.left;
  m.saveTop = b.top;
  m.saveRight = b.right;
  m.saveBottom = b.bottom;
  // Must come before the first drawing into the box, or the restore would bring back the menu
  // instead of what lay under it. The corners are stored too, so closing does not depend on items
  // that may have changed since.
  m.saveArea = ScreenSaveRect(session.cells, b.left, b.top, b.right, b.bottom);
  ScreenBlank(session.cells, b.left, b.top, b.right, b.bottom, p->boxColour);
  ScreenFrame(session.cells, b.left, b.top, b.right, b.bottom, session.screen.frameStyleBase + 1,
              p->boxColour);
  m.open = true;
  m.item = 0;
  // The highlight starts on the first item that is not a separator; it stays 0 when there is none.
  for (int i = 1; i <= static_cast<int>(p->items.size()); ++i)
    if (m.item == 0 && Selectable(p->items[i - 1])) m.item = i;
  for (int i = 1; i <= static_cast<int>(p->items.size()); ++i)
    DrawItem(session, title, i, i == m.item);
}

void ClosePulldown(Session& session) {
  MenuState& m = Menu(session);
  // Lets callers close without checking first; a second restore would use an area that is already
  // cleared.
  if (!m.open) return;
  ScreenRestoreRect(session.cells, m.saveLeft, m.saveTop, m.saveRight, m.saveBottom, m.saveArea);
  m.saveArea.clear();
  m.open = false;
  m.item = 0;
}

// Title 0 takes the highlight away. The old title is redrawn first, while its number is still
// known. An open pull-down is not touched, so callers close it beforehand.
void Highlight(Session& session, int title) {
  MenuState& m = Menu(session);
  if (m.highlighted) DrawTitle(session, m.highlighted, false);
  m.highlighted = title;
  if (title) DrawTitle(session, title, true);
}

void SwitchTitle(Session& session, int title, bool open) {
  ClosePulldown(session);
  Highlight(session, title);
  if (open) OpenPulldown(session, title);
}

// Moves the highlight one step up or down, wrapping at the ends and passing over separators. The
// loop is limited to one full round, so it ends even if nothing else can be selected.
void MoveItem(Session& session, int step) {
  MenuState& m = Menu(session);
  const Pulldown& p = m.pulldowns[m.highlighted - 1];
  int count = static_cast<int>(p.items.size());
  int item = m.item;
  for (int tries = 0; tries < count; ++tries) {
    // Adding count keeps the remainder from going negative: with 4 items, a step of -1 from item 1
    // gives (1 - 1 - 1 + 4) % 4 + 1 = 4.
    item = (item - 1 + step + count) % count + 1;
    if (Selectable(p.items[item - 1])) break;
  }
  // The highlighted drawing has to come last, because the old and new item are the same when just
  // one is selectable.
  DrawItem(session, m.highlighted, m.item, false);
  m.item = item;
  DrawItem(session, m.highlighted, item, true);
}

// Describes the current state with no action and no key; the key handlers fill in the key
// themselves.
MenuEvent Report(Session& session) {
  const MenuState& m = Menu(session);
  return MenuEvent{m.highlighted, m.open ? m.item : 0, 0, 0};
}

// The chosen item is reported with the pull-down already closed and its title highlighted.
MenuEvent Choose(Session& session, int title, int item) {
  ClosePulldown(session);
  Highlight(session, title);
  return MenuEvent{title, item, 1, 0};
}

// Returns the first title with that letter, or 0. Titles without a hot letter yield 0 from
// HotLetter, so a letter of 0 must not be compared.
int TitleWithHotLetter(Session& session, char letter) {
  for (int t = 1; t <= TitleCount(session); ++t) {
    const MenuBarItem& bar = Menu(session).bar[t - 1];
    if (letter && HotLetter(bar.text, bar.hot) == letter) return t;
  }
  return 0;
}

// Searches all defined pull-downs, open or not, in bar order; the first enabled match wins. The
// outputs are written only on success.
bool FindAccelerator(Session& session, int key, int& title, int& item) {
  for (int t = 1; t <= TitleCount(session); ++t) {
    const Pulldown* p = PulldownOf(session, t);
    if (p == nullptr) continue;
    for (int i = 1; i <= static_cast<int>(p->items.size()); ++i)
      if (p->items[i - 1].accelerator == key && p->items[i - 1].enabled) {
        title = t;
        item = i;
        return true;
      }
  }
  return false;
}

// Needs an open pull-down. A choice made here returns the event of Choose, whose key is 0;
// otherwise the event carries the key, whether it was used or not.
MenuEvent KeyInPulldown(Session& session, int key) {
  MenuState& m = Menu(session);
  int titles = TitleCount(session);
  const Pulldown& p = m.pulldowns[m.highlighted - 1];
  if (key == kUp || key == kDown) {
    MoveItem(session, key == kUp ? -1 : 1);
  } else if (key == kLeft || key == kRight) {
    int step = key == kLeft ? -1 : 1;
    // Wraps around the bar: with 3 titles, left from title 1 gives (1 - 1 - 1 + 3) % 3 + 1 = 3.
    // The neighbour's pull-down opens at once if it has one.
    SwitchTitle(session, (m.highlighted - 1 + step + titles) % titles + 1, true);
  } else if (key == kEnter) {
    // Enter on a disabled item falls through to the report and the pull-down stays open.
    if (m.item && p.items[m.item - 1].enabled) return Choose(session, m.highlighted, m.item);
  } else if (key == kEsc) {
    ClosePulldown(session);
  } else if (key > 32 && key < 128) {
    char letter = static_cast<char>(std::toupper(key));
    for (int i = 1; i <= static_cast<int>(p.items.size()); ++i) {
      const MenuItem& it = p.items[i - 1];
      if (it.enabled && Selectable(it) && HotLetter(it.text, it.hot) == letter)
        return Choose(session, m.highlighted, i);
    }
  } else {
    MenuEvent ev = Report(session);
    ev.key = key;
    return ev;
  }
  MenuEvent ev = Report(session);
  ev.key = key;
  return ev;
}

// Handles keys while a title is highlighted but nothing hangs open. Here a hot letter works
// without Alt, because the menu already has the keyboard.
MenuEvent KeyOnBar(Session& session, int key) {
  MenuState& m = Menu(session);
  int titles = TitleCount(session);
  if (key == kLeft || key == kRight) {
    int step = key == kLeft ? -1 : 1;
    Highlight(session, (m.highlighted - 1 + step + titles) % titles + 1);
  } else if (key == kDown) {
    OpenPulldown(session, m.highlighted);
  } else if (key == kEsc) {
    Highlight(session, 0);
  } else if (key > 32 && key < 128) {
    int t = TitleWithHotLetter(session, static_cast<char>(std::toupper(key)));
    if (t) SwitchTitle(session, t, true);
  }
  MenuEvent ev = Report(session);
  ev.key = key;
  return ev;
}

// Returns the last mouse state read. A waiting key also ends the loop and stays unread for a later
// step, so the caller must check whether the button is really up.
MouseState AwaitRelease(Session& session) {
  MouseState mouse = ReadMouse(session);
  while ((mouse.buttons & 1) && !session.console.KeyWaiting()) {
    // Drawing goes to the cell buffer, so it is presented here to show the new highlight while the
    // button is held.
    session.console.Present(session.cells);
    session.console.WaitForInput(kPollSeconds, {});
    mouse = ReadMouse(session);
  }
  return mouse;
}

int TitleAt(Session& session, ScreenPosition p) {
  const MenuState& m = Menu(session);
  if (p.row != m.barRow) return 0;
  for (int t = 1; t <= TitleCount(session); ++t) {
    const MenuBarItem& bar = m.bar[t - 1];
    int first = bar.column + 1;
    // The leading blank belongs to the title: with bar column 0 and a 4-letter text, screen
    // columns 1 to 5 count as a hit.
    int last = bar.column + static_cast<int>(bar.text.size()) + 1;
    if (p.column >= first && p.column <= last) return t;
  }
  return 0;
}

int ItemAt(Session& session, ScreenPosition p) {
  const MenuState& m = Menu(session);
  if (!m.open) return 0;
  Box b = BoxOf(session, m.highlighted);
  // The frame does not count as an item. Separators do, so callers must test Selectable
  // themselves.
  if (p.column <= b.left || p.column >= b.right || p.row <= b.top || p.row >= b.bottom) return 0;
  return p.row - b.top;
}

// Returns true when the press was handled and ev is filled, false when the caller may go on to the
// keyboard.
bool PressOnMenu(Session& session, MenuEvent& ev) {
  ScreenPosition p = PointerCell(session);
  MenuState& m = Menu(session);
  if (int t = TitleAt(session, p)) {
    // A press on the title whose pull-down is open closes it and leaves the title highlighted; on
    // another title it switches and opens.
    SwitchTitle(session, t, !(m.open && m.highlighted == t));
    AwaitRelease(session);
    ev = Report(session);
    return true;
  }
  if (int item = ItemAt(session, p)) {
    const Pulldown& pd = m.pulldowns[m.highlighted - 1];
    if (!Selectable(pd.items[item - 1])) {
      AwaitRelease(session);
      ev = Report(session);
      return true;
    }
    DrawItem(session, m.highlighted, m.item, false);
    m.item = item;
    DrawItem(session, m.highlighted, item, true);
    MouseState r = AwaitRelease(session);
    // Mouse positions are in pixels and a cell is 8 wide and high: x = 23 gives 23 / 8 + 1 =
    // column 3.
    ScreenPosition rp{r.x / 8 + 1, r.y / 8 + 1};
    // Choosing needs the button to come up on the item where it went down. Sliding off, a key
    // press during the wait or a disabled item leaves the pull-down open.
    if (!(r.buttons & 1) && ItemAt(session, rp) == item && pd.items[item - 1].enabled) {
      ev = Choose(session, m.highlighted, item);
    } else {
      ev = Report(session);
    }
    return true;
  }
  // With a title highlighted, a press elsewhere, the pull-down's frame included, closes the menu
  // and counts as handled.
  if (m.highlighted) {
    CloseMenu(session);
    ev = Report(session);
    return true;
  }
  return false;
}

}  // namespace

void SetMenuBar(Session& session, std::vector<MenuBarItem> titles,
                const std::array<int, 5>& colours) {
  // Must run before the bar is replaced, since the highlight and the saved area belong to the old
  // one.
  CloseMenu(session);
  MenuState& m = Menu(session);
  m.bar = std::move(titles);
  // Keeps one pull-down slot per title, which lets the code index both vectors with title - 1.
  m.pulldowns.assign(m.bar.size(), Pulldown{});
  m.barColours = colours;
  DrawMenuBar(session);
}

void SetPulldown(Session& session, int title, std::vector<MenuItem> items, int boxColour,
                 const std::array<int, 3>& colours) {
  MenuState& m = Menu(session);
  // Pull-downs can be set only after SetMenuBar has made their slots; other title numbers are
  // ignored.
  if (title < 1 || title > static_cast<int>(m.pulldowns.size())) return;
  Pulldown& p = m.pulldowns[title - 1];
  p.defined = true;
  p.column = m.bar[title - 1].column;
  p.items = std::move(items);
  p.boxColour = boxColour;
  p.colours = colours;
}

void SetMenuItemState(Session& session, int title, int item, bool enabled) {
  Pulldown* p = PulldownOf(session, title);
  if (p == nullptr || item < 1 || item > static_cast<int>(p->items.size())) return;
  p->items[item - 1].enabled = enabled;
  const MenuState& m = Menu(session);
  // Redraws at once when the item is on screen, keeping its highlight.
  if (m.open && m.highlighted == title) DrawItem(session, title, item, m.item == item);
}

void SetMenuAccelerator(Session& session, int title, int item, int key) {
  Pulldown* p = PulldownOf(session, title);
  if (p == nullptr || item < 1 || item > static_cast<int>(p->items.size())) return;
  p->items[item - 1].accelerator = key;
}

int MenuTitleAtColumn(const Session& session, int column) {
  const MenuState& m = session.screen.toolkit.menu;
  for (size_t t = 0; t < m.bar.size(); ++t)
    if (m.bar[t].column == column) return static_cast<int>(t) + 1;
  return 0;
}

void DrawMenuBar(Session& session) {
  MenuState& m = Menu(session);
  if (m.bar.empty()) return;
  ScreenBlank(session.cells, 1, m.barRow, CellScreen::kColumns, m.barRow, m.barColours[0]);
  for (int t = 1; t <= TitleCount(session); ++t) DrawTitle(session, t, t == m.highlighted);
}

// The order of the tests sets the priority: accelerators, then Alt letters, then F10, and only
// then the keys of the open pull-down or the bar. With nothing highlighted, other keys go straight
// back to the caller.
MenuEvent RunMenuBarWithKey(Session& session, int key) {
  MenuState& m = Menu(session);
  if (m.bar.empty()) return MenuEvent{0, 0, 0, key};
  int title = 0;
  int item = 0;
  if (key && FindAccelerator(session, key, title, item)) {
    MenuEvent ev = Choose(session, title, item);
    ev.key = key;
    return ev;
  }
  if (char letter = LetterOfAltKey(key)) {
    if (int t = TitleWithHotLetter(session, letter)) {
      SwitchTitle(session, t, true);
      MenuEvent ev = Report(session);
      ev.key = key;
      return ev;
    }
  }
  if (key == kF10 && m.highlighted == 0) {
    Highlight(session, 1);
    MenuEvent ev = Report(session);
    ev.key = key;
    return ev;
  }
  if (m.highlighted == 0) return MenuEvent{0, 0, 0, key};
  if (m.open) return KeyInPulldown(session, key);
  return KeyOnBar(session, key);
}

// A press is tried before the keyboard, and at most one of them is handled in a step. ReadKey is
// called only when a key is waiting.
MenuEvent RunMenuBar(Session& session) {
  MenuEvent ev = Report(session);
  if ((session.screen.mouse.buttons & 1) && PressOnMenu(session, ev)) return ev;
  if (session.console.KeyWaiting()) return RunMenuBarWithKey(session, session.console.ReadKey());
  return ev;
}

MenuEvent MenuBarHighlight(const Session& session) {
  const MenuState& m = session.screen.toolkit.menu;
  return MenuEvent{m.highlighted, m.open ? m.item : 0, 0, 0};
}

void CloseMenu(Session& session) {
  ClosePulldown(session);
  if (!Menu(session).bar.empty()) Highlight(session, 0);
  // Covers an empty bar, where Highlight is skipped because DrawTitle would have no title to
  // index.
  Menu(session).highlighted = 0;
}
