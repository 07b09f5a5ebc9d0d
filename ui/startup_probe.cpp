// kivanor_startup_probe: the desktop program's very start-up, ended as soon as
// the main window has been painted for the first time, so that a benchmark
// can time launch to first frame without the program itself having any
// switch for it.
#include "ui/Kivanor.h"
#include "ui/show_timing.h"

int main(int argc, char** argv) { return kivanor::RunKivanor(argc, argv, kivanor::QuitAfterFirstPaint); }
