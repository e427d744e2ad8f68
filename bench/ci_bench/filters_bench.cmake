# The tonal filters' benchmarks (filters_bench.cpp) run in the ci benchmark program.
target_sources(ci_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/filters_bench.cpp)
target_link_libraries(ci_bench PRIVATE quorvel_canvas_filters)
