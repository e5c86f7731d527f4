// The buffered reader of device file records: blocks of 200 records, `recordPosition` the
// byte position (from 1) of the record after the one handed out last.
#pragma once

#include <cstdint>
#include <optional>

#include "catalogue/device_record.h"

struct Session;

void ResetRecordReader(Session& session);
// Empties the buffer and continues reading at a stored byte position (from 1).
void PositionRecordReader(Session& session, int32_t position);
[[nodiscard]] std::optional<DeviceRecord> NextDeviceRecord(Session& session);
