#pragma once
// Lets a window take files dropped on it: a drag that carries a local file is accepted, and once
// the drop has ended (so that the dragging program is not kept waiting) the first local file of
// the drop is reported.

#include <QObject>
#include <QString>

class QWidget;

namespace vorlex::ui {

class FileDropFilter : public QObject {
  Q_OBJECT

 public:
  // Makes `window` accept drops and watches its drag and drop events.
  explicit FileDropFilter(QWidget& window);

 signals:
  void FileDropped(const QString& fileName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vorlex::ui
