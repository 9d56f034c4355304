# print_object: recording a report of many table rows page by page, and replaying one recorded
# page onto the preview image and onto a 600 dpi printer's sheet.
quenda_add_benchmark(bench_print_object
                     SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_print_object.cpp
                     LIBS quenda_print_object)
