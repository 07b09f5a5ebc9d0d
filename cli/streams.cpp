#include "cli/streams.h"

#include <cerrno>
#include <cstring>

namespace kivanor::cli {

namespace {

// errno after a failed call, or EIO where the library set none.
int FailureCode() { return errno != 0 ? errno : EIO; }

}  // namespace

std::size_t TFileSource::Read(char* buffer, std::size_t size) {
  if (error_ != 0) return 0;
  errno = 0;
  const std::size_t n = std::fread(buffer, 1, size, file_);
  if (n == 0 && std::ferror(file_)) error_ = FailureCode();
  return n;
}

bool TFileSink::Write(std::string_view bytes) {
  if (error_ != 0) return false;
  if (bytes.empty()) return true;  // an empty view may have no data pointer for fwrite
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) error_ = FailureCode();
  return error_ == 0;
}

bool TFileSink::Flush() {
  if (error_ != 0) return false;
  errno = 0;
  if (std::fflush(file_) != 0 || std::ferror(file_)) error_ = FailureCode();
  return error_ == 0;
}

std::string OwnFailureMessage(std::string_view what, int error) {
  return "kivanor-check: " + std::string(what) + ": " + std::strerror(error);
}

}  // namespace kivanor::cli
