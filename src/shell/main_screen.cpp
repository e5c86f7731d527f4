// The main screen: the desktop, the title line, the menu bar and its title highlights.
#include "shell/main_screen.h"

#include <string>
#include <vector>

#include "screen/menu_services.h"
#include "screen/screen_draw.h"
#include "screen/toolkit_menu.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "settings/status_window.h"
#include "shell/menu_model.h"

namespace {

// Draws the title row and the menu bar's highlights, and turns the menu model into the toolkit's
// bar, pull-downs and accelerators. BuildMenus has to run before HighlightMenuTitle, which takes
// the title positions from the model stored in session.shell.menus.
constexpr int kTitleWidth = 50;
constexpr int kSimulationColumn = 26;

}  // namespace

void DrawTitleLine(Session& session) {
  std::string line = " Chipmate " + std::string(kVersionText);
  // Padding or cutting to 50 makes the notice start at column 51 whatever the version's length;
  // the second resize fills the 80-column row.
  line.resize(kTitleWidth, ' ');
  line += kMakerNotice;
  line.resize(80, ' ');
  ScreenPrint(session.cells, 1, 1, kDesktopColour, line);
  if (session.run.simulationMode) {
    // Has to follow the full-width line, which would overwrite it.
    ScreenPrint(session.cells, kSimulationColumn, 1, kDesktopColour, "SIMULATION");
  }
}

void HighlightMenuTitle(Session& session, int menu) {
  const std::array<int, kMenuCount>& columns = session.shell.menus.columns;
  for (int i = 0; i < kMenuCount; ++i) {
    // The text begins one column after the stored one: column 2 and a 4-letter title give 3 to 6.
    // Menus count from 1, so menu 0 leaves every title unmarked.
    int first = columns[i] + 1;
    int last = columns[i] + static_cast<int>(kMenuTitles[i].text.size());
    ScreenRecolour(session.cells, first, 2, last, 2, i + 1 == menu ? 7 : 112);
  }
}

void BuildMenus(Session& session) {
  MenuModel& model = session.shell.menus;
  model = BuildMenuModel(session);
  std::vector<std::string> titles;
  std::vector<int> columns;
  for (int i = 0; i < kMenuCount; ++i) {
    titles.emplace_back(kMenuTitles[i].text);
    columns.push_back(model.columns[i]);
  }
  DefineMenuBar(session, titles, columns);
  for (int i = 0; i < kMenuCount; ++i) {
    std::vector<std::string> items;
    // Entries keep the model's order, because a chosen item's number is later used to look up its
    // entry in the same model.
    for (const MenuEntry& entry : model.pulldowns[i]) items.push_back(entry.text);
    DefinePulldown(session, model.columns[i], static_cast<int>(items.size()), items);
  }
  for (const AcceleratorRow& row : kAccelerators) {
    SetMenuAccelerator(session, row.menu, row.item, row.key);
  }
}

void BeginMenuCommand(Session& session, int menu) {
  CloseMenu(session);
  HighlightMenuTitle(session, menu);
  RefreshStatusWindow(session);
}
