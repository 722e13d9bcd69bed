#!/usr/bin/env bash
# Checks that everything the build finds on this machine comes from a Debian package that
# tools/install-deps.sh installs (tools/packages.txt), directly or as a dependency apt pulls in.
# A machine that had a package installed by hand passes its own build but not a fresh one's:
# this check fails on it instead, with one line per file naming the package to add.
#
#   tools/check-deps.sh --cache build/ci/CMakeCache.txt [--packages FILE] [--file PATH]... [--tool NAME]...
#
# What it checks:
# - every absolute FILEPATH or PATH entry of the CMake cache outside the source and build folders
#   (the headers, libraries, package configuration folders and programs configure settled on);
# - every .pc file pkg-config reads for the modules configure asked for, with the whole
#   Requires and Requires.private chain;
# - the programs the build and the tests run (the list below, and --tool);
# - each --file given.
# A file is covered when a package that owns it is listed, is pulled in by a listed package
# (Depends and Pre-Depends, any installed alternative or provider), or is essential.
# Exit status: 0 all covered, 1 something is not, 2 bad use.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
dpkg_query=${BRIDAL_DPKG_QUERY:-dpkg-query}
pkg_config=${BRIDAL_PKG_CONFIG:-pkg-config}

# Programs the build and the tests run.
tools=(gcc g++ clang-16 clang++-16 cmake ninja pkg-config clang-format javac java espeak-ng lame sox xvfb-run xauth)

cache=""
packages_file=tools/packages.txt
extra_files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --cache) cache=$2; shift 2 ;;
    --packages) packages_file=$2; shift 2 ;;
    --file) extra_files+=("$2"); shift 2 ;;
    --tool) tools+=("$2"); shift 2 ;;
    --no-default-tools) tools=(); shift ;;
    *) echo "check-deps: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -n "$cache" ] && [ ! -f "$cache" ]; then
  echo "check-deps: no CMake cache at $cache (configure first)" >&2
  exit 2
fi
[ -f "$packages_file" ] || { echo "check-deps: no package list at $packages_file" >&2; exit 2; }

mapfile -t listed < <(sed 's/#.*//' "$packages_file" | tr -s ' \t' '\n' | sed '/^$/d')

# --- The covered packages: the listed ones and what they pull in, over the installed set. ---
covered_file=$(mktemp)
trap 'rm -f "$covered_file"' EXIT
"$dpkg_query" -W -f='${db:Status-Abbrev}\t${Package}\t${Essential}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
  awk -F'\t' -v roots="${listed[*]}" '
    function strip(s) { gsub(/\([^)]*\)/, "", s); gsub(/:[a-z0-9]+/, "", s); gsub(/[ \t]/, "", s); return s }
    $1 ~ /^ii/ {
      pkg = $2; installed[pkg] = 1; deps[pkg] = $5
      if ($3 == "yes") essential[pkg] = 1
      n = split($4, prov, ",")
      for (i = 1; i <= n; i++) { v = strip(prov[i]); if (v != "") providers[v] = providers[v] " " pkg }
    }
    # Breadth first over a work list (no recursion: some awks lose locals across it).
    function reach(root,    head, tail, p, n, groups, i, m, alts, j, a, k, pp, q) {
      head = 0; tail = 0; queue[tail++] = root
      while (head < tail) {
        p = queue[head++]
        if (p in seen) continue
        seen[p] = 1
        n = split(deps[p], groups, ",")
        for (i = 1; i <= n; i++) {
          m = split(groups[i], alts, "|")
          for (j = 1; j <= m; j++) {
            a = strip(alts[j]); if (a == "") continue
            if (a in installed && !(a in seen)) queue[tail++] = a
            if (a in providers) {
              k = split(providers[a], pp, " ")
              for (q = 1; q <= k; q++) if (!(pp[q] in seen)) queue[tail++] = pp[q]
            }
          }
        }
      }
    }
    END {
      n = split(roots, r, " ")
      for (i = 1; i <= n; i++) if (r[i] in installed) reach(r[i])
      for (p in essential) seen[p] = 1
      for (p in seen) print p
    }' >"$covered_file"

# --- The files to check. ---
files=()
if [ -n "$cache" ]; then
  build_dir=$(cd "$(dirname "$cache")" && pwd)
  while IFS= read -r value; do
    case "$value" in
      "$source_dir"/* | "$build_dir"/* | /usr/local) continue ;;
    esac
    [ -e "$value" ] && files+=("$value")
  done < <(sed -n 's/^[A-Za-z0-9_.+-]*:\(FILEPATH\|PATH\)=\(\/.*\)$/\2/p' "$cache" | tr ';' '\n')

  # pkg-config modules configure asked for, then their Requires and Requires.private, closed.
  mapfile -t modules < <(sed -n 's/^__pkg_config_arguments_[A-Za-z0-9_]*:INTERNAL=//p' "$cache" |
    tr ';' '\n' | grep -v -E '^(REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL|NO_CMAKE_PATH|NO_CMAKE_ENVIRONMENT_PATH)$' |
    sed 's/[<>=].*//' | sed '/^$/d' | sort -u)
  declare -A seen_module=()
  while [ ${#modules[@]} -gt 0 ]; do
    m=${modules[0]}
    modules=("${modules[@]:1}")
    [ -n "${seen_module[$m]:-}" ] && continue
    seen_module[$m]=1
    if pc=$("$pkg_config" --path "$m" 2>/dev/null) && [ -n "$pc" ]; then
      files+=("$pc")
    else
      echo "check-deps: pkg-config finds no $m.pc" >&2
      files+=("pkg-config:$m")
    fi
    while IFS= read -r req; do
      req=${req%% *}
      [ -n "$req" ] && modules+=("$req")
    done < <("$pkg_config" --print-requires --print-requires-private "$m" 2>/dev/null || true)
  done
fi
for t in "${tools[@]}"; do
  if p=$(command -v "$t" 2>/dev/null); then files+=("$p"); else files+=("program:$t"); fi
done
files+=("${extra_files[@]}")

# --- The owner of each file, and whether it is covered. ---
# dpkg knows a file under the name its package ships, so try the name given, its real path, and
# both with and without the /usr prefix (merged /usr makes /lib and /usr/lib one folder).
owners_of() {
  local path=$1 real candidates=() c out
  real=$(realpath -m "$path" 2>/dev/null || echo "$path")
  candidates=("$path" "$real")
  for c in "$path" "$real"; do
    case "$c" in
      /usr/*) candidates+=("${c#/usr}") ;;
      *) candidates+=("/usr$c") ;;
    esac
  done
  for c in "${candidates[@]}"; do
    if out=$("$dpkg_query" -S "$c" 2>/dev/null | grep -v '^diversion by'); then
      [ -n "$out" ] || continue
      printf '%s\n' "$out" | sed 's/: \/.*$//' | tr ',' '\n' | sed 's/^ *//; s/:[a-z0-9]*$//' | sed '/^$/d'
      return 0
    fi
  done
  return 1
}

status=0
declare -A checked=()
for f in "${files[@]}"; do
  [ -n "${checked[$f]:-}" ] && continue
  checked[$f]=1
  case "$f" in
    program:*) echo "not installed: the program ${f#program:}; add the package that ships it to $packages_file"; status=1; continue ;;
    pkg-config:*) echo "not installed: the pkg-config module ${f#pkg-config:}; add its -dev package to $packages_file"; status=1; continue ;;
  esac
  if ! owners=$(owners_of "$f"); then
    echo "$f: no Debian package owns it (installed by hand?); install it from a package listed in $packages_file"
    status=1
    continue
  fi
  ok=0
  while IFS= read -r o; do
    grep -qxF "$o" "$covered_file" && { ok=1; break; }
  done <<<"$owners"
  if [ $ok = 0 ]; then
    first=$(head -n 1 <<<"$owners")
    echo "$f: from package $first, which $packages_file does not install: add $first"
    status=1
  fi
done
[ $status = 0 ] && echo "check-deps: ${#checked[@]} files and programs, each from a listed package"
exit $status
