# The two commands: `make run` and `make test`. Both install what is missing first:
# `make run` (and plain `make`) only what the programs need, `make test` everything.
BUILD   ?= build
APP     ?= paint
ARGS    ?=
PREFIX  ?= /usr/local
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
WERROR  := $(if $(CI),ON,OFF)

ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
SAN_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp

RUN_DIR ?= $(BUILD)/run
CONFIGURE = cmake -S . -B $(BUILD) -DKT_WERROR=$(WERROR) -DCMAKE_INSTALL_PREFIX=$(PREFIX)

.PHONY: format lint all deps deps-run deps-package configure build programs run test test-plain test-asan test-fuzz fuzz-long bench install package clean web test-site run-web

all: programs

deps:
	@bash tools/install-deps.sh test

deps-run:
	@bash tools/install-deps.sh run

deps-package:
	@bash tools/install-deps.sh package

configure: deps
	@$(CONFIGURE) -DKT_BUILD_TESTS=ON -DKT_BUILD_BENCH=ON >/dev/null

# Everything: the programs, the tests, the benchmarks.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The programs only. A build directory made here has no tests; one that
# `make build` made keeps them.
programs: deps-run
	@test -f $(BUILD)/CMakeCache.txt || $(CONFIGURE) -DKT_BUILD_TESTS=OFF -DKT_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target paint tunedit tuneplay ktsuite-convert ktsuite_dist

# The programs run in $(RUN_DIR), filled with copies of examples/ the first time.
run: programs
	@bash tools/prepare-run-folder.sh $(RUN_DIR) examples
	cd $(RUN_DIR) && $(abspath $(BUILD))/$(APP)/$(APP) $(ARGS)

# The linters first; then every test twice: plainly, and under AddressSanitizer and
# UndefinedBehaviorSanitizer; then the short fuzz runs.
test: lint test-plain test-asan test-fuzz

# shellcheck over the shell scripts, ESLint over the page's JavaScript, pyflakes over
# the Python: each must be clean (tools/lint.sh).
lint: deps
	@bash tools/lint.sh

# The page tests (tests/web/) open the tests' copy of the site.
test-plain: test-site
test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DKT_WERROR=$(WERROR) -DKT_SANITIZE=ON -DKT_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(SAN_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

test-fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DKT_WERROR=$(WERROR) -DKT_FUZZ=ON -DKT_BUILD_TESTS=OFF -DKT_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure -L fuzz

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# Each fuzz target for SECONDS (default 300), with its figures at the end.
fuzz-long: deps
	bash tools/fuzz-long.sh $(FUZZ_BUILD) $(or $(SECONDS),300)

install: programs
	cmake --install $(BUILD) --prefix $(PREFIX)

# ktsuite_<version>_<arch>.deb in $(BUILD).
package: programs deps-package
	cd $(BUILD) && cpack -G DEB

# The three programs in WebAssembly, as a static site in $(WEB_BUILD)/site/.
# NODE_PATH: em++ needs Debian's acorn even when another node is first on PATH.
# -Oz: the download is what a first visit waits for, and the programs are not CPU-bound.
WEB_BUILD ?= build-web
WEB_ENV := NODE_PATH=/usr/share/nodejs

web: deps
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  "-DCMAKE_CXX_FLAGS_RELEASE=-Oz -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-Oz -DNDEBUG" \
	  -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-Oz -DKT_BUILD_TESTS=OFF -DKT_BUILD_BENCH=OFF >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "The site is in $(WEB_BUILD)/site/"

# The tests' copy of the site, in $(WEB_BUILD)/test-site/: the site with the key probe.
test-site: web
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target test_site

# Port 0: the system picks a free one, and the server prints the address.
run-web: web
	cd $(WEB_BUILD)/site && /usr/bin/python3 -m http.server --bind 127.0.0.1 0

# Every C++ source in the style of .clang-format (the ctest Format.SourcesKeepTheStyle checks it).
format:
	@bash tools/check-format.sh --fix

clean:
	rm -rf $(BUILD)
