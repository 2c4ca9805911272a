# Sourced by scripts/test and scripts/shots: configures the sanitizer test
# build in build-test/ the one way both use, so neither reconfigures the
# other's tree.
ksm_configure_test_tree() {
  local root="$1"
  # Paths relative to the checkout, so a fresh clone elsewhere (CI) hits the cache.
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  # Sources compiled with a precompiled header are cached too.
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  # Line tables only (-g1): the sanitizers' reports keep their files and
  # lines, and the build is a quarter cheaper than with full debug information.
  # Unity build: eight sources of a target compiled as one, so the headers
  # and the inline code they instantiate are compiled once per eight sources
  # instead of once per source; it halves the compiler's time on two cores.
  # A name local to a source file must therefore be unique among its
  # neighbours (the build says so when it is not).
  # The gold linker, where installed, links the test programs in half the time.
  local link=()
  if command -v ld.gold >/dev/null 2>&1; then
    link=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=gold)
  fi
  cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DKSM_SANITIZE=ON -DKSM_BUILD_TESTS=ON -DKSM_BUILD_BENCH=ON \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 "${link[@]}"
}
