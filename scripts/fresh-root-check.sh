#!/usr/bin/env bash
# Tries the README's commands as a newcomer would on a new Debian 12 machine: makes a fresh root
# with nothing but the base system, git and sudo, clones the committed project into the home of a
# user who may use sudo, and runs there, as that user and without a display:
#   run      ./run.sh --date 21/03/1990 --time 12.00 prints the chart and exits 0, having built the
#            two programs and installed none of the test packages
#   install  cmake --install build/release --prefix ~/.local; the installed companion, started from
#            / with the project moved out of reach, finds its data and prints the same chart
#   test     ./test.sh passes
#   package  the Debian package built from the release build passes lintian without errors, and
#            on a second fresh root, with nothing but the base system, apt-get install
#            ./zodivex_*.deb installs it with what it depends on; the companion there prints the
#            same chart and the window starts
# Usage: scripts/fresh-root-check.sh [run] [install] [test] [package]   (default all four, in
#        that order; install and package run run first). Exits non-zero when any check fails.
# Needs root (it mounts and chroots) and mmdebstrap, which it installs through apt when missing.
# The base root is made once and kept in ${XDG_CACHE_HOME:-~/.cache}/zodivex-fresh-root; delete the
# folder to make a new one. The temporary root lives in /var/tmp and is removed on every exit.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)

date_args=(--date 21/03/1990 --time 12.00)
user=newcomer
home=/home/$user

want_run=0 want_install=0 want_test=0 want_package=0
[[ $# -eq 0 ]] && set -- run install test package
for step in "$@"; do
  case "$step" in
    run) want_run=1 ;;
    install) want_run=1 want_install=1 ;;
    test) want_test=1 ;;
    package) want_run=1 want_package=1 ;;
    *) echo "usage: scripts/fresh-root-check.sh [run] [install] [test] [package]" >&2; exit 2 ;;
  esac
done

say() { printf '\n== %s ==\n' "$*"; }
fail() { printf 'FAILED: %s\n' "$*" >&2; exit 1; }
clock() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

if [[ $(id -u) -ne 0 ]]; then
  echo "error: needs root (it mounts file systems and chroots); try sudo $0" >&2
  exit 2
fi
if ! git rev-parse --verify -q HEAD >/dev/null; then
  echo "error: $src is not a git clone with a commit" >&2
  exit 2
fi
commit=$(git rev-parse HEAD)
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
  echo "note: uncommitted changes are not part of the check; it tries commit ${commit:0:12}"
fi

timings=()
step_pid=
timed() {  # timed LABEL COMMAND...: runs the command, records how long it took
  # In a subshell, so that a failed check ends only its step, and in the background, so that a
  # signal reaches this script's traps at once rather than when the step ends.
  local label=$1 start=$SECONDS status=0
  shift
  ( "$@" ) &
  step_pid=$!
  wait $step_pid || status=$?
  step_pid=
  local mark=
  ((status)) && mark="  FAILED"
  timings+=("$(printf '%-44s %s%s' "$label" "$(clock $((SECONDS - start)))" "$mark")")
  return $status
}
report() {
  ((${#timings[@]})) || return 0
  printf '\n== times on the fresh root ==\n'
  printf '  %s\n' "${timings[@]}"
}

# --- the base root, made once --------------------------------------------------------------------
cache=${XDG_CACHE_HOME:-$HOME/.cache}/zodivex-fresh-root
base=$cache/bookworm-base.tar
make_base() {
  mkdir -p "$cache"
  if ! command -v mmdebstrap >/dev/null; then
    echo "Installing mmdebstrap"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null
  fi
  # The machine's own Debian mirrors when it names them, else Debian's default ones.
  local mirrors=()
  local own=/etc/apt/sources.list.d/debian.sources
  [[ -f $own ]] && mirrors=("$own")
  echo "Making the base root once (kept in $cache)"
  if ! mmdebstrap --variant=apt --format=tar --include=git,ca-certificates,sudo \
         bookworm "$base.part" "${mirrors[@]}" >"$cache/base.log" 2>&1; then
    rm -f "$base.part"
    fail "could not make a Debian 12 root (see $cache/base.log)"
  fi
  mv "$base.part" "$base"
}
[[ -s $base ]] || timed "base root (once, then cached)" make_base

# --- the temporary root, always taken down -------------------------------------------------------
roots=/var/tmp/zodivex-fresh-root
teardown() {  # teardown ROOT: ends what runs in it, unmounts what is mounted in it, removes it
  local dir=$1 pids=() p m
  # Whatever still runs in the root (an X server of an interrupted test, say) ends first.
  for p in /proc/[0-9]*; do
    [[ $(readlink "$p/root" 2>/dev/null) == "$dir" ]] && pids+=("${p#/proc/}")
  done
  if ((${#pids[@]})); then
    kill -TERM "${pids[@]}" 2>/dev/null || true
    sleep 1
    kill -KILL "${pids[@]}" 2>/dev/null || true
  fi
  { findmnt -rn -o TARGET | grep -F "$dir/" || true; } | sort -r | while read -r m; do
    umount "$m" 2>/dev/null || umount -l "$m" || true
  done
  if findmnt -rn -o TARGET | grep -qF "$dir/"; then
    echo "error: could not unmount everything under $dir; left it in place" >&2
    return 1
  fi
  rm -rf --one-file-system "$dir"
}

root=
package_root=  # the second root, where the package is installed
cleanup() {
  local status=$?
  set +e
  trap - EXIT INT TERM
  [[ -n $step_pid ]] && kill -TERM "$step_pid" 2>/dev/null
  local r
  for r in "$root" "$package_root"; do
    if [[ -n $r && -d $r ]]; then
      teardown "$r" && rm -f "$r.owner" || status=1
    fi
  done
  report
  exit $status
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A run that was killed outright (SIGKILL, power) left its root behind: its owner is gone.
for old in "$roots".*; do
  [[ -d $old ]] || continue
  owner=$(cat "$old.owner" 2>/dev/null || true)
  if [[ -n $owner ]]; then
    grep -qa fresh-root-check "/proc/$owner/cmdline" 2>/dev/null && continue  # still running
  else
    [[ -z $(find "$old" -maxdepth 0 -mmin +10) ]] && continue  # just being made
  fi
  echo "Removing $old, left by a run that was killed"
  teardown "$old" && rm -f "$old.owner"
done

# new_root DIR: the base system unpacked into DIR, with what a booted Debian machine has and a
# chroot lacks. The program finds its data through /proc/self/exe, and the sanitizers, the soak
# test and Xvfb read /proc too; apt's own user and the X server need a /tmp that everyone may
# write to. /sys, terminals and a shared-memory folder that every user may write to (the base
# root's /dev/shm is a root-only folder) complete the machine.
new_root() {
  local dir=$1
  echo $$ >"$dir.owner"
  chmod 755 "$dir"
  tar -xf "$base" -C "$dir"
  chmod 1777 "$dir/tmp" "$dir/var/tmp"
  mount -t proc proc "$dir/proc"
  mount -t sysfs -o ro sysfs "$dir/sys"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$dir/dev/pts"
  mount -t tmpfs -o mode=1777,nosuid,nodev shm "$dir/dev/shm"
  cp /etc/resolv.conf "$dir/etc/resolv.conf"
  printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n::1\tlocalhost ip6-localhost ip6-loopback\n' \
    "$(cat "$dir/etc/hostname" 2>/dev/null || hostname)" >"$dir/etc/hosts"
}
root=$(mktemp -d "$roots.XXXXXX")
new_root "$root"

chroot "$root" useradd --create-home --shell /bin/bash "$user"
printf '%s ALL=(ALL:ALL) NOPASSWD: ALL\n' "$user" >"$root/etc/sudoers.d/$user"
chmod 440 "$root/etc/sudoers.d/$user"
git clone -q --no-hardlinks "$src" "$root$home/project"
[[ $(git -C "$root$home/project" rev-parse HEAD) == "$commit" ]] ||
  fail "the clone is not at ${commit:0:12}"
chroot "$root" chown -R "$user:$user" "$home/project"

# as_user COMMAND: runs COMMAND in a login shell of the newcomer in the fresh root, with a clean
# environment and no display.
as_user() {
  chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 TERM=dumb \
    /usr/sbin/runuser -u "$user" -- /bin/bash -lc "$1" </dev/null
}
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
installed() {
  [[ $(in_root dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == "install ok installed" ]]
}

downloaded() {  # megabytes of packages apt has fetched into the root so far
  find "$root/var/cache/apt/archives" -name '*.deb' -printf '%s\n' |
    awk '{s += $1} END {printf "%d MB", s / 1048576}'
}

chart_ok() {  # chart_ok FILE: the plain chart of 21/03/1990 12.00
  grep -q '^Chart for 21/03/1990 12.00' "$1" && grep -Eq '^[RD ]*Sun +[0-9]' "$1" &&
    grep -q '^House cusps' "$1"
}

check_run() {
  say "fresh root: ./run.sh ${date_args[*]}"
  as_user "cd ~/project && ./run.sh ${date_args[*]} >~/run-chart.txt" ||
    fail "./run.sh exited with status $?"
  cat "$root$home/run-chart.txt"
  chart_ok "$root$home/run-chart.txt" || fail "./run.sh did not print the chart"
  local bin=$root$home/project/build/release/bin extra=()
  [[ -x $bin/zodivex && -x $bin/zodivex-chart ]] || fail "./run.sh did not build both programs"
  extra=("$bin"/*_test "$bin"/*_bench)
  for p in "${extra[@]}"; do
    [[ -e $p ]] && fail "./run.sh built ${p##*/}, which running does not need"
  done
  local run_pkgs test_pkgs p
  run_pkgs=$(as_user "cd ~/project && scripts/install-deps.sh --list")
  test_pkgs=$(as_user "cd ~/project && scripts/install-deps.sh --test --list")
  for p in $(comm -13 <(sort <<<"$run_pkgs") <(sort <<<"$test_pkgs")); do
    installed "$p" && fail "./run.sh installed $p, which only the tests need"
  done
  for p in $run_pkgs; do installed "$p" || fail "./run.sh did not install $p"; done
  echo "ok: chart printed; both programs built, no tests or benchmarks; no test packages installed"
  echo "packages downloaded: $(downloaded)"
}

check_install() {
  say "fresh root: cmake --install build/release --prefix ~/.local, then the installed companion"
  as_user "cd ~/project && cmake --install build/release --prefix ~/.local" ||
    fail "cmake --install exited with status $?"
  # A new login finds ~/.local/bin on its PATH; the project is moved away so that nothing of the
  # source or build tree can stand in for the installed data.
  as_user '[[ -x ~/.local/bin/zodivex && $(command -v zodivex-chart) == ~/.local/bin/zodivex-chart ]] ||
             { echo "the programs are not in ~/.local/bin on the PATH of a new login" >&2; exit 1; }
           mv ~/project ~/project.away && cd / &&
             zodivex-chart '"${date_args[*]}"' >~/installed-chart.txt
           s=$?; mv ~/project.away ~/project; exit $s' ||
    fail "the installed zodivex-chart exited with status $?"
  cmp -s "$root$home/run-chart.txt" "$root$home/installed-chart.txt" || {
    diff "$root$home/run-chart.txt" "$root$home/installed-chart.txt" || true
    fail "the installed companion printed another chart than ./run.sh"
  }
  echo "ok: the installed companion, started from /, printed the same chart"
}

check_test() {
  say "fresh root: ./test.sh"
  as_user "cd ~/project && ./test.sh" || fail "./test.sh exited with status $?"
  echo "packages downloaded so far: $(downloaded)"
}

check_package() {
  say "fresh root: the Debian package, lintian, and apt-get install ./zodivex_*.deb on a clean root"
  as_user 'cd ~/project && scripts/install-deps.sh --test >/dev/null &&
           rm -f build/release/zodivex_*.deb &&
           (cd build/release && cpack --config CPackConfig.cmake >cpack.log) &&
           lintian --fail-on error build/release/zodivex_*.deb' ||
    fail "the package could not be built or lintian found errors"
  local deb
  deb=$(ls "$root$home"/project/build/release/zodivex_*.deb)
  package_root=$(mktemp -d "$roots.XXXXXX")
  new_root "$package_root"
  cp "$deb" "$package_root/tmp/"
  chroot "$package_root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive /bin/bash -c \
    'apt-get update -qq && apt-get install -y -qq --no-install-recommends /tmp/zodivex_*.deb' \
    >"$root$home/package-install.log" 2>&1 || {
    tail -20 "$root$home/package-install.log"
    fail "apt-get install ./zodivex_*.deb failed on a clean root"
  }
  echo "installed: $(chroot "$package_root" dpkg-query -W -f='${Package} ${Version}' zodivex)," \
    "with $(chroot "$package_root" dpkg-query -W -f='${Package}\n' | wc -l) packages in all"
  local in_package=(chroot "$package_root" /usr/bin/env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME=/tmp)
  (cd / && "${in_package[@]}" zodivex-chart "${date_args[@]}") >"$root$home/package-chart.txt" ||
    fail "the packaged zodivex-chart exited with status $?"
  cmp -s "$root$home/run-chart.txt" "$root$home/package-chart.txt" || {
    diff "$root$home/run-chart.txt" "$root$home/package-chart.txt" || true
    fail "the packaged companion printed another chart than ./run.sh"
  }
  # The window: its libraries are all there, and it starts (on Qt's offscreen platform) and runs
  # until it is ended.
  "${in_package[@]}" zodivex --version | head -1
  local status=0
  "${in_package[@]}" QT_QPA_PLATFORM=offscreen timeout 5 zodivex >/dev/null 2>&1 || status=$?
  ((status == 124)) || fail "the packaged window did not keep running (status $status)"
  echo "ok: lintian found no errors; the package installed on a clean root, its companion printed" \
    "the same chart and its window started"
}

echo "Fresh Debian 12 root in $root, commit ${commit:0:12}"
((want_run)) && timed "./run.sh (install, build, print the chart)" check_run
((want_install)) && timed "cmake --install and the installed companion" check_install
((want_test)) && timed "./test.sh" check_test
((want_package)) && timed "the Debian package on a clean root" check_package
say "fresh root: all checks passed"
