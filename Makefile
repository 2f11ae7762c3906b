# The commands of the README. Each installs what is missing, then builds.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build test run run-quillbeck package fuzz bench format clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

# Flags given on the command line reach a build folder that exists, too.
build: deps $(BUILD)/CMakeCache.txt
	$(if $(CMAKE_FLAGS),cmake -S . -B $(BUILD) $(CMAKE_FLAGS))
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# One Debian package per program, in $(BUILD): pagelark_*.deb and quillbeck_*.deb.
package: build
	cmake --build $(BUILD) --target package

run: build
	scripts/run-program $(BUILD)/src/page_editor/pagelark

run-quillbeck: build
	scripts/run-program $(BUILD)/src/script_editor/quillbeck

fuzz:
	@scripts/install-deps --fuzz
	scripts/run-fuzzers

bench:
	@scripts/install-deps --bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build build-bench -j $(JOBS)
	scripts/run-bench build-bench

# Rewrites the sources in the committed .clang-format style.
format:
	@scripts/install-deps --format
	find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format -i

clean:
	rm -rf $(BUILD) build-bench build-fuzz
