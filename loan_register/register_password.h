#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace quenda::loan_register {

// The register's password as a start-up gets it: QUENDA_DB_PASSWORD (taken out of the
// environment), else asked. On a first run, when none of the register's files is in `folder`
// yet, it is asked twice and must match, so that a typo cannot seal the new files. nullopt when
// the user gives none. With QUENDA_DB_URL set, the password is the server's: QUENDA_DB_PASSWORD,
// else empty (libpq then reads ~/.pgpass); nothing is asked.
std::optional<QString> RegisterPasswordFromDialog(const QString& folder, QWidget* parent);
std::optional<QString> RegisterPasswordFromTerminal(const QString& folder);

}  // namespace quenda::loan_register
