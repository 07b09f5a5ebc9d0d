// Runs the real kivanor-check binary through the shell, as a user's script
// would. Test cases run as parallel processes, so every call gets temporary
// files of its own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#ifndef KIVANOR_CHECK_BINARY
#error "KIVANOR_CHECK_BINARY must name the kivanor-check executable"
#endif

namespace kivanor_test {

struct TCheckerRun {
  int Status;
  std::string Out, Err;
};

enum class TStandardError { Separate, IntoOut, Discard };

// A new empty file in the test's temporary directory; the caller removes it.
inline std::string NewTemporaryFile() {
  std::string path = testing::TempDir() + "kivanor_check_XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) ADD_FAILURE() << "cannot create a temporary file in " << testing::TempDir();
  else close(fd);
  return path;
}

// The checker to run: $KIVANOR_CHECK_COMMAND when set (scripts/test-windows.sh
// points it at kivanor-check.exe under Wine), else the one of this build.
inline std::string CheckerCommand() {
  const char* command = std::getenv("KIVANOR_CHECK_COMMAND");
  return command && *command ? command : KIVANOR_CHECK_BINARY;
}

// Runs a shell command line (which names the checker itself) and returns its
// exit status and standard output.
inline TCheckerRun RunShell(const std::string& command) {
  TCheckerRun run{-1, {}, {}};
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.Out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  } else {
    ADD_FAILURE() << "cannot start: " << command;
  }
  return run;
}

// Runs `kivanor-check arguments` in the C locale with `input` on standard input.
// `redirections` come after that input's and so override it: "< /" reads a
// directory, ">/dev/full" writes to a full disk, ">&-" closes the output.
inline TCheckerRun RunChecker(const std::string& arguments, const std::string& input = "",
                              TStandardError standardError = TStandardError::Separate,
                              const std::string& redirections = "") {
  const std::string inputFile = NewTemporaryFile();
  const std::string errFile = NewTemporaryFile();
  std::ofstream(inputFile, std::ios::binary) << input;
  std::string command =
      "LC_ALL=C " + CheckerCommand() + " " + arguments + " < '" + inputFile + "' " + redirections;
  switch (standardError) {
    case TStandardError::Separate: command += " 2>'" + errFile + "'"; break;
    case TStandardError::IntoOut: command += " 2>&1"; break;
    case TStandardError::Discard: command += " 2>/dev/null"; break;
  }
  TCheckerRun run = RunShell(command);
  std::stringstream err;
  err << std::ifstream(errFile, std::ios::binary).rdbuf();
  run.Err = err.str();
  std::remove(inputFile.c_str());
  std::remove(errFile.c_str());
  return run;
}

}  // namespace kivanor_test
