#pragma once
// A message strip in the manner of the desktop's inline messages: a framed band with an error
// sign, the message in bold, a line that says where and why, a link that shows the bytes, and a
// close button. It stays until it is closed or cleared; a hidden strip takes no room.

#include <QWidget>

class QLabel;
class QToolButton;

namespace vorlex::ui {

class MessageStrip : public QWidget {
  Q_OBJECT

 public:
  explicit MessageStrip(QWidget* parent);

  // Shows `message` with its `details` line (none when empty) and, withBytes, the link that
  // shows the bytes.
  void ShowMessage(const QString& message, const QString& details, bool withBytes);
  // Hides the strip and forgets its texts.
  void Clear();
  QString Message() const;
  QString Details() const;

  // The height the strip needs at `width`.
  int HeightFor(int width) const;

 signals:
  void ShowBytesRequested();
  // The strip was shown or hidden: its host lays its controls out anew.
  void VisibilityChanged();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QLabel* icon_;
  QLabel* message_;
  QLabel* details_;
  QLabel* bytesLink_;
  QToolButton* close_;
};

}  // namespace vorlex::ui
