// Reading the lines of the programmer's device list.
#include "catalogue/device_list_line.h"

#include <algorithm>

#include "catalogue/device_record.h"

namespace {

// At most `count` characters from `first`, fewer when the text ends sooner.
std::string_view Part(std::string_view text, std::size_t first, std::size_t count) {
  // substr throws when the start lies beyond the text, so a short line gets an empty part here
  // instead.
  if (first >= text.size()) return {};
  return text.substr(first, count);
}

std::string CodeOf(std::string_view afterColon, int codeWidth) {
  // A negative width is raised to 0 before the cast, which would otherwise turn it into a huge
  // count.
  const std::string_view code =
      Part(afterColon, 0, static_cast<std::size_t>(std::max(codeWidth, 0)));
  if (codeWidth != 8) return std::string(code);
  // Drops the characters at offsets 0 and 4: "01230456" becomes "123456". A shorter code gives
  // what it has, "0123" becoming "123".
  return std::string(Part(code, 1, 3)) + std::string(Part(code, 5, 3));
}

}  // namespace

DeviceListLine ReadDeviceListLine(std::string_view line, int codeWidth) {
  DeviceListLine result;
  if (line == ">" || line == "F" || line == "?") {
    result.kind = DeviceListLineKind::kEnd;
    result.endsList = true;
    return result;
  }
  // Set before the skip test below, so a skipped line holding ">" still ends the list.
  result.endsList = line.find('>') != std::string_view::npos;
  const auto colon = line.find(':');
  if (colon == std::string_view::npos || colon < 2) return result;
  const std::string_view before = line.substr(0, colon);
  const std::string_view after = line.substr(colon + 1);
  // Three characters decide for a manufacturer whatever codeWidth says.
  if (after.size() == 3) {
    result.kind = DeviceListLineKind::kManufacturer;
    result.name = SectionNameOf(before);
    return result;
  }
  result.kind = DeviceListLineKind::kDevice;
  result.name = StoredDeviceName(before);
  result.code = CodeOf(after, codeWidth);
  if (result.code.size() > kRecordCodeSize) result.code.resize(kRecordCodeSize);
  return result;
}
