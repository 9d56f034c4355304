# quenda_add_test(NAME SOURCES file... LIBS target... [WIDGETS] [GUI] [OWN_MAIN])
# One GoogleTest executable, its cases registered with ctest one by one.
# WIDGETS runs it on Qt's offscreen platform, as every widget test runs headless.
# OWN_MAIN: the sources bring their own main() (to create a special application object);
# GUI: the main creates a QGuiApplication instead, so that a widget made by the code under test
# aborts the run; otherwise the shared main creates a QApplication.
if(QUENDA_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  include(GoogleTest)
  # The widget tests' main with the helpers they share (a real X session, dialog answers).
  add_library(quenda_test_main STATIC
    ${CMAKE_SOURCE_DIR}/testing/qt_gtest_main.cpp
    ${CMAKE_SOURCE_DIR}/testing/x_session.cpp)
  quenda_public_headers(quenda_test_main testing)
  target_link_libraries(quenda_test_main PUBLIC GTest::gtest GTest::gmock Qt6::Widgets Qt6::Test)
  # Drawn pages read back by OCR, for the tests of what a reader sees.
  add_library(quenda_test_reading STATIC ${CMAKE_SOURCE_DIR}/testing/reading.cpp)
  quenda_public_headers(quenda_test_reading testing)
  target_link_libraries(quenda_test_reading PUBLIC GTest::gtest Qt6::Gui)
  add_library(quenda_gui_test_main STATIC ${CMAKE_SOURCE_DIR}/testing/qt_gui_gtest_main.cpp)
  quenda_public_headers(quenda_gui_test_main testing)
  target_link_libraries(quenda_gui_test_main PUBLIC GTest::gtest GTest::gmock Qt6::Gui Qt6::Test)
endif()

function(quenda_add_test name)
  if(NOT QUENDA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "WIDGETS;GUI;OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Qt6::Test)
  elseif(ARG_GUI)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} quenda_gui_test_main)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} quenda_test_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    QUENDA_SHARED_TESTDATA="${CMAKE_SOURCE_DIR}/../shared/testdata")
  set(env "QUENDA_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
  if(ARG_WIDGETS)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  # A parameterised case is listed under the name its table gives it, not its value's bytes.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "${env}")
endfunction()
# The private PostgreSQL server of scripts/test-postgres.sh (make test and make bench start one
# for their build), a database per test or benchmark run.
if(QUENDA_BUILD_TESTS OR QUENDA_BUILD_BENCH)
  pkg_check_modules(TEST_LIBPQ REQUIRED IMPORTED_TARGET libpq)
  add_library(quenda_test_postgres STATIC ${CMAKE_SOURCE_DIR}/testing/test_postgres.cpp)
  quenda_public_headers(quenda_test_postgres testing)
  target_link_libraries(quenda_test_postgres PUBLIC Qt6::Core PRIVATE PkgConfig::TEST_LIBPQ)
  target_compile_definitions(quenda_test_postgres PRIVATE
    QUENDA_TEST_POSTGRES_ENV="${CMAKE_BINARY_DIR}/test-postgres/postgres.env"
    QUENDA_TEST_POSTGRES_SCRIPT="${CMAKE_SOURCE_DIR}/scripts/test-postgres.sh")
endif()
