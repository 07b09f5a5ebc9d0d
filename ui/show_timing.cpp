#include "ui/show_timing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace kivanor {

namespace {

class TFirstPaintQuit : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // Queued, so the frame is finished and flushed before the loop ends.
      QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
      watched->removeEventFilter(this);
    }
    return false;
  }
};

}  // namespace

void QuitAfterFirstPaint(QWidget* window) { window->installEventFilter(new TFirstPaintQuit(window)); }

}  // namespace kivanor
