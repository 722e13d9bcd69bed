#!/usr/bin/env bash
# The dependency check against a made-up machine: stand-ins for dpkg-query and pkg-config answer
# for a few packages, so each case knows exactly which package owns which file.
#   alpha   listed; depends on "beta | delta" and on the virtual "vee", which epsilon provides
#   beta, epsilon   pulled in by alpha
#   gamma   installed, listed nowhere, pulled in by nothing
#   essy    essential
set -uo pipefail
check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cat >"$scratch/dpkg-query" <<'STUB'
#!/usr/bin/env bash
if [ "$1" = -W ]; then
  printf 'ii \talpha\tno\t\t, beta | delta, vee (>= 1)\n'
  printf 'ii \tbeta\tno\t\t, \n'
  printf 'ii \tepsilon\tno\tvee (= 2)\t, \n'
  printf 'ii \tgamma\tno\t\t, \n'
  printf 'ii \tessy\tyes\t\t, \n'
  printf 'rc \tdelta\tno\t\t, \n'
  exit 0
fi
case "$2" in
  /m/alpha.h) echo "alpha:amd64: $2" ;;
  /m/beta.h) echo "beta: $2" ;;
  /m/epsilon.h) echo "epsilon: $2" ;;
  /m/gamma.h | /m/bar.pc) echo "gamma:amd64: $2" ;;
  /m/shared) echo "gamma, alpha: $2" ;;
  /m/essy.h) echo "essy: $2" ;;
  /m/foo.pc) echo "alpha: $2" ;;
  *) echo "dpkg-query: no path found matching pattern $2" >&2; exit 1 ;;
esac
STUB
cat >"$scratch/pkg-config" <<'STUB'
#!/usr/bin/env bash
case "$*" in
  "--path foo") echo /m/foo.pc ;;
  "--path bar") echo /m/bar.pc ;;
  "--print-requires --print-requires-private foo") echo "bar >= 1.0" ;;
  "--print-requires --print-requires-private bar") ;;
  *) exit 1 ;;
esac
STUB
chmod +x "$scratch/dpkg-query" "$scratch/pkg-config"
printf '# the made-up list\nalpha  # listed\n' >"$scratch/packages.txt"
mkdir -p "$scratch/build"
printf '__pkg_config_arguments_FOO:INTERNAL=REQUIRED;IMPORTED_TARGET;foo\n' >"$scratch/build/CMakeCache.txt"

failures=0
# run NAME EXPECTED_STATUS EXPECTED_LINE ARGS...: EXPECTED_LINE "" means no line is printed
run() {
  local name=$1 want_status=$2 want_line=$3
  shift 3
  local out status
  out=$(BRIDAL_DPKG_QUERY="$scratch/dpkg-query" BRIDAL_PKG_CONFIG="$scratch/pkg-config" \
    bash "$check" --packages "$scratch/packages.txt" --no-default-tools "$@" 2>&1)
  status=$?
  if [ "$status" != "$want_status" ]; then
    echo "FAIL $name: status $status, expected $want_status; output:"; echo "$out"; failures=$((failures + 1)); return
  fi
  if [ -n "$want_line" ] && ! grep -qxF "$want_line" <<<"$out"; then
    echo "FAIL $name: no line \"$want_line\"; output:"; echo "$out"; failures=$((failures + 1)); return
  fi
  echo "ok   $name"
}

run ListedPackageIsCovered 0 "" --file /m/alpha.h
run DependencyIsCovered 0 "" --file /m/beta.h
run ProviderOfVirtualDependencyIsCovered 0 "" --file /m/epsilon.h
run EssentialPackageIsCovered 0 "" --file /m/essy.h
run SharedFolderWithOneCoveredOwnerIsCovered 0 "" --file /m/shared
run UnlistedPackageFails 1 "/m/gamma.h: from package gamma, which $scratch/packages.txt does not install: add gamma" \
  --file /m/alpha.h --file /m/gamma.h
run UnownedFileFails 1 "/m/nobody.h: no Debian package owns it (installed by hand?); install it from a package listed in $scratch/packages.txt" \
  --file /m/nobody.h
run MissingProgramFails 1 "not installed: the program no-such-tool-here; add the package that ships it to $scratch/packages.txt" \
  --tool no-such-tool-here
run PrivateRequiresChainIsFollowed 1 "/m/bar.pc: from package gamma, which $scratch/packages.txt does not install: add gamma" \
  --cache "$scratch/build/CMakeCache.txt"

[ $failures = 0 ] || { echo "$failures case(s) failed"; exit 1; }
