# preview: drawing report pages on screen, and the multi-page TIFF export against its encoding.
quenda_add_benchmark(bench_page_drawing SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_page_drawing.cpp
                     LIBS quenda_preview_view)
