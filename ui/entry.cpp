// kivanor: the desktop program.
#include "ui/Kivanor.h"

int main(int argc, char** argv) { return kivanor::RunKivanor(argc, argv); }
