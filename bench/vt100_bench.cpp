// VT100 display throughput: one large escape-heavy stream (addressing, "m", erases, scrolling
// in a region, tabs, G0/G1 switching and plain text) through our display and through libvterm,
// side by side in one run, in megabytes per second.
#include <vterm.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "link/vt100_display.h"

namespace {

// What a busy host screen sends: menus drawn by addressing, reverse fields, erased lines,
// scrolling log output in a region, tabbed columns and line-drawing boxes.
std::string Stream(size_t bytes) {
  std::mt19937 random(1234);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::string out = "\x1b[?7h";
  while (out.size() < bytes) {
    switch (pick(7)) {
      case 0:
        out += "\x1b[" + std::to_string(pick(24) + 1) + ";" + std::to_string(pick(80) + 1) + "H";
        out += "Menu item " + std::to_string(pick(100));
        break;
      case 1:
        out += "\x1b[7m Selected \x1b[0m normal \x1b[m";
        break;
      case 2:
        out += "\x1b[" + std::to_string(pick(24) + 1) + ";1H\x1b[K\x1b[" + std::to_string(pick(3)) +
               "J";
        break;
      case 3:
        out += "\x1b[5;20r\x1b[20;1H";
        for (int i = 0; i < 8; ++i) out += "log line " + std::to_string(i) + " of output\r\n";
        out += "\x1b[r";
        break;
      case 4:
        out += "\r\nA\tB\tC\tD\tE\tF\x1bH\x1b[0g";
        break;
      case 5:
        out += "\x1b)0\x0elqqqqqqqqqqk\r\nx          x\r\nmqqqqqqqqqqj\x0f\x1b(0tqu\x1b(B";
        break;
      default:
        out += "The quick brown fox jumps over the lazy dog. 0123456789 ";
        break;
    }
  }
  return out;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double OursMBps(const std::string& stream, int runs) {
  double best = 1e9;
  for (int run = 0; run < runs; ++run) {
    CellScreen screen;
    VtState vt;
    VtInit(vt, screen, false, false);
    auto start = std::chrono::steady_clock::now();
    VtPutText(vt, screen, stream);
    best = std::min(best, Seconds(start));
    if (screen.cursorRow < 1) std::puts("");  // keeps the work observable
  }
  return static_cast<double>(stream.size()) / best / 1e6;
}

double TheirsMBps(const std::string& stream, int runs) {
  double best = 1e9;
  for (int run = 0; run < runs; ++run) {
    VTerm* vt = vterm_new(24, 80);
    vterm_set_utf8(vt, 0);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    auto start = std::chrono::steady_clock::now();
    // In pieces, as a terminal reads them.
    for (size_t at = 0; at < stream.size(); at += 4096) {
      vterm_input_write(vt, stream.data() + at, std::min<size_t>(4096, stream.size() - at));
    }
    best = std::min(best, Seconds(start));
    vterm_free(vt);
  }
  return static_cast<double>(stream.size()) / best / 1e6;
}

}  // namespace

int main() {
  constexpr size_t kBytes = 32 * 1024 * 1024;
  constexpr int kRuns = 5;
  const std::string stream = Stream(kBytes);
  std::printf("stream: %zu bytes of addressing, m, erases, region scrolling, tabs, G0/G1, text\n",
              stream.size());
  std::printf("%-10s %10s\n", "display", "MB/s");
  std::printf("%-10s %10.1f\n", "ours", OursMBps(stream, kRuns));
  std::printf("%-10s %10.1f\n", "libvterm", TheirsMBps(stream, kRuns));
  return 0;
}
