# preview: printing report pages to the CUPS PDF queue against Qt's own PDF printer.
quenda_add_benchmark(bench_printing SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_printing.cpp
                     LIBS quenda_preview_document)
