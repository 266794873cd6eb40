# Vexilo: set-up, build, run and test on Debian 12.
#   make run   installs what is missing, builds the program alone and opens the window
#   make test  installs all that it needs first, builds twice (plain and sanitized) and runs every test, the browser page's too
#   make screenshot  takes docs/screenshot.png of the window on a virtual display
#   make install     installs the program, its desktop entry, icons, manual and metadata
#                    under PREFIX (default /usr/local), through sudo where PREFIX is not yours
#   make uninstall   removes what make install installed
#   make package     builds a Debian package, vexilo_X.Y_ARCH.deb, in the build folder
#   make web         builds the browser page into build-web/site (Debian's emscripten)
#   make web-serve   serves that page on 127.0.0.1 and prints its address
#   make web-test    tests the page's engine in node and the page in headless Chromium and Firefox

JOBS      ?= $(shell nproc)
BUILD     ?= build
ASAN_BUILD?= build-asan
FUZZ_BUILD?= build-fuzz
WEB_BUILD ?= build-web
WEB_PORT  ?= 8023
FUZZ_SECONDS ?= 60
FUZZ_DRIVERS ?= pantograph model_reader formula double_text command_line page_values view_link
PREFIX    ?= /usr/local

SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
# The plain build takes the flags of Debian's own packages: fortified functions, a strong stack
# protector, relocations read-only and bound at start, and source paths as in the tree. Not
# their -g and -O2: the Release build optimises as it does, and debugging data would be
# stripped from the package anyway.
BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP="-g -O2" dpkg-buildflags --get
# Every time that the build and the package record is the last commit's (outside git, the
# newest release's in the changelog), so that the same tree gives the same bytes.
ifndef SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH := $(shell git log -1 --format=%ct 2>/dev/null || \
                       date -d "$$(sed -n 's/^ -- .*>  //p' data/changelog.in | head -n 1)" +%s)
endif
export SOURCE_DATE_EPOCH
PACKAGE_DIR ?= $(BUILD)
BUILD_PACKAGES := cmake make g++ pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev \
                  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core fonts-liberation \
                  libmuparser-dev libtinyobjloader-dev libgif-dev libfreetype-dev
# dpkg-buildflags gives the build Debian's flags; dpkg-shlibdeps finds the package's dependencies.
PACKAGE_PACKAGES := dpkg-dev
# The validators that the install-tree and package tests run.
CHECK_PACKAGES := desktop-file-utils appstream man-db groff-base lintian $(PACKAGE_PACKAGES)
FUZZ_PACKAGES  := clang libclang-rt-14-dev
SHOT_PACKAGES  := xvfb xauth x11-utils imagemagick
# The page's compiler, the model loader's header that it compiles in, the desktop's libraries
# whose Debian sources it compiles too (at their versions here, unpacked by dpkg-dev's
# dpkg-source), and the node that runs its tests; Chromium and its driver for the page's own
# tests, driven from Debian's Python (not whichever python3 comes first on PATH), and Firefox,
# driven through its own remote protocol, for which Debian packages no driver. Chromium's
# setuid sandbox lets an ordinary user run it where user namespaces are missing (chroots, many
# containers).
WEB_PACKAGES     := emscripten nodejs libtinyobjloader-dev libmuparser-dev libgif-dev dpkg-dev
WEB_LIBRARIES    := libmuparser-dev libgif-dev
# npm fetches the accessibility checker below; Debian's, unless the machine has one already.
NPM_PACKAGE      := $(if $(shell command -v npm),,npm)
BROWSER_PACKAGES := chromium chromium-sandbox chromium-driver python3-selenium firefox-esr $(NPM_PACKAGE)
# Emscripten's linker finds Debian's acorn module here.
WEB_ENV := NODE_PATH=/usr/share/nodejs
# The accessibility checker that the browser test runs over the page, which Debian does not
# package: npm's, at this version, into the page's build folder.
AXE_CORE := axe-core@4.14.1
AXE_DIR  := $(WEB_BUILD)/axe-core
# npm trusts the machine's own certificate authorities, as apt does, for every user.
NPM_CA   := $(if $(wildcard /etc/ssl/certs/ca-certificates.crt),--cafile /etc/ssl/certs/ca-certificates.crt)

# Installs only the packages that dpkg does not report as installed, in one step, and keeps apt's
# and dpkg's lines for a failure alone.
define install_missing
	@missing=""; for p in $(1); do \
	  case "$$missing " in *" $$p "*) continue;; esac; \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing$$missing and what they need (apt-get install)..."; \
	  log=$$(mktemp); \
	  if { $(SUDO) apt-get update -qq && \
	       $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; } >"$$log" 2>&1; then \
	    echo "Installed $$(grep -c '^Setting up ' "$$log") packages."; rm -f "$$log"; \
	  else \
	    tail -n 25 "$$log"; rm -f "$$log"; exit 1; \
	  fi; \
	fi
endef

.PHONY: deps build run test install install-files package bench fuzz screenshot web web-serve web-test clean
.PHONY: configure test-deps uninstall package-files

deps:
	$(call install_missing,$(BUILD_PACKAGES) $(PACKAGE_PACKAGES))

configure: deps
	@echo 'cmake -S . -B "$(BUILD)" -DCMAKE_BUILD_TYPE=Release -DVEXILO_WERROR=ON, with dpkg-buildflags'"'"' flags'
	@ldflags=$$($(BUILDFLAGS) LDFLAGS); \
	cmake -S . -B "$(BUILD)" -DCMAKE_BUILD_TYPE=Release -DVEXILO_WERROR=ON \
	  -DCMAKE_CXX_FLAGS="$$($(BUILDFLAGS) CPPFLAGS) $$($(BUILDFLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$$ldflags" \
	  -DCMAKE_MODULE_LINKER_FLAGS="$$ldflags"

build: configure
	cmake --build "$(BUILD)" -j $(JOBS)

# The program and its window alone; the tests, benchmarks and documents wait for make test.
run: configure
	cmake --build "$(BUILD)" -j $(JOBS) --target vexilo
	"$(BUILD)/app/vexilo"

# Everything that the test needs is installed at its start, so that an unattended run is not
# stopped halfway by a password.
test: test-deps
	@$(MAKE) --no-print-directory build
	cd "$(BUILD)" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cmake -S . -B "$(ASAN_BUILD)" -DCMAKE_BUILD_TYPE=Debug -DVEXILO_WERROR=ON -DVEXILO_SANITIZE=ON -DVEXILO_BENCH=OFF
	cmake --build "$(ASAN_BUILD)" -j $(JOBS)
	cd "$(ASAN_BUILD)" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory web-test

# The observer's words in the page are glyphs drawn by the desktop's font code, which the plain
# build's vexilo_page_glyphs writes out.
web: configure
	$(call install_missing,$(WEB_PACKAGES))
	cmake --build "$(BUILD)" -j $(JOBS) --target vexilo_page_glyphs
	web/debian-sources.sh "$(WEB_BUILD)/debian" $(WEB_LIBRARIES)
	$(WEB_ENV) emcmake cmake -S . -B "$(WEB_BUILD)" -DCMAKE_BUILD_TYPE=Release -DVEXILO_WERROR=ON \
	  -DVEXILO_APP=OFF -DVEXILO_TESTS=OFF -DVEXILO_BENCH=OFF \
	  -DVEXILO_DEBIAN_SOURCES="$(abspath $(WEB_BUILD))/debian" \
	  -DVEXILO_PAGE_GLYPHS="$(abspath $(BUILD))/web/glyphs/vexilo_page_glyphs"
	$(WEB_ENV) cmake --build "$(WEB_BUILD)" -j $(JOBS)

web-serve: web
	@echo "Vexilo in the browser: http://127.0.0.1:$(WEB_PORT)/  (Ctrl+C stops it)"
	cd "$(WEB_BUILD)/site" && /usr/bin/python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The native pictures come from the plain build.
web-test: web build
	$(call install_missing,$(BROWSER_PACKAGES))
	@[ -f "$(AXE_DIR)/node_modules/axe-core/axe.min.js" ] || \
	  npm install --prefix "$(AXE_DIR)" --no-save --no-audit --no-fund --loglevel=error \
	    $(NPM_CA) $(AXE_CORE)
	tests/web/page_weight.sh "$(WEB_BUILD)/site"
	node --no-experimental-fetch tests/web/wasm_pixels_test.js "$(WEB_BUILD)/site" "$(BUILD)/tests/web/native_pictures" "$(BUILD)/app/vexilo"
	AXE_SCRIPT="$(AXE_DIR)/node_modules/axe-core/axe.min.js" \
	  /usr/bin/python3 tests/web/browser_test.py "$(WEB_BUILD)/site" "$(BUILD)/tests/web/native_pictures" "$(BUILD)/app/vexilo"
	/usr/bin/python3 tests/web/firefox_test.py "$(WEB_BUILD)/site" "$(BUILD)/tests/web/native_pictures" "$(BUILD)/app/vexilo"

test-deps:
	$(call install_missing,$(BUILD_PACKAGES) $(PACKAGE_PACKAGES) $(CHECK_PACKAGES) $(WEB_PACKAGES) $(BROWSER_PACKAGES))

install: build
	@$(MAKE) --no-print-directory install-files

# The install alone, of a tree already built; the install-tree test runs it. Built as the user,
# installed through sudo where the prefix (or the folder that would hold it) is not theirs.
# cmake's list of the files installed is kept for that prefix, as the next install or package
# writes the list anew.
INSTALL_RECORD = "$(BUILD)/install_manifest$$(printf '%s' "$(PREFIX)" | tr '/ ' '-_').txt"
install-files:
	@at="$(PREFIX)"; while [ ! -e "$$at" ]; do at=$$(dirname "$$at"); done; \
	sudo=$$([ -w "$$at" ] || echo "$(SUDO)"); \
	$$sudo cmake --install "$(BUILD)" --prefix "$(PREFIX)" && \
	cp "$(BUILD)/install_manifest.txt" $(INSTALL_RECORD)

# Removes the files that make install put under PREFIX, and the program's own folders that this
# leaves empty.
uninstall:
	@record=$(INSTALL_RECORD); \
	[ -f "$$record" ] || { echo "Nothing to uninstall: no make install into $(PREFIX) from $(BUILD)" >&2; exit 1; }; \
	sudo=$$([ -w "$$(dirname "$$(head -n 1 "$$record")")" ] || echo "$(SUDO)"); \
	while IFS= read -r file || [ -n "$$file" ]; do \
	  echo "-- Removing: $$file"; $$sudo rm -f "$$file" || exit 1; \
	done < "$$record"; \
	while IFS= read -r file || [ -n "$$file" ]; do \
	  case $$(dirname "$$file") in */vexilo) $$sudo rmdir "$$(dirname "$$file")" 2>/dev/null || true;; esac; \
	done < "$$record"; \
	rm -f "$$record"

package: build
	@$(MAKE) --no-print-directory package-files

# The package alone, of a tree already built, into PACKAGE_DIR; the package test runs it.
package-files:
	cd "$(BUILD)" && cpack -G DEB -B "$(abspath $(PACKAGE_DIR))"

bench: build
	@for b in "$(BUILD)"/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

screenshot: build
	$(call install_missing,$(SHOT_PACKAGES))
	scripts/screenshot.sh "$(BUILD)/app/vexilo" docs/screenshot.png

# Each driver runs for FUZZ_SECONDS in turn, on a corpus of its own under the fuzz build, seeded
# from the few cases kept in tests/fuzz/corpus/DRIVER; a crash is written beside that corpus.
fuzz: deps
	$(call install_missing,$(FUZZ_PACKAGES))
	CXX=clang++ cmake -S . -B "$(FUZZ_BUILD)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXILO_WERROR=ON -DVEXILO_FUZZ=ON -DVEXILO_TESTS=OFF -DVEXILO_BENCH=OFF
	cmake --build "$(FUZZ_BUILD)" -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_DRIVERS))
	@for driver in $(FUZZ_DRIVERS); do \
	  corpus="$(FUZZ_BUILD)/corpus/$$driver"; mkdir -p "$$corpus" || exit 1; \
	  seeds="tests/fuzz/corpus/$$driver"; [ -d "$$seeds" ] || seeds=""; \
	  echo "Fuzzing $$driver for $(FUZZ_SECONDS) s"; \
	  "$(FUZZ_BUILD)/tests/fuzz/fuzz_$$driver" -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -artifact_prefix="$$corpus-" "$$corpus" $$seeds || exit 1; \
	done

clean:
	rm -rf "$(BUILD)" "$(ASAN_BUILD)" "$(FUZZ_BUILD)" "$(WEB_BUILD)"
