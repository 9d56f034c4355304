# loan_register: a register of 10,000 agents, 100,000 clients and 100,000 loans: opening it,
# moving through it as the grids do, and posting a loan.
quenda_add_benchmark(bench_register_scale
                     SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_register_scale.cpp
                     LIBS quenda_register_core)
