// Fuzz target: any bytes as an upload from programmer RAM, format 16 or not (first byte), with
// an upload size (next two bytes), fed whole and at a split (fourth byte). Both feeds must keep
// the same bytes and end the same way; format 16 never keeps more than the upload size, and
// other formats keep everything but the last three bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "transfer/upload_collector.h"

namespace {

struct Outcome {
  std::string kept;
  UploadEnd end;
};

Outcome Collect(bool format16, int64_t size, std::span<const uint8_t> bytes, size_t split) {
  UploadCollector upload = StartUpload(format16, size);
  Outcome o;
  CollectUpload(upload, bytes.first(split), o.kept);
  CollectUpload(upload, bytes.subspan(split), o.kept);
  o.end = FinishUpload(upload);
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  bool format16 = (data[0] & 1) != 0;
  int64_t uploadSize = (data[1] << 8) | data[2];
  std::span<const uint8_t> bytes(data + 4, size - 4);
  size_t split = bytes.empty() ? 0 : data[3] % (bytes.size() + 1);
  Outcome whole = Collect(format16, uploadSize, bytes, 0);
  Outcome parts = Collect(format16, uploadSize, bytes, split);
  if (whole.kept != parts.kept || whole.end != parts.end) std::abort();
  size_t n = bytes.size();
  if (format16 && whole.kept.size() > static_cast<size_t>(uploadSize)) std::abort();
  if (!format16 && whole.kept.size() != (n > 3 ? n - 3 : 0)) std::abort();
  if (whole.end == UploadEnd::kComplete && !format16 &&
      std::string(bytes.end() - 3, bytes.end()) != ">\r\n") {
    std::abort();
  }
  return 0;
}
