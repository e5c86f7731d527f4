// Turns the program's menu texts ("E*xit": the letter after "*" is the hot letter) into
// toolkit menu bar titles and pull-down items.
#pragma once

#include <string>
#include <vector>

struct Session;

// For every non-empty item, the 1-based position of "*" (1 when none) becomes the item's first
// character and the "*" is removed: "E*xit" becomes "\x02Exit".
void MarkMenuHotLetters(std::vector<std::string>& items);
// Titles as written ("*Setup"); columns are the 0-based bar columns of the titles.
void DefineMenuBar(Session& session, std::vector<std::string> items,
                   const std::vector<int>& columns);
// The pull-down of the title at bar column `column`; the first `count` items are used; empty
// texts are separator lines.
void DefinePulldown(Session& session, int column, int count, std::vector<std::string> items);
