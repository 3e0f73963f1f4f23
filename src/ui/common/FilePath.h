#pragma once
// File names between Qt's texts and the file system.

#include <QString>
#include <filesystem>

namespace vorlex::ui {

// The file system path of a file name as the open dialog gives it.
std::filesystem::path ToFilePath(const QString& fileName);

}  // namespace vorlex::ui
