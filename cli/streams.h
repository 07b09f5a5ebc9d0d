// Bytes in and out of the checker, with every read and write failure kept,
// so that a full disk or a closed output never passes for success.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace kivanor::cli {

class TByteSource {
 public:
  virtual ~TByteSource() = default;
  // Up to `size` bytes; 0 at the end of the input or after a failure.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // Whether a read failed (as opposed to reaching the end).
  virtual bool Failed() const { return false; }
};

class TByteSink {
 public:
  virtual ~TByteSink() = default;
  // False when the bytes could not be written.
  virtual bool Write(std::string_view bytes) = 0;
};

// A C stream read or written through its buffer. The first failure is kept
// with its errno value.
class TFileSource : public TByteSource {
 public:
  explicit TFileSource(std::FILE* file) : file_(file) {}
  std::size_t Read(char* buffer, std::size_t size) override;
  bool Failed() const override { return error_ != 0; }
  int Error() const { return error_; }

 private:
  std::FILE* file_;
  int error_ = 0;
};

class TFileSink : public TByteSink {
 public:
  explicit TFileSink(std::FILE* file) : file_(file) {}
  bool Write(std::string_view bytes) override;
  // Writes out the buffer; false when that or any earlier write failed.
  bool Flush();
  bool Failed() const { return error_ != 0; }
  int Error() const { return error_; }

 private:
  std::FILE* file_;
  int error_ = 0;
};

// "kivanor-check: cannot write standard output: No space left on device"
std::string OwnFailureMessage(std::string_view what, int error);

}  // namespace kivanor::cli
