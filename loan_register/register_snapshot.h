#pragma once

#include <QString>
#include <QStringList>

namespace quenda::loan_register {

// Opens the register window on the databases in `folder` without showing it, and renders its two
// tabs to PNG files in `outFolder`. Messages the window would show go to standard error.
// Returns the paths written.
QStringList SnapshotRegister(const QString& folder, const QString& password,
                             const QString& outFolder);

}  // namespace quenda::loan_register
