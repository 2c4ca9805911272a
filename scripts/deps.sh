# Sourced by scripts/run and scripts/test: installs the Debian packages the
# build needs when any of them is missing.
KSM_PACKAGES="g++ cmake ninja-build pkg-config qt6-base-dev libqt6sql6-sqlite qt6-multimedia-dev \
qt6-speech-dev qt6-declarative-dev qt6-speech-flite-plugin libcurl4-openssl-dev libzip-dev \
libxlsxwriter-dev qtkeychain-qt6-dev libgtest-dev libbenchmark-dev sqlite3 ccache python3 python3-openpyxl poppler-utils \
fonts-liberation"

ksm_install_deps() {
  local missing=()
  local p
  for p in $KSM_PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# KSM_JOBS caps the parallel jobs where several builds share one machine.
ksm_jobs() {
  if [ -n "${KSM_JOBS:-}" ]; then echo "$KSM_JOBS"; else nproc 2>/dev/null || echo 2; fi
}
