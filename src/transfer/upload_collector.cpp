// The upload's prompt strip and format-16 tail check.
#include "transfer/upload_collector.h"

#include <string_view>

namespace {
constexpr std::string_view kClosingPrompt = ">\r\n";
}  // namespace

UploadCollector StartUpload(bool format16, int64_t uploadSize) {
  UploadCollector upload;
  upload.format16 = format16;
  upload.uploadSize = uploadSize;
  return upload;
}

void CollectUpload(UploadCollector& upload, std::span<const uint8_t> bytes, std::string& out) {
  if (!upload.format16) {
    upload.received += static_cast<int64_t>(bytes.size());
    upload.held.append(bytes.begin(), bytes.end());
    if (upload.held.size() > kClosingPrompt.size()) {
      std::size_t keep = upload.held.size() - kClosingPrompt.size();
      out.append(upload.held, 0, keep);
      upload.held.erase(0, keep);
    }
    return;
  }
  for (uint8_t b : bytes) {
    int64_t at = upload.received++;
    if (at < upload.uploadSize) {
      upload.sum += b;
      out.push_back(static_cast<char>(b));
    } else if (at < upload.uploadSize + static_cast<int64_t>(upload.tail.size())) {
      upload.tail[static_cast<std::size_t>(at - upload.uploadSize)] = b;
    }
  }
}

UploadEnd FinishUpload(const UploadCollector& upload) {
  if (!upload.format16) {
    if (upload.held != kClosingPrompt) {
      return upload.received == 0 ? UploadEnd::kNoData : UploadEnd::kCutShort;
    }
    return upload.received > static_cast<int64_t>(kClosingPrompt.size()) ? UploadEnd::kComplete
                                                                         : UploadEnd::kNoData;
  }
  if (upload.received == 0) return UploadEnd::kNoData;
  if (upload.received < upload.uploadSize + static_cast<int64_t>(upload.tail.size())) {
    return UploadEnd::kCutShort;
  }
  uint32_t stated = (static_cast<uint32_t>(upload.tail[2]) << 8) | upload.tail[3];
  return stated == (upload.sum & 0xFFFF) ? UploadEnd::kComplete : UploadEnd::kSumMismatch;
}
