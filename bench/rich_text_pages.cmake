# preview: rich text laid over 100 pages of a preview document through PaintRichText.
quenda_add_benchmark(bench_rich_text_pages
                     SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_rich_text_pages.cpp
                     LIBS quenda_preview_document)
