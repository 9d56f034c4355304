# preview: a page file is outside input. fuzz_pages loads it into a store that keeps every page
# in memory and into one that copies the page data to its temporary file, then saves it again.
quenda_add_fuzzer(fuzz_pages SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_pages.cpp LIBS quenda_preview_store)
# Coverage feedback from the code under test, not only from the harness.
if(QUENDA_BUILD_FUZZ)
  target_compile_options(quenda_preview_store PRIVATE -fsanitize=fuzzer-no-link)
endif()
