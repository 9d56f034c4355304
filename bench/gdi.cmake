quenda_add_benchmark(bench_gdi SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_gdi.cpp LIBS quenda_gdi)
