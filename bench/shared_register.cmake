# platform/db on both back ends: posts and range switches per second, one client and four, on the
# sealed file and on the private PostgreSQL server that make bench starts.
quenda_add_benchmark(bench_shared_register
                     SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_shared_register.cpp
                     LIBS quenda_db quenda_test_postgres)
