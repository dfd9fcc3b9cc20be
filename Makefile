# Skyvane: build, run and test on a Debian machine.
#   make run    install what is missing, build, and run Skyvane under Wine
#   make test   install what is missing, build both targets, run every test
#   make bench  the frame-pacing benchmark
#   make fuzz   mutated inputs through the real loaders (see tools/fuzz.sh)
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD_TYPE ?= Release

.PHONY: all deps build build-x64 build-x86 dist run test bench wallpapers icons clean fuzz

all: build

deps:
	@tools/install-deps.sh

build-x64: deps
	cmake -S . -B build/x64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	    -DSKYVANE_TESTS=ON -DCMAKE_CROSSCOMPILING_EMULATOR=$(CURDIR)/tools/wine_run.sh >/dev/null
	cmake --build build/x64 -j $(JOBS)

build-x86: deps
	cmake -S . -B build/x86 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	    -DSKYVANE_TESTS=OFF >/dev/null
	cmake --build build/x86 -j $(JOBS)

build: build-x64 build-x86

dist: build

run: build-x64
	@tools/run.sh

test: build
	@tools/test.sh

bench: build-x64
	@tools/bench.sh

wallpapers:
	python3 tools/make_wallpapers.py

icons:
	python3 tools/make_icons.py --preview resources/icons_preview.png

clean:
	rm -rf build dist

# ---- Installers and portable archives ----
#   make installer   both builds, then dist/Skyvane-<version>-x64-setup.exe and -x86-setup.exe
#                    and the portable dist/Skyvane-<version>-x64.zip and -x86.zip
.PHONY: installer
installer: build
	cmake --build build/x64 --target installer portable
	cmake --build build/x86 --target installer portable
	@ls -1 dist/Skyvane-*
# ---- end of installers and portable archives ----
# Hostile input: the fuzz driver over every kind of file the program reads.
fuzz: build-x64
	@tools/fuzz.sh
