# platform/db: opening a sealed database (the Argon2id derivation dominates; it must stay well
# under a second), posting a record (seal, write, sync, rename) and re-reading a range.
quenda_add_benchmark(bench_database SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_database.cpp
                     LIBS quenda_db)
