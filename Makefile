# The two commands of the README: `make run` and `make test`; `make install` and
# `make package` for an installed program.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
RELEASE_BUILD ?= build-release
PACKAGE_BUILD ?= build-package
FUZZ_SECONDS ?= 6
PREFIX ?= /usr/local

.PHONY: run test build deps clean fuzz release install package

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
# How long `make test` runs each fuzz target; `make fuzz FUZZ_SECONDS=N` for longer runs.
TEST_FUZZ_SECONDS ?= 4
test: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout $(TEST_TIMEOUT)
	$(MAKE) --no-print-directory release RELEASE_TARGETS="--target chipmate --target cm-emulator"
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCHIPMATE_SANITIZE=ON -DCHIPMATE_BENCH=OFF >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) --timeout $(TEST_TIMEOUT)

# The optimised build an installation gets; built so every change compiles there too.
# `make test` builds only the installed programs in it (the tests and benchmarks are built
# and run in the other builds), which keeps the whole run within half an hour on two cores.
RELEASE_TARGETS ?=
release: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(RELEASE_BUILD) -j $(JOBS) $(RELEASE_TARGETS)

# Installs the Release build under PREFIX (default /usr/local): bin/chipmate, bin/cm-emulator,
# share/chipmate, share/man/man1. DESTDIR puts the tree under a staging directory. The
# program looks for its files in the share directory of the prefix it was built for.
install: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_BUILD)

# The Debian package (prefix /usr) in $(PACKAGE_BUILD)/, its dependencies read from the
# binaries by dpkg-shlibdeps, built with the hardening Debian asks of packaged binaries.
PACKAGE_CXXFLAGS ?= -D_FORTIFY_SOURCE=2 -fstack-protector-strong
PACKAGE_LDFLAGS ?= -Wl,-z,relro,-z,now
package: deps
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$(PACKAGE_CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(PACKAGE_LDFLAGS)" >/dev/null
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/*.deb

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
	mkdir -p $(FUZZ_BUILD)/corpus/intel_hex $(FUZZ_BUILD)/corpus/srecord $(FUZZ_BUILD)/corpus/binary_frame
	head -c 2100 /dev/urandom >$(FUZZ_BUILD)/corpus/image.bin
	srec_cat $(FUZZ_BUILD)/corpus/image.bin -binary -offset 0x1FC00 -execution-start-address=0 -o $(FUZZ_BUILD)/corpus/intel_hex/image.hex -intel
	srec_cat $(FUZZ_BUILD)/corpus/image.bin -binary -offset 0x3F0 -o $(FUZZ_BUILD)/corpus/intel_hex/segments.hex -intel -address-length=3
	srec_cat $(FUZZ_BUILD)/corpus/image.bin -binary -offset 0x1FC00 -execution-start-address=0 -o $(FUZZ_BUILD)/corpus/srecord/image.s28 -motorola -address-length=3
	srec_cat $(FUZZ_BUILD)/corpus/image.bin -binary -offset 0x12345678 -execution-start-address=0 -o $(FUZZ_BUILD)/corpus/srecord/image.s37 -motorola -address-length=4
	printf '\001junk\010\034\052\111\010\000\000\000\000\003\377abc\000\000\001\046' >$(FUZZ_BUILD)/corpus/binary_frame/frame
	printf '\201lead-in\377raw data' >$(FUZZ_BUILD)/corpus/binary_frame/raw
	mkdir -p $(FUZZ_BUILD)/corpus/device_list
	printf '\010 my  part : fp 1234\nnote\n--\nTEXAS INSTRUMENTS:001\nTMS27C*56:1ABC2DEF\nA:1\nX2:0AB\nAM27C256:01520028>\n>\n' >$(FUZZ_BUILD)/corpus/device_list/list
	mkdir -p $(FUZZ_BUILD)/corpus/task_file
	cp tests/fuzz/corpus/task_file/* $(FUZZ_BUILD)/corpus/task_file/
	mkdir -p $(FUZZ_BUILD)/corpus/ram_block_stream
	cp tests/fuzz/corpus/ram_block_stream/* $(FUZZ_BUILD)/corpus/ram_block_stream/
	for f in upload_collector load_answer help_file settings_record port_settings command_line \
	    file_name emulator_load host_peer; do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$f && cp tests/fuzz/corpus/$$f/* $(FUZZ_BUILD)/corpus/$$f/; \
	done
	for f in device_file custom_file protocol_answer error_file key_decoder vt100_display \
	    intel_hex srecord binary_frame device_list task_file ram_block_stream upload_collector \
	    load_answer help_file settings_record port_settings command_line file_name \
	    emulator_load host_peer; do \
	  $(FUZZ_BUILD)/tests/fuzz/$${f}_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=20000 \
	    -print_final_stats=1 $(FUZZ_BUILD)/corpus/$$f >$(FUZZ_BUILD)/$$f.log 2>&1 \
	    || { tail -40 $(FUZZ_BUILD)/$$f.log; exit 1; }; \
	  echo "$$f: $$(grep -E '^stat::number_of_executed_units' $(FUZZ_BUILD)/$$f.log | tr -s ' ')"; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(RELEASE_BUILD) $(PACKAGE_BUILD)
