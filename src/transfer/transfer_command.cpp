// Load RAM from File, Create File from RAM and Load RAM from Host as the Data menu runs them.
#include "transfer/transfer_command.h"

#include "transfer/create_file.h"

void TransferCommand(Session& session, int kind) {
  if (kind == kTransferCreateFile) CreateFileCommand(session);
}
