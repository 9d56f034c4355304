// The browser's start address: the lender's loan-simulator page, chosen at deployment.
#pragma once

#include <QString>
#include <QUrl>

namespace quenda::browser {

// Environment variable through which a deployment names its start address.
inline constexpr char kStartAddressVariable[] = "QUENDA_VERIFY_URL";

// Used when the variable is unset or empty. The lender's real host differs between
// deployments, so this reserved name only fails visibly until the deployment sets its own.
inline constexpr char kDefaultStartAddress[] = "https://www.quenda.example/simulador/";

// Checks a start address and returns it in normal form. Throws std::invalid_argument with a
// message for the user when it is not an https address with a host (plain http is accepted
// only for this machine's own loopback server) or carries a user name or password.
QUrl ParseStartAddress(const QString& text);

// The start address of this deployment: the variable's value when set, else the default.
QUrl StartAddressFromEnvironment();

}  // namespace quenda::browser
