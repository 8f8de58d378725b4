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

# Every C and C++ source as .clang-format lays it out: `make format` rewrites
# them, `make test` fails on the first one that differs. The list goes to
# clang-format through xargs, so the command shown is this line, not the list.
EACH_SOURCE = find src tests tools bench \( -name '*.cpp' -o -name '*.c' -o -name '*.h' \) -print0 | xargs -0

format:
	$(EACH_SOURCE) clang-format -i

# The layout of the sources; then the normal, sanitizer and fuzz builds at
# once, sharing one pool of $(JOBS) jobs (cmake's make joins this make's job
# server: a recipe line marked + hands it on); then the two test suites and
# the fuzz targets (10 seconds each where clang is installed) side by side.
# Warnings are errors in every build.
test: test-deps
	$(EACH_SOURCE) clang-format --dry-run -Werror
	+$(MAKE) --no-print-directory -j $(JOBS) --output-sync=target build-test build-asan build-fuzz
	+$(MAKE) --no-print-directory -j 3 --output-sync=target check-test check-asan check-fuzz

.PHONY: build-test build-asan build-fuzz check-test check-asan check-fuzz
build-test build-asan: build-%:
	cmake --preset $*
	+cmake --build --preset $*
build-fuzz:
	+FUZZ_BUILD=$(FUZZ) FUZZ_JOBS=0 tests/fuzz/run.sh --build-only
check-test check-asan: check-%:
	ctest --preset $* -j $(JOBS)
check-fuzz:
	FUZZ_BUILD=$(FUZZ) tests/fuzz/run.sh --run-only 10

# The Debian package, written to $(DEB)/corvalo_<version>_<arch>.deb.
deb: deps
	@scripts/install-deps.sh --deb
	cmake --preset package
	cmake --build --preset package -j $(JOBS)
	cd $(DEB) && cpack -G DEB

# Redraws the README's pictures (docs/*.svg, and docs/kneeboard.png through
# poppler's pdftoppm, one of the test tools) from the program; `make test`
# fails while they differ from what it draws.
pictures: build test-deps
	cmake --build $(BUILD) --target update_pictures

clean:
	rm -rf $(BUILD) $(TEST) $(ASAN) $(FUZZ) $(DEB)
