# The two set-up commands:  make run   and   make test
# Each configuration has its build directory, named in CMakePresets.json, so
# that building one never reconfigures another: build/ (the program, with
# the ready run directory build/run/), build-test/ and build-asan/ (the test
# builds), build-fuzz/ (the fuzz targets), build-deb/ (the package).
JOBS  ?= $(shell nproc)
BUILD := build
TEST  := build-test
ASAN  := build-asan
DEB   := build-deb
FUZZ  ?= build-fuzz

.PHONY: run build test deps test-deps format deb pictures clean

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

# The program alone: no test tools needed.
build: deps
	cmake --preset run
	cmake --build --preset run -j $(JOBS)

run: build
	cd $(BUILD)/run && ./talvern

# Every C++ source as .clang-format lays it out: `make format` rewrites them,
# `make test` fails on the first one that differs.
SOURCES = $(shell find src tests tools bench -name '*.cpp' -o -name '*.h')

format:
	clang-format -i $(SOURCES)

# The layout of the sources, then a normal build and a sanitizer build,
# warnings as errors in both; between them every fuzz target runs for 10
# seconds where clang is installed, all of them side by side.
test: test-deps
	clang-format --dry-run -Werror $(SOURCES)
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)
	FUZZ_BUILD=$(FUZZ) FUZZ_JOBS=$(JOBS) tests/fuzz/run.sh 10
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The Debian package, written to $(DEB)/corvalo_<version>_<arch>.deb.
deb: deps
	@scripts/install-deps.sh --deb
	cmake --preset package
	cmake --build --preset package -j $(JOBS)
	cd $(DEB) && cpack -G DEB

# Redraws the README's pictures (docs/*.svg) from the program; `make test`
# fails while they differ from what it draws.
pictures: build
	cmake --build $(BUILD) --target update_pictures

clean:
	rm -rf $(BUILD) $(TEST) $(ASAN) $(FUZZ) $(DEB)
