# Sourced by scripts/run and scripts/test: installs the Debian packages the
# build needs when any of them is missing.
KSM_PACKAGES="g++ cmake ninja-build pkg-config qt6-base-dev libqt6sql6-sqlite qt6-multimedia-dev \
qt6-speech-dev qt6-declarative-dev qt6-speech-flite-plugin libcurl4-openssl-dev libzip-dev \
libxlsxwriter-dev qtkeychain-qt6-dev libgtest-dev libbenchmark-dev libsqlite3-dev sqlite3 ccache python3 python3-openpyxl poppler-utils \
fonts-liberation locales"

# Process locales the tests run the program under: a desktop whose decimal
# mark is "," (the workbooks are read back under it).
KSM_LOCALES="de_DE.UTF-8"

ksm_install_deps() {
  local missing=()
  local p
  for p in $KSM_PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
  ksm_make_locales "$sudo"
}

# Generates each locale of KSM_LOCALES that the system does not have yet
# (from the locales package's sources; a test that needs one it cannot get
# skips with a message).
ksm_make_locales() {
  local sudo="$1" l name
  for l in $KSM_LOCALES; do
    # "locale -a" lists de_DE.UTF-8 as de_DE.utf8.
    name="${l%%.*}.utf8"
    if ! locale -a 2>/dev/null | grep -qix "$name"; then
      echo "Generating the locale $l"
      $sudo localedef -i "${l%%.*}" -f UTF-8 "$l" || echo "The locale $l cannot be generated here."
    fi
  done
}

# KSM_JOBS caps the parallel jobs where several builds share one machine.
ksm_jobs() {
  if [ -n "${KSM_JOBS:-}" ]; then echo "$KSM_JOBS"; else nproc 2>/dev/null || echo 2; fi
}
