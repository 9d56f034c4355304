# report_window: the 14-page Master Report, and quenda-report --all over 10 and 1,000 loans.
quenda_add_benchmark(bench_master_report
                     SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_master_report.cpp
                     LIBS quenda_master_report)
target_compile_definitions(bench_master_report PRIVATE
  QUENDA_REPORT_TOOL="$<TARGET_FILE:quenda-report>")
add_dependencies(bench_master_report quenda-report)
