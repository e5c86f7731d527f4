// What an upload from programmer RAM leaves in the file: for format 16 the data bytes only,
// summed and checked against the framing tail; for other formats everything but the
// programmer's closing prompt ">" CR LF. Fed any split of the received bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

struct UploadCollector {
  bool format16 = false;
  int64_t uploadSize = 0;         // format 16: the data bytes expected after the 0xFF lead-in
  int64_t received = 0;           // bytes taken so far
  uint32_t sum = 0;               // format 16: sum of the data bytes
  std::array<uint8_t, 4> tail{};  // format 16: 00 00 and the sum, high byte first
  std::string held;               // other formats: the last bytes, kept back until more come
};

enum class UploadEnd {
  kComplete,     // the data and its proper end came
  kNoData,       // nothing (or only the closing prompt) came
  kCutShort,     // the data stopped before its end: no prompt, or no format-16 tail
  kSumMismatch,  // format 16: the tail's sum is not the sum of the data
};

UploadCollector StartUpload(bool format16, int64_t uploadSize);
// Appends to out the bytes of this piece that belong in the file.
void CollectUpload(UploadCollector& upload, std::span<const uint8_t> bytes, std::string& out);
[[nodiscard]] UploadEnd FinishUpload(const UploadCollector& upload);
