// Saves the setup file in the current directory over and over, alternating two settings, until
// killed: the crash trial (setup_save_crash.sh) kills it at random moments and checks that the
// directory then holds the old or the new CM.SET, whole, and after the next save begins
// nothing else.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "files/file_access.h"
#include "settings/setup_file.h"
#include "shell/startup_tables.h"
#include "support/test_session.h"

namespace {

void SetVariant(Session& session, int variant) {
  session.options.ioTimeoutSeconds = static_cast<int16_t>(variant == 0 ? 5 : 60);
}

// Writes the two images the directory may hold, for the trial to compare against.
bool WriteReferences(Session& session, const char* directory) {
  for (int variant = 0; variant < 2; ++variant) {
    SetVariant(session, variant);
    if (SaveSetupFile(session) != 0) return false;
    std::ifstream in("CM.SET", std::ios::binary);
    std::ofstream out(std::string(directory) + "/setup" + std::to_string(variant) + ".ref",
                      std::ios::binary);
    out << in.rdbuf();
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TestSession t;
  Session& session = t.session;
  BuildStartupTables(session);
  session.files.drives = ParseDriveMap("c=/");
  if (argc == 3 && std::strcmp(argv[1], "--references") == 0)
    return WriteReferences(session, argv[2]) ? 0 : 1;
  // One save's preparation and nothing more, as the next save after a crash would begin.
  if (argc == 2 && std::strcmp(argv[1], "--begin") == 0) {
    OpenReplacement(session, 20, "CM.SET");
    CloseFile(session, 20);
    return session.run.ioError ? 1 : 0;
  }
  std::puts("saving");
  std::fflush(stdout);
  for (int variant = 0;; variant ^= 1) {
    SetVariant(session, variant);
    if (SaveSetupFile(session) != 0) return 1;
  }
}
