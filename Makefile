# The two commands of a fresh machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup build run test fuzz clean

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -G Ninja > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run.sh

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Fuzzes the JSON reader for a few minutes (clang with sanitizers; not part of `make test`).
fuzz:
	@fuzz/run.sh

clean:
	rm -rf $(BUILD) ui/dist
