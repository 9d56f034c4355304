# platform/richtext: 100 pages of rich text laid out and recorded, against QTextDocument::print.
find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
quenda_add_benchmark(bench_richtext SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_richtext.cpp
                     LIBS quenda_richtext Qt6::PrintSupport)
