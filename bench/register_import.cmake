# loan_register (sqlite3 comes with quenda_db): importing a lender's book of 100,000 loans from CSV, beside the same rows
# written to a plain SQLite file in one transaction.
quenda_add_benchmark(bench_register_import
                     SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_register_import.cpp
                     LIBS quenda_register_core)
