#include "browser/start_address.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

namespace quenda::browser {
namespace {

struct AcceptedCase {
  const char* setting;
  const char* expected;
};

void PrintTo(const AcceptedCase& c, std::ostream* os) {
  *os << '"' << c.setting << '"';
}

class StartAddressAccepts : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(StartAddressAccepts, ReturnsTheAddress) {
  EXPECT_EQ(ParseStartAddress(QString::fromUtf8(GetParam().setting)),
            QUrl(QString::fromUtf8(GetParam().expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, StartAddressAccepts,
    ::testing::Values(
        AcceptedCase{"https://prestamos.example.com/simulador/",
                     "https://prestamos.example.com/simulador/"},
        AcceptedCase{"  HTTPS://Prestamos.Example.com:8443/simulador/  ",
                     "https://prestamos.example.com:8443/simulador/"},
        AcceptedCase{"https://example.com/a/../simulador/", "https://example.com/simulador/"},
        AcceptedCase{"http://127.0.0.1:8080/simulador/", "http://127.0.0.1:8080/simulador/"},
        AcceptedCase{"http://localhost/simulador/", "http://localhost/simulador/"},
        AcceptedCase{"http://[::1]:9000/simulador/", "http://[::1]:9000/simulador/"}));

class StartAddressRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(StartAddressRefuses, WithAMessageNamingTheSetting) {
  try {
    ParseStartAddress(QString::fromUtf8(GetParam()));
    FAIL() << "accepted " << GetParam();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find(kStartAddressVariable), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, StartAddressRefuses,
    ::testing::Values("file:///etc/passwd", "javascript:alert(1)", "data:text/html,<b>x</b>",
                      "ftp://example.com/simulador/", "about:blank", "simulador/",
                      "example.com/simulador/", "https:///simulador/",
                      "http://example.com/simulador/", "http://10.0.0.1/simulador/",
                      "https://user:secret@example.com/simulador/", "https://exa mple.com/", ""));

class StartAddressFromTheEnvironment : public ::testing::Test {
 protected:
  void TearDown() override { qunsetenv(kStartAddressVariable); }
};

TEST_F(StartAddressFromTheEnvironment, DefaultsToTheLendersSimulatorWhenUnsetOrEmpty) {
  qunsetenv(kStartAddressVariable);
  const QUrl unset = StartAddressFromEnvironment();
  EXPECT_EQ(unset, QUrl(QString::fromLatin1(kDefaultStartAddress)));
  EXPECT_EQ(unset.scheme(), "https");
  EXPECT_EQ(unset.path(), "/simulador/");

  qputenv(kStartAddressVariable, "   ");
  EXPECT_EQ(StartAddressFromEnvironment(), unset);
}

TEST_F(StartAddressFromTheEnvironment, TakesTheDeploymentsAddress) {
  qputenv(kStartAddressVariable, "https://prestamos.example.org/simulador/");
  EXPECT_EQ(StartAddressFromEnvironment(), QUrl("https://prestamos.example.org/simulador/"));
}

TEST_F(StartAddressFromTheEnvironment, RefusesANonWebAddress) {
  qputenv(kStartAddressVariable, "file:///etc/passwd");
  EXPECT_THROW(StartAddressFromEnvironment(), std::invalid_argument);
}

}  // namespace
}  // namespace quenda::browser
