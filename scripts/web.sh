#!/usr/bin/env bash
# The game in a web page: installs what is missing, builds the page into build/web/ (index.html
# beside its content-hashed js, wasm and data, the service worker, manifest and icons, each with
# Brotli and gzip copies) and serves it on 127.0.0.1, printing the address.
#   bash scripts/web.sh              # build and serve (port 8016, or --port N)
#   bash scripts/web.sh --build      # build and stop
#   bash scripts/web.sh --tests      # build the page and the browser build's tests, run them
#   bash scripts/web.sh --bench      # the busiest checkpoint's frame time, wasm under node and native
# The page takes the game's flags in its address: http://127.0.0.1:8016/?autoplay&seed=7
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

mode=serve
port=8016
while [ $# -gt 0 ]; do
  case "$1" in
    --build) mode=build ;;
    --tests) mode=tests ;;
    --bench) mode=bench ;;
    --port) port=${2:?--port needs a number}; shift ;;
    --port=*) port=${1#--port=} ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web: unknown flag '$1' (--build, --tests, --bench, --port N)" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/install-deps.sh --web

# Bullet for wasm, from Debian's source package of the very version the desktop build links,
# fetched once into build/web-deps/ through a private apt configuration (deb-src of the
# machine's own mirror); nothing of the system's apt setup changes.
deps="$root/build/web-deps"
bullet_version=$(dpkg-query -W -f='${source:Version}' libbullet-dev)
bullet_upstream=${bullet_version%-*}
bullet_src="$deps/bullet-$bullet_upstream"
if [ ! -f "$bullet_src/src/btBulletDynamicsAll.cpp" ]; then
  apt_dir="$deps/apt"
  mkdir -p "$apt_dir/lists/partial" "$deps/download"
  # The first Debian mirror of the machine's sources, either format (sources.list may not exist).
  mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources \
    2>/dev/null | grep -vE '^[[:space:]]*#' | grep -oE 'https?://[^ ]*debian/?' |
    grep -v security | head -n 1 || true)
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "deb-src ${mirror:-http://deb.debian.org/debian} $suite main" >"$apt_dir/sources.list"
  apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt_dir/lists" -o APT::Sandbox::User=root)
  echo "web: fetching Bullet $bullet_version's source"
  apt-get -qq "${apt_options[@]}" update
  (cd "$deps/download" && apt-get -qq "${apt_options[@]}" source --download-only "bullet=$bullet_version")
  rm -rf "$bullet_src.partial"
  mkdir -p "$bullet_src.partial"
  tar -xf "$deps/download/bullet_${bullet_upstream}.orig.tar."* -C "$bullet_src.partial" --strip-components=1
  mv "$bullet_src.partial" "$bullet_src"
fi

# Optimised without debug information, compiled sixteen files at a time: the page is smaller and
# the build quicker. -O2 and no more: at the busiest checkpoint -O3 was no faster, and
# -msimd128 was no faster and played the fight differently from the scalar build. Not -Os: with
# exceptions caught through JavaScript it made the game three and a half times slower.
build="$root/build/web-build"
# The desktop build to compare runs with: the test command's, else the debug preset's.
native="$root/build/check/app/graverun"
[ -x "$native" ] || native="$root/build/debug/app/graverun"
# Debian's Emscripten runs its JavaScript optimiser on Debian's node modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 \
  -DGRAVERUN_BENCH=OFF -DGRAVERUN_TESTS="$([ "$mode" = tests ] && echo ON || echo OFF)" \
  -DGRAVERUN_WEB_BULLET_SOURCE="$bullet_src" -DGRAVERUN_WEB_PAGE_DIR="$root/build/web" \
  -DGRAVERUN_NATIVE_EXECUTABLE="$([ -x "$native" ] && echo "$native")" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="node;--no-experimental-fetch" >/dev/null
jobs=${GRAVERUN_JOBS:-$(bash "$root/scripts/build-jobs.sh")}
if [ "$mode" = tests ]; then
  cmake --build "$build" -j "$jobs"
  ctest --test-dir "$build" --output-on-failure -j "$jobs"
  exit 0
fi
if [ "$mode" = bench ]; then
  cmake --build "$build" -j "$jobs" --target bench_checkpoint
  exec bash web/bench/checkpoint_against_native.sh "$build/bench_checkpoint.js"
fi
cmake --build "$build" -j "$jobs" --target graverun_web_page
echo "web: the page is in build/web/"
[ "$mode" = build ] && exit 0
exec node web/serve.mjs --root build/web --port "$port"
