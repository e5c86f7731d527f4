// The catalogue set up for fuzzing: one session whose programmer type's files live in a
// private temporary directory, rewritten for every input.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/device_file.h"
#include "shell/startup_tables.h"
#include "support/test_session.h"

struct FuzzCatalogue {
  FuzzCatalogue() {
    directory =
        std::filesystem::temp_directory_path() / ("chipmate-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
  }
  ~FuzzCatalogue() {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }

  void Write(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream out(directory / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  // A fresh session on type 5 (OMNIX) that finds the files of the directory.
  void Reset(TestSession& test) {
    BuildStartupTables(test.session);
    test.session.options.programmerType = 5;
    std::string dos = "C:" + directory.string() + "/";
    for (char& c : dos) c = c == '/' ? '\\' : c;
    test.session.run.filesDirectory = dos;
  }

  std::filesystem::path directory;
};
