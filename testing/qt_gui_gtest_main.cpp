// One QGuiApplication for a test run of code that draws but must show nothing: fonts and images
// work, and a widget made anyway stops the run, as there is no widget application.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
  // Tests never need a real screen, and ctest lists the cases without one.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
