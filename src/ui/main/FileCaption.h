#pragma once
// Captions that name a file by its name and its folder's name, "wdb.t9 (phoneA)": every such
// file is called wdb.t9, and the folder tells them apart.

#include <QString>

namespace vorlex::ui {

// "wdb.t9 (phoneA)"; the name alone for a file in the root folder.
QString FileCaption(const QString& fileName);

// "base — wdb.t9 (phoneA)", or base alone for a file that does not exist.
QString CaptionNaming(const QString& base, const QString& fileName);

}  // namespace vorlex::ui
