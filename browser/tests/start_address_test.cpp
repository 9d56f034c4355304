#include "browser/start_address.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quenda::browser {
namespace {

struct AcceptedCase {
  const char* name;
  const char* setting;
  const char* expected;
};

struct RefusedCase {
  const char* name;
  const char* setting;
};

// Each case under its own name in the test list.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

class StartAddressAccepts : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(StartAddressAccepts, ReturnsTheAddress) {
  EXPECT_EQ(ParseStartAddress(QString::fromUtf8(GetParam().setting)),
            QUrl(QString::fromUtf8(GetParam().expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, StartAddressAccepts,
    ::testing::Values(AcceptedCase{"Https", "https://prestamos.example.com/simulador/",
                                   "https://prestamos.example.com/simulador/"},
                      AcceptedCase{"SpacesCaseAndPort",
                                   "  HTTPS://Prestamos.Example.com:8443/simulador/  ",
                                   "https://prestamos.example.com:8443/simulador/"},
                      AcceptedCase{"DotSegments", "https://example.com/a/../simulador/",
                                   "https://example.com/simulador/"},
                      AcceptedCase{"HttpOnLoopbackAddress", "http://127.0.0.1:8080/simulador/",
                                   "http://127.0.0.1:8080/simulador/"},
                      AcceptedCase{"HttpOnLocalhost", "http://localhost/simulador/",
                                   "http://localhost/simulador/"},
                      AcceptedCase{"HttpOnIpv6Loopback", "http://[::1]:9000/simulador/",
                                   "http://[::1]:9000/simulador/"}),
    CaseName<AcceptedCase>);

class StartAddressRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(StartAddressRefuses, WithAMessageNamingTheSetting) {
  try {
    ParseStartAddress(QString::fromUtf8(GetParam().setting));
    FAIL() << "accepted " << GetParam().setting;
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find(kStartAddressVariable), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, StartAddressRefuses,
    ::testing::Values(RefusedCase{"FileScheme", "file:///etc/passwd"},
                      RefusedCase{"JavascriptScheme", "javascript:alert(1)"},
                      RefusedCase{"DataScheme", "data:text/html,<b>x</b>"},
                      RefusedCase{"FtpScheme", "ftp://example.com/simulador/"},
                      RefusedCase{"AboutBlank", "about:blank"},
                      RefusedCase{"RelativePath", "simulador/"},
                      RefusedCase{"NoScheme", "example.com/simulador/"},
                      RefusedCase{"NoHost", "https:///simulador/"},
                      RefusedCase{"HttpOnARemoteHost", "http://example.com/simulador/"},
                      RefusedCase{"HttpOnAPrivateAddress", "http://10.0.0.1/simulador/"},
                      RefusedCase{"UserAndPassword", "https://user:secret@example.com/simulador/"},
                      RefusedCase{"SpaceInTheHost", "https://exa mple.com/"},
                      RefusedCase{"Empty", ""}),
    CaseName<RefusedCase>);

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
