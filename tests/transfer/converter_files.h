// Small data files for the converter tests: S-record and Intel hex lines with their checksums
// worked out, so a case only names what differs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline std::string HexByte(unsigned b) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", b & 0xFFu);
  return text;
}

// "S" kind, count, address, data, checksum; count and checksum from the rest unless given.
inline std::string SRecord(char kind, uint32_t address, const std::vector<uint8_t>& data,
                           int checksumDelta = 0) {
  const int addressBytes = kind == '2' || kind == '8' ? 3 : kind == '3' || kind == '7' ? 4 : 2;
  std::vector<uint8_t> bytes;
  bytes.push_back(static_cast<uint8_t>(addressBytes + data.size() + 1));
  for (int i = addressBytes - 1; i >= 0; --i)
    bytes.push_back(static_cast<uint8_t>(address >> (8 * i)));
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  std::string line = std::string("S") + kind;
  for (uint8_t b : bytes) {
    sum += b;
    line += HexByte(b);
  }
  return line + HexByte(~sum + checksumDelta) + "\r\n";
}

// ":" count, offset, type, data, checksum.
inline std::string IntelRecord(int type, uint32_t offset, const std::vector<uint8_t>& data,
                               int checksumDelta = 0) {
  std::vector<uint8_t> bytes{static_cast<uint8_t>(data.size()), static_cast<uint8_t>(offset >> 8),
                             static_cast<uint8_t>(offset), static_cast<uint8_t>(type)};
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  std::string line = ":";
  for (uint8_t b : bytes) {
    sum += b;
    line += HexByte(b);
  }
  return line + HexByte(0x100 - (sum & 0xFF) + checksumDelta) + "\r\n";
}

inline std::vector<uint8_t> Counting(std::size_t n, uint8_t first = 0) {
  std::vector<uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i);
  return v;
}

inline std::string Bytes(const std::vector<uint8_t>& v) {
  return std::string(v.begin(), v.end());
}
