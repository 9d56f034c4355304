# preview: PDF export of report pages against the same pages printed to a PDF file by QPrinter.
quenda_add_benchmark(bench_pdf SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_pdf.cpp
                     LIBS quenda_preview_document)
