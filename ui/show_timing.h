// Start-up measurement only, for the start-up probe and the bare window: ends
// the program as soon as a window has been painted for the first time, so a
// benchmark can time launch to first frame.
#pragma once

class QWidget;

namespace kivanor {

void QuitAfterFirstPaint(QWidget* window);

}  // namespace kivanor
