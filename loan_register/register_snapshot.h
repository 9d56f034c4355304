#pragma once

#include <QString>
#include <QStringList>

namespace quenda::loan_register {

// Opens the register window on the databases in `folder` without showing it, and renders its two
// tabs to PNG files in `outFolder`. Messages the window would show go to standard error.
// The window wipes the password once the databases are open. Returns the paths written.
QStringList SnapshotRegister(const QString& folder, QString password, const QString& outFolder);

}  // namespace quenda::loan_register
