#!/usr/bin/env bash
# Checks that the layers only point down: a file of one layer includes headers
# of its own layer and of the layers below it, never of one above, and the
# front ends never include each other.
#
#   rtl  <-  core  <-  press  <-  window, web
#
#   bash scripts/check-layers.sh [ROOT]     (ROOT: the source tree, default .)
#
# Prints each include that breaks the rule; exits 1 when there is one.
set -euo pipefail
root=${1:-.}

rank() {
    case $1 in
        rtl) echo 0 ;;
        core) echo 1 ;;
        press) echo 2 ;;
        window | web) echo 3 ;;
        *) echo -1 ;;
    esac
}

bad=0
for layer in rtl core press window web; do
    [ -d "$root/$layer" ] || continue
    own=$(rank "$layer")
    while IFS= read -r hit; do
        file=${hit%%:*}
        rest=${hit#*:}
        line=${rest%%:*}
        target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^/"]*\)\/.*/\1/p' <<<"${rest#*:}")
        [ -n "$target" ] || continue
        other=$(rank "$target")
        [ "$other" -ge 0 ] || continue
        if [ "$target" != "$layer" ] && [ "$other" -ge "$own" ]; then
            echo "${file#"$root"/}:$line: $layer includes $target, a layer at or above it"
            bad=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/$layer" \
        --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' || true)
done
exit $bad
