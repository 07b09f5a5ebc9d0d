// The few calls the checker needs from the operating system, behind one seam
// so that the rest of cli/ stays portable C++.
#pragma once

#include <cstdio>

namespace kivanor::cli {

// Whether the stream is connected to a terminal.
bool IsTerminal(std::FILE* stream);

// Puts standard input and output in binary mode where the system has a text
// mode (Windows), so that lines end in "\n" exactly and no byte is changed.
void UseBinaryStandardStreams();

}  // namespace kivanor::cli
