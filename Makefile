# The two commands a new user needs: `make run` and `make test`. Everything else is for developers.
BUILD_DIR   ?= build
JOBS        ?= $(shell nproc)
DEMO_DIR    ?= $(BUILD_DIR)/bin
# The demo databases are sealed with this password; set QUENDA_DB_PASSWORD to use your own.
export QUENDA_DB_PASSWORD ?= 20261215

CMAKE_FLAGS ?=
# Let ccache serve one clone's objects to another (CI builds a fresh clone every time).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: run test deps build demo package bench fuzz interop format clean

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

demo: build
	@if [ ! -f $(DEMO_DIR)/Quenda.abs ]; then \
	  $(BUILD_DIR)/bin/quenda-register init $(DEMO_DIR) --demo; \
	fi

run: demo
	@bash scripts/run-quenda.sh $(BUILD_DIR)/bin

# The private PostgreSQL server of the tests is stopped whatever ctest's outcome.
test: build
	@bash scripts/test-services.sh $(BUILD_DIR)
	@(cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300); \
	  status=$$?; bash scripts/test-services.sh --stop $(BUILD_DIR); exit $$status

# The Debian package, in build/package/.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

bench: deps
	cmake -S . -B $(BUILD_DIR)-bench -DCMAKE_BUILD_TYPE=Release -DQUENDA_BUILD_TESTS=OFF -DQUENDA_BUILD_BENCH=ON
	cmake --build $(BUILD_DIR)-bench -j $(JOBS)
	@bash scripts/test-postgres.sh start $(BUILD_DIR)-bench/test-postgres || \
	  echo "bench: the test PostgreSQL server did not start; the server benchmarks will fail"
	@status=0; for b in $(BUILD_DIR)-bench/bin/bench_*; do echo "== $$b"; \
	  $$b --benchmark_min_time=0.5 || status=1; done; \
	  bash scripts/test-postgres.sh stop $(BUILD_DIR)-bench/test-postgres; exit $$status

# Fuzz targets need clang's libFuzzer; FUZZ_SECONDS bounds each target's run.
FUZZ_SECONDS ?= 60
fuzz: deps
	@bash scripts/install-deps.sh clang-14 libclang-rt-14-dev
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(BUILD_DIR)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDA_BUILD_TESTS=OFF -DQUENDA_BUILD_FUZZ=ON
	cmake --build $(BUILD_DIR)-fuzz -j $(JOBS)
	@bash scripts/run-fuzzers.sh $(BUILD_DIR)-fuzz $(FUZZ_SECONDS)

# Has LibreOffice convert metafiles we record and compares its pictures with our own rendering.
interop: build
	@bash scripts/install-deps.sh libreoffice-draw-nogui
	@bash scripts/interop-emf.sh $(BUILD_DIR)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench $(BUILD_DIR)-fuzz
