#!/usr/bin/env bash
# The include-circle check on small trees made here: it must pass a tree whose folders form a
# chain, and fail one whose folders include each other (directly, or around a longer circle)
# even where no two units do, naming the folders.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-include-cycles"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0

# Makes a tree under a fresh folder: each argument is "FILE:INCLUDED FILE[,INCLUDED FILE...]".
tree() {
  local dir="$root/$1"
  shift
  mkdir -p "$dir"
  for spec in "$@"; do
    local file=${spec%%:*} includes=${spec#*:}
    mkdir -p "$dir/$(dirname "$file")"
    : > "$dir/$file"
    IFS=, read -ra list <<< "$includes"
    for inc in "${list[@]}"; do
      [[ -n "$inc" ]] && echo "#include \"$inc\"" >> "$dir/$file"
    done
  done
}

# expect NAME pass|fail [TEXT the output must hold]
expect() {
  local name=$1 want=$2 text=${3:-}
  local out status=0
  out=$("$check" "$root/$name" 2>&1) || status=$?
  if [[ $want == pass && $status -ne 0 ]] || [[ $want == fail && $status -eq 0 ]]; then
    echo "FAIL $name: wanted $want, status $status: $out"
    failures=$((failures + 1))
  elif [[ -n $text && $out != *"$text"* ]]; then
    echo "FAIL $name: the output lacks \"$text\": $out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

# a -> b -> c, units and folders alike.
tree chain 'a/x.h:b/y.h' 'a/x.cpp:a/x.h,c/z.h' 'b/y.h:c/z.h' 'b/y.cpp:b/y.h' 'c/z.h:'
expect chain pass

# a/x includes b/y, b/w includes a/v: no unit circle, but the two folders include each other.
tree pair 'a/x.h:b/y.h' 'a/v.h:' 'b/y.h:' 'b/w.cpp:a/v.h'
expect pair fail 'the folders a b include each other'

# a -> b -> c -> a through three different units.
tree ring 'a/x.h:b/y.h' 'b/w.h:c/z.h' 'c/u.h:a/v.h' 'a/v.h:' 'b/y.h:' 'c/z.h:'
expect ring fail 'the folders a b c include each other'

# A nested folder is a folder of its own: app/session and app/commands in a circle.
tree nested 'app/commands/command.h:app/session/options.h' 'app/session/options.h:' \
  'app/session/store.h:app/commands/command.h' 'app/main.cpp:app/commands/command.h'
expect nested fail 'the folders app/commands app/session include each other'

# A unit circle across folders is told as such, naming its units.
tree units 'a/x.h:b/y.h' 'b/y.h:a/x.h'
expect units fail 'an include circle crosses a b'

exit $((failures > 0))
