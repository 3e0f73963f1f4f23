#pragma once
// The small mark-up of the About window's texts, turned into Qt rich text.
//
// The mark-up: "<br>" breaks a line (line ends in the text are ignored), "<align=center>" up to
// "</align>" centres the lines in between ("left" and "right" work too), "<b>" up to "</b>" is
// bold, and "<a href=TARGET>" up to "</a>" is a link. Tags are matched without regard to
// letter case. Anything else, including an unknown tag, is shown as plain text.
//
// A line takes the alignment in force at its first text; an empty line stays with the line
// before it. The rich text holds one block per run of equally aligned lines, so it has exactly
// as many lines as the mark-up (one more than it has "<br>" tags).

#include <QString>
#include <QStringView>

namespace vorlex::ui {

QString MarkupToRichText(QStringView markup);

}  // namespace vorlex::ui
