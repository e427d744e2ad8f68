# The commands a user runs: `make run` and `make test`. Everything else is a step of theirs.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithAssert
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
FILE ?=
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build test run bench fuzz install clean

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

# Every fuzz target built by clang++ with libFuzzer and the address and undefined-behaviour
# sanitizers, then run for FUZZ_SECONDS each; what they find stays in build-fuzz/fuzz/.
fuzz: deps
	cmake -S . -B $(BUILD_DIR)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	      -DQUORVEL_FUZZ=ON -DQUORVEL_TESTS=OFF -DQUORVEL_EXAMPLES=OFF
	cmake --build $(BUILD_DIR)-fuzz -j $(JOBS) --target quorvel_fuzzers
	scripts/run-fuzz $(BUILD_DIR)-fuzz $(FUZZ_SECONDS)

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench $(BUILD_DIR)-fuzz
