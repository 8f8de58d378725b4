# The two set-up commands:  make run   and   make test
JOBS  ?= $(shell nproc)
BUILD ?= build
ASAN  ?= build-asan
FUZZ  ?= build-fuzz

.PHONY: run build test deps test-deps format deb pictures clean

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

# The program alone: no test tools needed.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j $(JOBS)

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
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVALO_WERROR=ON -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	FUZZ_BUILD=$(FUZZ) FUZZ_JOBS=$(JOBS) tests/fuzz/run.sh 10
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DCORVALO_WERROR=ON -DCORVALO_SANITIZE=ON -DBUILD_TESTING=ON
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

# The Debian package, written to $(BUILD)/corvalo_<version>_<arch>.deb.
deb: build
	@scripts/install-deps.sh --deb
	cd $(BUILD) && cpack -G DEB

# Redraws the README's pictures (docs/*.svg) from the program; `make test`
# fails while they differ from what it draws.
pictures: build
	cmake --build $(BUILD) --target update_pictures

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
