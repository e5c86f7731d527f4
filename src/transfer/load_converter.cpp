// Chooses the file reader by format and frames what it gathers.
#include "transfer/load_converter.h"

bool StartConversion(LoadConverter& c, int format) {
  c = LoadConverter{};
  switch (format) {
    case 10:
    case 16:
      c.reader = LoadReader::kBinary;
      c.binary = StartBinary(format == 16);
      break;
    case 82:
    case 87:
    case 95:
      c.reader = LoadReader::kSRecords;
      break;
    case 83:
    case 88:
    case 99:
      c.reader = LoadReader::kIntelHex;
      break;
    default:
      return false;
  }
  c.gatherer.out.push_back(kStreamStart);
  return true;
}

int FeedConversion(LoadConverter& c, std::span<const uint8_t> piece) {
  if (c.dataEnded) return kConvertOk;
  int result = kConvertOk;
  switch (c.reader) {
    case LoadReader::kBinary:
      result = FeedBinary(c.binary, c.gatherer, piece);
      break;
    case LoadReader::kSRecords:
      result = FeedSRecords(c.srecords, c.gatherer, piece);
      break;
    case LoadReader::kIntelHex:
      result = FeedIntelHex(c.intelHex, c.gatherer, piece);
      break;
  }
  if (result == 1) {
    c.dataEnded = true;
    return kConvertOk;
  }
  return result;
}

int EndConversionAtEndOfFile(const LoadConverter& c) {
  if (c.dataEnded) return kConvertOk;
  if (c.reader == LoadReader::kBinary && BinaryEndsAtEndOfFile(c.binary)) return kConvertOk;
  return kConvertEndOfFile;
}

void FinishStream(LoadConverter& c, int status) {
  if (status == kConvertOk) {
    SendGatheredRecord(c.gatherer);
    c.gatherer.out.push_back(kStreamEndOfData);
  }
  AppendTrailer(c.gatherer.out, status);
}
