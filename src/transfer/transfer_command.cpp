// Load RAM from File, Create File from RAM and Load RAM from Host as the Data menu runs them.
#include "transfer/transfer_command.h"

#include "link/contact.h"
#include "session/session.h"
#include "settings/status_window.h"
#include "text/text_helpers.h"
#include "transfer/create_file.h"
#include "transfer/host_download.h"
#include "transfer/load_from_file.h"
#include "transfer/transfer_dialog.h"

namespace {

void LoadFromFileCommand(Session& session) {
  ContactProgrammer(session, 0);
  if (session.run.programmerContacted == kFalse) return;
  if (TransferDialog(session, false, "Load RAM from File")) return;
  std::string path = Trim(session.options.lastDataFile);
  if (path.empty()) return;
  session.run.statusDataSource = "?";
  session.run.statusSumcheck = "?";
  ShowSystemStatus(session, kStatusNormal, false);
  (void)LoadRamFromFile(session, false, path);
}

void LoadFromHostCommand(Session& session) {
  ContactProgrammer(session, 0);
  if (session.run.programmerContacted == kFalse) return;
  if (TransferDialog(session, true, "Load RAM from Host")) return;
  (void)HostDownload(session, false, false);
}

}  // namespace

void TransferCommand(Session& session, int kind) {
  if (kind == kTransferLoadFromFile) LoadFromFileCommand(session);
  if (kind == kTransferCreateFile) CreateFileCommand(session);
  if (kind == kTransferLoadFromHost) LoadFromHostCommand(session);
}
