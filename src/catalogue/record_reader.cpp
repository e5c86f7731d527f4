// Reading device file records block by block through the file access layer.
#include "catalogue/record_reader.h"

#include "catalogue/device_file_io.h"
#include "session/session.h"

void ResetRecordReader(Session& session) {
  session.catalogue.reader.recordCount = 0;
  session.catalogue.reader.currentRecord = 0;
  session.run.recordPosition = 1;
}

void PositionRecordReader(Session& session, int32_t position) {
  ResetRecordReader(session);
  SeekDeviceBytes(session, position);
  session.run.recordPosition = position;
}

std::optional<DeviceRecord> NextDeviceRecord(Session& session) {
  RecordReaderState& reader = session.catalogue.reader;
  if (reader.currentRecord >= reader.recordCount) {
    if (session.run.ioError != kFalse) return std::nullopt;
    // A partial record at the end of the file is left out.
    const std::size_t got = ReadDeviceBytes(session, reader.buffer.data(), reader.buffer.size());
    session.catalogue.bytesRead += got;
    reader.recordCount =
        session.run.ioError != kFalse ? 0 : static_cast<int>(got / kDeviceRecordSize);
    reader.currentRecord = 0;
    if (reader.recordCount == 0) return std::nullopt;
  }
  const auto offset = static_cast<std::size_t>(reader.currentRecord) * kDeviceRecordSize;
  ++reader.currentRecord;
  session.run.recordPosition += static_cast<int32_t>(kDeviceRecordSize);
  return DecodeDeviceRecord(ConstRecordBytes(reader.buffer.data() + offset, kDeviceRecordSize));
}
