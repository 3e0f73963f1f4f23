#pragma once
// The panel along the top of the main window: the Open, HEX and About buttons, the three header
// fields (symbols, unknown 1, unknown 2) with their labels, and the info line. The controls keep
// their places and their distances to the anchored edges as the panel is resized. The panel
// shows what it is given; the buttons run the actions the window hands it.

#include <QFrame>
#include <QString>

#include "structure/SpanKinds.h"

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vorlex::ui {

class HeaderPanel : public QFrame {
  Q_OBJECT

 public:
  // The panel's height, and its width for which the controls' places were laid out.
  static constexpr int kDesignWidth = 824;
  static constexpr int kHeight = 57;

  HeaderPanel(QAction& open, QAction& hex, QAction& about, QWidget* parent);

  void SetInfo(const QString& text);
  // The info line's tooltip: the full path of the file the fields come from.
  void SetInfoToolTip(const QString& text);
  // The fields show their text from its start.
  void SetSymbols(const QString& text);
  void SetUnknown1(const QString& text);
  void SetUnknown2(const QString& text);

 signals:
  // A click on the symbols, unknown 1 or unknown 2 field: the span kind of its bytes.
  void FieldClicked(SpanKind kind);
  // "Show in the field panel" in one of those fields' context menu.
  void FieldPanelRequested(SpanKind kind);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The kind of the bytes that a header field shows.
  SpanKind KindOf(const QObject* field) const;
  void ShowFieldMenu(QLineEdit& field, const QPoint& at);

  QToolButton* ActionButton(QAction& action);
  static void SetField(QLineEdit& field, const QString& text);

  QLabel* infoLabel_;
  QLineEdit* symbolsEdit_;
  QLineEdit* unknown1Edit_;
  QLineEdit* unknown2Edit_;
};

}  // namespace vorlex::ui
