/*
 * Terminal detection and binary standard streams for each platform: on Windows through _isatty and
 * _setmode on stdin and stdout, elsewhere through isatty with nothing to set.
 */
#include "cli/platform.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kivanor::cli {

#ifdef _WIN32
bool IsTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }
void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}
#else
bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }
void UseBinaryStandardStreams() {}
#endif

}  // namespace kivanor::cli
