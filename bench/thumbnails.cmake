# preview: the thumbnail view over a large document, drawing only what is in sight.
quenda_add_benchmark(bench_thumbnails SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_thumbnails.cpp
                     LIBS quenda_preview_view)
