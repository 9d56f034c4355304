# platform/richtext: 100 pages of rich text laid out and recorded, against QTextDocument::print.
find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
quenda_add_benchmark(bench_richtext SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_richtext.cpp
                     LIBS quenda_richtext Qt6::PrintSupport)

# platform/richtext: reading and laying out long paragraphs of many runs, at three sizes each.
quenda_add_benchmark(bench_rtf_reading SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_rtf_reading.cpp
                     LIBS quenda_richtext)
