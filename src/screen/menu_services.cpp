// Menu texts with "*" hot-letter marks turned into the toolkit's bar titles and pull-downs.
#include "screen/menu_services.h"

#include "screen/toolkit_menu.h"
#include "session/session.h"

namespace {

// Splits a marked item (first character = hot position) into its parts.
MenuItem ItemOf(const std::string& marked) {
  MenuItem item;
  if (marked.empty()) return item;
  item.hot = static_cast<unsigned char>(marked[0]);
  item.text = marked.substr(1);
  return item;
}

}  // namespace

void MarkMenuHotLetters(std::vector<std::string>& items) {
  for (std::string& item : items) {
    if (item.empty()) continue;
    size_t star = item.find('*');
    int position = 1;
    if (star != std::string::npos) {
      position = static_cast<int>(star) + 1;
      item.erase(star, 1);
    }
    item.insert(item.begin(), static_cast<char>(position));
  }
}

void DefineMenuBar(Session& session, std::vector<std::string> items,
                   const std::vector<int>& columns) {
  MarkMenuHotLetters(items);
  std::vector<MenuBarItem> titles;
  for (size_t i = 0; i < items.size(); ++i) {
    MenuItem item = ItemOf(items[i]);
    int column = i < columns.size() ? columns[i] : 0;
    titles.push_back(MenuBarItem{item.text, item.hot, column});
  }
  SetMenuBar(session, std::move(titles), {112, 7, 127, 7, 15});
}

void DefinePulldown(Session& session, int column, int count, std::vector<std::string> items) {
  if (count >= 0 && static_cast<size_t>(count) < items.size()) items.resize(count);
  MarkMenuHotLetters(items);
  int title = MenuTitleAtColumn(session, column);
  if (title == 0) return;
  std::vector<MenuItem> pulldown;
  for (const std::string& marked : items) pulldown.push_back(ItemOf(marked));
  int box = session.screen.monochromeDisplay ? 112 : session.screen.dialogColour;
  SetPulldown(session, title, std::move(pulldown), box, {112, 120, 127});
}
