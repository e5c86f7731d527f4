// cm-convert: the high-speed load converter writing its record stream to a file instead of
// the programmer's line, with no XON wait. For timing the converter against other tools and
// for looking at the stream a data file gives.
//
//   cm-convert --format CODE IN --out FILE
//
// Exit status 0 when the conversion succeeded; otherwise the status is printed and the file
// holds the stream up to its trailer, as the programmer would have got it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "transfer/convert_and_send.h"
#include "transfer/formats.h"

namespace {

class FileConvertPort : public ConvertPort {
 public:
  FileConvertPort(std::FILE* in, std::FILE* out) : in_(in), out_(out) {}
  long ReadFile(std::span<uint8_t> out) override {
    const std::size_t got = std::fread(out.data(), 1, out.size(), in_);
    return got == 0 && std::ferror(in_) ? -1 : static_cast<long>(got);
  }
  int ReceiveByte() override { return -1; }
  long SendBytes(std::span<const uint8_t> bytes) override {
    const std::size_t put = std::fwrite(bytes.data(), 1, bytes.size(), out_);
    return put == bytes.size() ? static_cast<long>(put) : -1;
  }
  int TakeKey() override { return 0; }
  double Seconds() override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
  void Wait(double) override {}
  void Progress(int64_t, int64_t) override {}

 private:
  std::FILE* in_;
  std::FILE* out_;
};

int Usage() {
  std::fprintf(stderr,
               "usage: cm-convert --format CODE IN --out FILE\n"
               "CODE: 10 16 82 83 87 88 95 99\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int format = -1;
  const char* inPath = nullptr;
  const char* outPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc) {
      format = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      outPath = argv[++i];
    } else if (argv[i][0] != '-' && inPath == nullptr) {
      inPath = argv[i];
    } else {
      return Usage();
    }
  }
  if (inPath == nullptr || outPath == nullptr || !IsHighSpeedFormat(format)) return Usage();
  std::FILE* in = std::fopen(inPath, "rb");
  if (in == nullptr) {
    std::perror(inPath);
    return 1;
  }
  std::FILE* out = std::fopen(outPath, "wb");
  if (out == nullptr) {
    std::perror(outPath);
    std::fclose(in);
    return 1;
  }
  static char inBuffer[1 << 16];
  static char outBuffer[1 << 16];
  std::setvbuf(in, inBuffer, _IOFBF, sizeof inBuffer);
  std::setvbuf(out, outBuffer, _IOFBF, sizeof outBuffer);
  std::fseek(in, 0, SEEK_END);
  const long length = std::ftell(in);
  std::fseek(in, 0, SEEK_SET);

  FileConvertPort port(in, out);
  const int status = ConvertAndSend(port, format, length, {.waitForFirstXon = false});
  std::fclose(in);
  if (std::fclose(out) != 0) {
    std::perror(outPath);
    return 1;
  }
  if (status != kConvertOk) {
    std::fprintf(stderr, "cm-convert: %s: conversion status %d\n", inPath, status);
    return 1;
  }
  return 0;
}
