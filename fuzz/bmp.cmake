# gdi: a bitmap file is outside input ("Mirobel.bmp" beside the amortization program). fuzz_bmp
# reads it, writes what it read and reads that back.
quenda_add_fuzzer(fuzz_bmp SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_bmp.cpp LIBS quenda_gdi)
