quenda_add_benchmark(bench_emf SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_emf.cpp LIBS quenda_emf quenda_app)
