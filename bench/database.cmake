# platform/db: opening a sealed database and the register's three (the Argon2id derivation
# dominates: about a second for the three), posting a record (seal, write, sync, rename) and
# re-reading a range.
quenda_add_benchmark(bench_database SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_database.cpp
                     LIBS quenda_db)
