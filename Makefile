# The commands a user runs: `make run` and `make test`. Everything else is a step of theirs, or a
# developer's check (`make format`, `make lint`).
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithAssert
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
FILE ?=
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build test run bench profile fuzz sanitize format lint install clean

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	      -DCMAKE_INSTALL_PREFIX=$(PREFIX)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The whole suite, under a virtual display (for the OpenGL tests) and a private session bus.
test: build
	scripts/run-tests $(BUILD_DIR) $(JOBS)

run: build
	$(BUILD_DIR)/src/quorvel $(FILE)

bench: deps
	cmake -S . -B $(BUILD_DIR)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON \
	      -DQUORVEL_TESTS=OFF -DQUORVEL_EXAMPLES=OFF
	cmake --build $(BUILD_DIR)-bench -j $(JOBS)

# The benchmarks optimised with debug information and frame pointers, for a profiler
# (perf record -g build-profile/bench/...).
profile: deps
	cmake -S . -B $(BUILD_DIR)-profile -G Ninja -DCMAKE_BUILD_TYPE=DebugInfo -DQUORVEL_BENCH=ON \
	      -DQUORVEL_TESTS=OFF -DQUORVEL_EXAMPLES=OFF
	cmake --build $(BUILD_DIR)-profile -j $(JOBS)

# Every fuzz target built by clang++ with libFuzzer and the address and undefined-behaviour
# sanitizers, then run for FUZZ_SECONDS each; what they find stays in build-fuzz/fuzz/.
fuzz: deps
	cmake -S . -B $(BUILD_DIR)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	      -DQUORVEL_FUZZ=ON -DQUORVEL_TESTS=OFF -DQUORVEL_EXAMPLES=OFF
	cmake --build $(BUILD_DIR)-fuzz -j $(JOBS) --target quorvel_fuzzers
	scripts/run-fuzz $(BUILD_DIR)-fuzz $(FUZZ_SECONDS)

# The engine and image tests under AddressSanitizer and UndefinedBehaviorSanitizer, in their own
# build folder.
SANITIZE_TESTS = test_engine test_engine_frontend test_platform_image test_fuzz_image_source
sanitize: deps
	cmake -S . -B $(BUILD_DIR)-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DQUORVEL_EXAMPLES=OFF
	cmake --build $(BUILD_DIR)-sanitize -j $(JOBS) --target $(SANITIZE_TESTS)
	cd $(BUILD_DIR)-sanitize && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitize-leaks.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest -L '^(engine|image)$$' -j $(JOBS) --output-on-failure

# Every tracked C++ file rewritten by clang-format; scripts/check-format lists those it would change.
format:
	scripts/cpp-files | xargs -0 -r -n 20 -P $(JOBS) clang-format -i --style=file

# The naming rules of .clang-tidy over every source, from a build folder of its own configured
# without precompiled headers (clang cannot read GCC's); only the generated moc files are built.
lint: deps
	cmake -S . -B $(BUILD_DIR)-lint -G Ninja -DCMAKE_BUILD_TYPE=RelWithAssert -DQUORVEL_PCH=OFF \
	      -DCMAKE_AUTOGEN_ORIGIN_DEPENDS=OFF \
	      -DQUORVEL_BENCH=ON
	cmake --build $(BUILD_DIR)-lint -j $(JOBS) --target \
	      $$(ninja -C $(BUILD_DIR)-lint -t targets all | sed -n 's/^\([A-Za-z0-9_]*_autogen\): phony$$/\1/p')
	run-clang-tidy -p $(BUILD_DIR)-lint -j $(JOBS) -quiet '$(CURDIR)/(src|tests|bench|examples)/'

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench $(BUILD_DIR)-profile $(BUILD_DIR)-fuzz $(BUILD_DIR)-sanitize \
	       $(BUILD_DIR)-lint
