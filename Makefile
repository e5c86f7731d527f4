# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 6

.PHONY: run test build deps clean fuzz

deps:
	@scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run.sh $(BUILD)

# The sanitizer run comes last, so the output ends with its test summary. A test that hangs
# fails after TEST_TIMEOUT seconds instead of holding the run.
TEST_TIMEOUT ?= 300
test: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout $(TEST_TIMEOUT)
	$(MAKE) --no-print-directory fuzz
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCHIPMATE_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) --timeout $(TEST_TIMEOUT)

# libFuzzer targets (clang), each run for FUZZ_SECONDS from the built device files and samples.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCHIPMATE_FUZZ=ON >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target chipmate_fuzzers
	mkdir -p $(FUZZ_BUILD)/corpus/device_file $(FUZZ_BUILD)/corpus/custom_file
	cp $(FUZZ_BUILD)/data/*.DEV $(FUZZ_BUILD)/corpus/device_file/
	cp data/devices/*.CUS $(FUZZ_BUILD)/corpus/custom_file/
	mkdir -p $(FUZZ_BUILD)/corpus/protocol_answer $(FUZZ_BUILD)/corpus/error_file
	printf '\0011234\r\nF\r\n>\r\n' >$(FUZZ_BUILD)/corpus/protocol_answer/joined
	cp data/CM.ERR $(FUZZ_BUILD)/corpus/error_file/
	mkdir -p $(FUZZ_BUILD)/corpus/key_decoder
	printf '\033[A\033OP\033[<0;10;5M\033[<0;10;5mx\003\033' >$(FUZZ_BUILD)/corpus/key_decoder/keys
	mkdir -p $(FUZZ_BUILD)/corpus/vt100_display
	printf '\033[5;20r\033[?6;7h\033[2;70HAB\033(0qx\016lk\017\033[7m\033[K\033[J\033M\033D\tz\033[3g\0337\0338\033[99B' >$(FUZZ_BUILD)/corpus/vt100_display/mixed
	for f in device_file custom_file protocol_answer error_file key_decoder vt100_display; do \
	  $(FUZZ_BUILD)/tests/fuzz/$${f}_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=20000 \
	    -print_final_stats=1 $(FUZZ_BUILD)/corpus/$$f >$(FUZZ_BUILD)/$$f.log 2>&1 \
	    || { tail -40 $(FUZZ_BUILD)/$$f.log; exit 1; }; \
	  echo "$$f: $$(grep -E '^stat::number_of_executed_units' $(FUZZ_BUILD)/$$f.log | tr -s ' ')"; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
