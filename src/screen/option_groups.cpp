// Navigation among option groups: an order string of two-character items (field numbers
// "01".."99", or two blanks between groups) and a parallel kinds string ("R" = radio option).
#include <string>

#include "screen/dialog.h"
#include "screen/keys.h"
#include "session/session.h"

namespace {

struct Order {
  std::string_view order;
  std::string_view kinds;

  // Items at 1-based odd positions; anything outside the string counts as blank.
  bool Blank(int p) const {
    if (p < 1 || p + 1 > static_cast<int>(order.size())) return true;
    return order.substr(p - 1, 2) == "  ";
  }
  int Number(int p) const {
    if (Blank(p)) return 0;
    std::string_view item = order.substr(p - 1, 2);
    if (item[0] < '0' || item[0] > '9' || item[1] < '0' || item[1] > '9') return 0;
    return (item[0] - '0') * 10 + (item[1] - '0');
  }
  bool Radio(int p) const {
    return p >= 1 && p <= static_cast<int>(kinds.size()) && kinds[p - 1] == 'R';
  }
  int FirstOfGroup(int p) const {
    while (!Blank(p - 2)) p -= 2;
    return p;
  }
  int LastOfGroup(int p) const {
    while (!Blank(p + 2)) p += 2;
    return p;
  }
};

// Moves onto a field; a radio option is also selected, and a Space is pushed so that the
// dialog sees the option chosen.
int MakeCurrent(Session& session, const Order& o, int field) {
  SetCurrentField(session, field);
  int p = FieldPosition(o.order, field);
  if (p > 0 && o.Radio(p)) {
    SetFieldState(session, field, true);
    session.console.PushKey(kSpace);
  }
  return field;
}

// The option of the target's group that is set becomes current.
int GoToSetOption(Session& session, const Order& o, int targetPosition) {
  int p = o.FirstOfGroup(targetPosition);
  for (; !o.Blank(p); p += 2) {
    int field = o.Number(p);
    if (FieldState(session, field)) {
      SetCurrentField(session, field);
      return field;
    }
  }
  int field = o.Number(targetPosition);
  SetCurrentField(session, field);
  return field;
}

// A field reached by Tab or Shift-Tab: radio groups are entered at their set option.
int Enter(Session& session, const Order& o, int field) {
  int p = FieldPosition(o.order, field);
  if (p > 0 && o.Radio(p)) return GoToSetOption(session, o, p);
  SetCurrentField(session, field);
  return field;
}

}  // namespace

int FieldPosition(std::string_view order, int field) {
  if (field < 0 || field > 99) return 0;
  char item[2] = {static_cast<char>('0' + field / 10), static_cast<char>('0' + field % 10)};
  for (size_t p = 0; p + 1 < order.size(); p += 2)
    if (order[p] == item[0] && order[p + 1] == item[1]) return static_cast<int>(p) + 1;
  return 0;
}

int MoveInOptionGroups(Session& session, int key, std::string_view order, std::string_view kinds,
                       int currentField, int lastField) {
  Order o{order, kinds};
  int p = FieldPosition(order, currentField);
  bool back = key == kUp || key == kLeft;
  bool forward = key == kDown || key == kRight;
  if (p > 0) {
    if (back) return MakeCurrent(session, o, o.Number(o.Blank(p - 2) ? o.LastOfGroup(p) : p - 2));
    if (forward)
      return MakeCurrent(session, o, o.Number(o.Blank(p + 2) ? o.FirstOfGroup(p) : p + 2));
    if (key == kShiftTab) {
      int first = o.Number(o.FirstOfGroup(p));
      if (first == 1) {
        SetCurrentField(session, lastField);
        return lastField;
      }
      return Enter(session, o, first - 1);
    }
    if (key == kTab) {
      int next = o.Number(o.LastOfGroup(p)) + 1;
      return Enter(session, o, next > lastField ? 1 : next);
    }
    return 0;
  }
  if (back || key == kShiftTab)
    return Enter(session, o, currentField <= 1 ? lastField : currentField - 1);
  if (forward || key == kTab)
    return Enter(session, o, currentField >= lastField ? 1 : currentField + 1);
  return 0;
}

void ApplyOptionGroups(Session& session, std::string_view order) {
  Order o{order, {}};
  int group = 1000;
  for (int p = 1; p + 1 <= static_cast<int>(order.size()); p += 2) {
    if (o.Blank(p)) {
      ++group;
      continue;
    }
    int field = o.Number(p);
    if (field >= 1 && field <= FieldCount(session) &&
        FieldAt(session, field).kind == FieldKind::kOption)
      FieldAt(session, field).group = group;
  }
}

void AddOrderGroup(Dialog& dialog, std::span<const int> fields, bool radio) {
  if (dialog.order.empty()) {
    dialog.order = "  ";
    dialog.kinds = "  ";
  }
  for (int field : fields) {
    dialog.order += static_cast<char>('0' + field / 10);
    dialog.order += static_cast<char>('0' + field % 10);
    dialog.kinds += radio ? "RR" : "  ";
  }
  dialog.order += "  ";
  dialog.kinds += "  ";
}
