// Windows only: the checker's standard streams carry bytes, as on Linux.
// Text mode would turn every "\n" written into "\r\n" and end reading at a
// Ctrl-Z byte inside a batch. Runs before main().
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

const bool kBinaryStreams = [] {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return true;
}();

}  // namespace
