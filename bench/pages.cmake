# preview: the page store with large documents in its temporary file.
quenda_add_benchmark(bench_pages SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_pages.cpp LIBS quenda_preview_store)
