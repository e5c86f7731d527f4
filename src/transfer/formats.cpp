// Translation format codes as the programmer type allows them, listed and labelled.
#include "transfer/formats.h"

#include <vector>

#include "link/programmer_profile.h"
#include "screen/input_dialogs.h"
#include "session/session.h"
#include "text/text_helpers.h"

namespace {

constexpr int kLabelWidth = 25;
constexpr int kListRows = 10;
constexpr char kSeparator = '\xB3';

std::string TwoDigitCode(int code) {
  return ZeroPad(NumberText(code), 2);
}

bool Listed(const Session& session, int code) {
  const std::string& list = session.capabilities.formatList;
  return Trim(list).empty() || list.find(TwoDigitCode(code)) != std::string::npos;
}

// The line highlighted first: the current code's, else "Other", else the default format's.
int InitialLine(const std::vector<FormatListLine>& lines, int code, int defaultFormat) {
  for (int want : {code, -1, defaultFormat}) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].code == want) return static_cast<int>(i) + 1;
    }
  }
  return 1;
}

}  // namespace

bool IsHighSpeedFormat(int code) {
  return code >= 0 && code <= 99 && FORMAT_CODE_LIST.find(TwoDigitCode(code)) != std::string::npos;
}

std::string FormatLabel(const Session& session, int code, bool twoDigitCode) {
  std::string name;
  if (code >= 0 && code < static_cast<int>(session.tables.formatNames.size()))
    name = Trim(session.tables.formatNames[static_cast<std::size_t>(code)]);
  const std::string number = twoDigitCode ? TwoDigitCode(code) : NumberText(code);
  return FitText("(" + number + ") " + name, kLabelWidth);
}

void CheckSessionFormat(Session& session) {
  session.parameters.ioFormat =
      CheckedTranslationFormat(session.capabilities, session.parameters.ioFormat);
}

std::vector<FormatListLine> FormatListLines(const Session& session) {
  std::vector<FormatListLine> lines;
  for (int code = 1; code <= 99; ++code) {
    const std::string name = Trim(session.tables.formatNames[static_cast<std::size_t>(code)]);
    if (name.empty() || !Listed(session, code)) continue;
    lines.push_back(
        {TwoDigitCode(code) + ' ' + kSeparator + ' ' + name, static_cast<int16_t>(code)});
  }
  if (session.capabilities.anyFormat != kFalse)
    lines.push_back({std::string("XX ") + kSeparator + " Other", -1});
  return lines;
}

int16_t SelectFormat(Session& session, int16_t& code) {
  session.run.helpItem = kIoFormatHelpItem;
  const std::vector<FormatListLine> lines = FormatListLines(session);
  std::vector<std::string> items;
  for (const FormatListLine& line : lines) items.push_back(line.text);
  const int initial = InitialLine(lines, code, session.capabilities.defaultFormat);
  // The status is not looked at: Esc and "< Cancel >" give back the initial line.
  const ListChoice choice =
      ListDialog(session, "I/O Format", kListRows, session.screen.dialogColour,
                 session.screen.listColour, "< Cancel >", items, {0}, initial);
  const int index =
      choice.index >= 1 && choice.index <= static_cast<int>(lines.size()) ? choice.index : initial;
  int16_t chosen = lines.empty() ? code : lines[static_cast<std::size_t>(index - 1)].code;
  if (chosen == -1) {
    const int colour = session.screen.dialogColour;
    chosen = static_cast<int16_t>(InputDecimalBox(
        session, "I/O Format", "I/O Format (1-99): ", colour, colour, 0, 0, 2, 1, 99, code));
  }
  code = chosen;
  return code;
}
