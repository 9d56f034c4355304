# platform/csv: a CSV file is outside input (the lender's book that quenda-register imports).
# fuzz_csv reads it, writes what it read and reads that back.
quenda_add_fuzzer(fuzz_csv SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_csv.cpp LIBS quenda_csv)
