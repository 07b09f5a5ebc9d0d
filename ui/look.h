// What both windows share of their look: the font, the pictures, placement.
#pragma once

#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <vector>

class QWidget;

namespace kivanor {

// A text and the room, in pixels, it has to fit into without clipping or
// touching its neighbour.
struct TTextRoom {
  QString Text;
  int Room;
};

// The windows' font: "MS Sans Serif" at 11 pixels (8 points at 96 dpi) when it
// is installed; otherwise the first installed face of a list of sans faces of
// similar width in which every text fits its room at 11 pixels. Should none
// fit, the widest-fitting face is taken at the largest size, down to 9
// pixels, at which the texts fit.
QFont FittingFont(const std::vector<TTextRoom>& texts, int pixelSize = 11);

// A picture of the resources: raw pixels of the given size on a transparent
// ground (see render_pictures.cpp); a null pixmap if the size is wrong. The
// second form scales it to `shown`, for a window scaled to the screen.
QPixmap Picture(const QString& resource, QSize size);
QPixmap Picture(const QString& resource, QSize size, QSize shown);

// The application icon. Set once on the application; both windows take it
// from there.
QIcon ApplicationIcon();

// Moves a top-level window so that the window with its frame is centred on
// the screen it will appear on. The frame is the window's own once the window
// manager has put one around it, else that of another visible window of the
// program, else none; a window shown before its frame was known is centred
// again, once, when it is first painted.
void CentreOnScreen(QWidget* window);

// Title-bar buttons of both windows: system menu, minimise and close; the
// fixed size keeps the window manager from offering maximise.
Qt::WindowFlags FixedWindowFlags(Qt::WindowType type = Qt::Window);

// A push button that Enter and keypad Enter click while it has the focus, as
// Space does, whether or not it is a default button.
class TPushButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A group box drawn the classic way: an etched frame whose top edge runs
// through the middle of the caption, the caption 8 pixels in from the left.
// Qt's own styles put the caption above the frame, which would crowd the
// controls placed near the box's top.
class TGroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace kivanor
