#pragma once

#include <QString>
#include <functional>

namespace quenda::app {

// The folder where a program keeps its data, as an installed desktop program and a portable run
// both expect it:
// - beside the program, when `holdsData` says the program's folder has its files (a portable
//   run, as `make run` makes it);
// - else the folder that QUENDA_DATA_DIR names (a folder an office shares);
// - else the suite's folder among the user's data (~/.local/share/quenda).
// The folder is not made here: a program that only reads must not leave one behind. The answer
// ends with a separator, as the register's files are joined to it.
QString DataFolder(const std::function<bool(const QString& folder)>& holdsData);

}  // namespace quenda::app
