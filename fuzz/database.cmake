# platform/db: a database file is outside input. fuzz_database feeds the bytes as a whole file
# (AEAD, header and key-derivation checks); fuzz_database_image seals the bytes with the right
# key, so SQLite's deserializer, the integrity check and the table layer see hostile content.
foreach(target fuzz_database fuzz_database_image)
  quenda_add_fuzzer(${target} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_database.cpp LIBS quenda_db)
endforeach()
target_compile_definitions(fuzz_database_image PRIVATE QUENDA_FUZZ_DATABASE_IMAGE=1)
