# platform/db: a database file is outside input. fuzz_database feeds the bytes as a whole file
# (AEAD, header and key-derivation checks); fuzz_database_image seals the bytes with the right
# key, so SQLite's deserializer, the integrity check and the table layer see hostile content.
quenda_add_fuzzer(fuzz_database SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_database.cpp LIBS quenda_db)
quenda_add_fuzzer(fuzz_database_image SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_database.cpp
                  LIBS quenda_db DEFINITIONS QUENDA_FUZZ_DATABASE_IMAGE=1)
