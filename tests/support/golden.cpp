#include "support/golden.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

// Unicode of every CP437 code; 0 shows as a space-like blank symbol to stay distinct.
constexpr char16_t kCp437[256] = {
    0x2400, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0};

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kRows = CellScreen::kRows;
constexpr int kCols = CellScreen::kColumns;

std::string Encode(char16_t u) {
  std::string out;
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
  return out;
}

std::string FixturePath(const std::string& name) {
  return std::string(CHIPMATE_SOURCE_DIR) + "/tests/fixtures/" + name;
}

std::string TextRow(const CellScreen& s, int row) {
  std::string out;
  for (int c = 1; c <= kCols; ++c) out += Cp437ToUtf8(s.At(c, row).ch);
  return out;
}

std::string Hex(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", v);
  return buf;
}

// Colour rows in letters of a legend that grows as new attributes appear.
std::string ColourRow(const CellScreen& s, int row, std::map<int, char>& legend,
                      std::vector<int>& order) {
  std::string out;
  for (int c = 1; c <= kCols; ++c) {
    int attr = s.At(c, row).attr;
    auto it = legend.find(attr);
    if (it == legend.end()) {
      char letter = order.size() < sizeof kLetters - 1 ? kLetters[order.size()] : '?';
      it = legend.emplace(attr, letter).first;
      order.push_back(attr);
    }
    out += it->second;
  }
  return out;
}

std::string LegendLine(const std::map<int, char>& legend, const std::vector<int>& order) {
  std::string line = "legend:";
  for (int attr : order) line += std::string(" ") + legend.at(attr) + "=" + Hex(attr);
  return line;
}

}  // namespace

std::string Cp437ToUtf8(unsigned char ch) {
  return Encode(kCp437[ch]);
}

bool Utf8ToCp437(const std::string& text, size_t& pos, unsigned char& ch) {
  static const std::map<std::string, unsigned char> reverse = [] {
    std::map<std::string, unsigned char> m;
    for (int i = 255; i >= 0; --i) m[Encode(kCp437[i])] = static_cast<unsigned char>(i);
    return m;
  }();
  for (size_t len = 1; len <= 3 && pos + len <= text.size(); ++len) {
    auto it = reverse.find(text.substr(pos, len));
    if (it != reverse.end()) {
      ch = it->second;
      pos += len;
      return true;
    }
  }
  return false;
}

std::string GoldenText(const CellScreen& screen) {
  std::string out = "text:\n";
  for (int r = 1; r <= kRows; ++r) out += TextRow(screen, r) + "\n";
  std::map<int, char> legend;
  std::vector<int> order;
  std::string colours = "colours:\n";
  for (int r = 1; r <= kRows; ++r) colours += ColourRow(screen, r, legend, order) + "\n";
  return out + colours + LegendLine(legend, order) + "\n";
}

bool ParseGolden(const std::string& text, CellScreen& screen, std::string& error) {
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  if (lines.size() < 2 * kRows + 3 || lines[0] != "text:" || lines[kRows + 1] != "colours:") {
    error = "not a golden screen (expected text:, 25 rows, colours:, 25 rows, legend:)";
    return false;
  }
  std::map<char, int> legend;
  std::istringstream legendIn(lines[2 * kRows + 2]);
  std::string word;
  legendIn >> word;
  while (legendIn >> word) {
    if (word.size() < 3 || word[1] != '=') continue;
    legend[word[0]] = static_cast<int>(std::strtol(word.c_str() + 2, nullptr, 16));
  }
  for (int r = 1; r <= kRows; ++r) {
    const std::string& t = lines[r];
    const std::string& a = lines[kRows + 1 + r];
    size_t pos = 0;
    for (int c = 1; c <= kCols; ++c) {
      unsigned char ch = ' ';
      if (!Utf8ToCp437(t, pos, ch) || a.size() != static_cast<size_t>(kCols) ||
          !legend.count(a[c - 1])) {
        error = "row " + std::to_string(r) + " column " + std::to_string(c) + " unreadable";
        return false;
      }
      screen.At(c, r) = Cell{ch, static_cast<uint8_t>(legend[a[c - 1]])};
    }
  }
  return true;
}

::testing::AssertionResult MatchesGolden(const CellScreen& screen, const std::string& name) {
  std::string path = FixturePath(name);
  const char* update = std::getenv("CHIPMATE_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << GoldenText(screen);
    return ::testing::AssertionSuccess() << "wrote " << path;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return ::testing::AssertionFailure()
           << "no golden file " << path << " (run with CHIPMATE_UPDATE_GOLDEN=1 to write it)";
  std::stringstream content;
  content << file.rdbuf();
  CellScreen expected;
  std::string error;
  if (!ParseGolden(content.str(), expected, error))
    return ::testing::AssertionFailure() << path << ": " << error;
  // Both screens in one legend so that the letters compare.
  std::map<int, char> legend;
  std::vector<int> order;
  std::ostringstream diff;
  int differing = 0;
  for (int r = 1; r <= kRows; ++r) {
    std::string wantColours = ColourRow(expected, r, legend, order);
    std::string gotColours = ColourRow(screen, r, legend, order);
    std::string wantText = TextRow(expected, r);
    std::string gotText = TextRow(screen, r);
    if (wantText == gotText && wantColours == gotColours) continue;
    ++differing;
    std::string marks;
    for (int c = 1; c <= kCols; ++c) marks += expected.At(c, r) == screen.At(c, r) ? ' ' : '^';
    diff << "row " << r << ":\n  expected |" << wantText << "|\n  actual   |" << gotText
         << "|\n  expected |" << wantColours << "|\n  actual   |" << gotColours << "|\n           "
         << marks << "\n";
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << ": " << differing << " rows differ\n"
                                       << diff.str() << LegendLine(legend, order)
                                       << "\n(CHIPMATE_UPDATE_GOLDEN=1 rewrites the file)";
}
