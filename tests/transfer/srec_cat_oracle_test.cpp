// srec_cat as an independent writer of Intel hex and S-records: random images (sizes around
// the 1024-byte record, gaps, addresses above 64 KiB) written by it in each format the
// converter reads, converted, and the stream's data compared with the image.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "support/memory_convert_port.h"
#include "support/record_stream_check.h"

namespace {

struct Segment {
  uint32_t address;
  std::size_t size;
};

struct Layout {
  const char* what;
  std::vector<Segment> segments;
  int addressBytes;  // the fewest address bytes the layout needs
};

struct OracleFormat {
  int code;
  const char* srecCat;  // output format arguments
  int addressBytes;
};

const OracleFormat kFormats[] = {
    {83, "-intel -address-length=2", 2},    {88, "-intel -address-length=3", 3},
    {99, "-intel -address-length=4", 4},    {82, "-motorola -address-length=2", 2},
    {87, "-motorola -address-length=3", 3}, {95, "-motorola -address-length=4", 4},
};

const Layout kLayouts[] = {
    {"one byte", {{0, 1}}, 2},
    {"1023 bytes", {{0, 1023}}, 2},
    {"1024 bytes", {{0, 1024}}, 2},
    {"1025 bytes", {{0, 1025}}, 2},
    {"2049 bytes from 0x100", {{0x100, 2049}}, 2},
    {"a gap", {{0, 1000}, {1500, 2600}}, 2},
    {"gaps around a record's end", {{0x10, 1008}, {0x401, 1023}, {0x900, 1}}, 2},
    {"across 64 KiB", {{0xFC00, 3000}}, 3},
    {"above 64 KiB with a gap", {{0x1FFF0, 2100}, {0x30000, 1024}}, 3},
    {"near the top of the address space", {{0x12345678, 1500}, {0xFFFFF000, 4096}}, 4},
};

struct Scratch {
  Scratch() {
    char pattern[] = "/tmp/chipmate-oracle-XXXXXX";
    EXPECT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  ~Scratch() { std::filesystem::remove_all(dir); }
  std::string dir;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes the layout's random bytes as binary pieces, runs srec_cat over them and returns
// its output; image receives the expected address -> byte map.
std::string WriteWithSrecCat(const Scratch& scratch, const Layout& layout, const OracleFormat& f,
                             bool startAddress, std::mt19937& random,
                             std::map<uint32_t, uint8_t>& image) {
  std::ostringstream command;
  command << "srec_cat";
  for (std::size_t i = 0; i < layout.segments.size(); ++i) {
    const Segment& seg = layout.segments[i];
    std::string bytes(seg.size, '\0');
    for (std::size_t k = 0; k < seg.size; ++k) {
      bytes[k] = static_cast<char>(random() & 0xFF);
      image[seg.address + static_cast<uint32_t>(k)] = static_cast<uint8_t>(bytes[k]);
    }
    const std::string path = scratch.dir + "/part" + std::to_string(i) + ".bin";
    std::ofstream(path, std::ios::binary) << bytes;
    command << " " << path << " -binary -offset 0x" << std::hex << seg.address << std::dec;
  }
  if (startAddress) command << " -execution-start-address=0";
  const std::string out = scratch.dir + "/out.txt";
  command << " -o " << out << " " << f.srecCat << " 2>" << scratch.dir << "/err.txt";
  const int rc = std::system(command.str().c_str());
  EXPECT_EQ(rc, 0) << command.str() << "\n" << ReadAll(scratch.dir + "/err.txt");
  return ReadAll(out);
}

StreamReading Convert(const std::string& file, int format) {
  MemoryConvertPort port(file);
  port.events.push_back({0, 0, kXon, false});
  const int status = ConvertAndSend(port, format, static_cast<int64_t>(file.size()));
  StreamReading r = ReadRecordStream(port.sent);
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.status, status);
  return r;
}

bool HaveSrecCat() {
  return std::system("srec_cat -version >/dev/null 2>&1") == 0;
}

}  // namespace

TEST(SrecCatOracle, EveryLayoutInEveryFormatGivesBackItsImage) {
  ASSERT_TRUE(HaveSrecCat()) << "srec_cat is missing: run scripts/deps.sh";
  std::mt19937 random(1234);
  Scratch scratch;
  for (const OracleFormat& f : kFormats) {
    for (const Layout& layout : kLayouts) {
      if (layout.addressBytes > f.addressBytes) continue;
      SCOPED_TRACE(std::string(layout.what) + ", format " + std::to_string(f.code));
      std::map<uint32_t, uint8_t> image;
      const std::string file = WriteWithSrecCat(scratch, layout, f, true, random, image);
      const StreamReading r = Convert(file, f.code);
      EXPECT_EQ(r.status, 0);
      EXPECT_TRUE(StreamImage(r) == image);
      if (layout.segments.size() == 1) {
        // A contiguous image takes the framing minimum: no inner record under 1024 bytes.
        const std::size_t n = layout.segments[0].size;
        EXPECT_EQ(r.records.size(), (n + 1023) / 1024);
      }
    }
  }
}

TEST(SrecCatOracle, SRecordsWithoutAStartAddressHaveNoEndRecord) {
  ASSERT_TRUE(HaveSrecCat()) << "srec_cat is missing: run scripts/deps.sh";
  std::mt19937 random(99);
  Scratch scratch;
  for (const OracleFormat& f : kFormats) {
    SCOPED_TRACE(f.code);
    std::map<uint32_t, uint8_t> image;
    const std::string file = WriteWithSrecCat(scratch, kLayouts[5], f, false, random, image);
    const StreamReading r = Convert(file, f.code);
    const bool motorola = f.code == 82 || f.code == 87 || f.code == 95;
    EXPECT_EQ(r.status, motorola ? kConvertEndOfFile : kConvertOk);
    EXPECT_EQ(r.endOfData, !motorola);
  }
}
