#!/usr/bin/env bash
# Checks the layering of the sources. The folders are layers, lowest first:
#   platform base richtext store schedule views finding exchange links editors app
# A core file includes headers of its own folder and of lower ones, never a ui/ header. A window
# (a file in a ui/ folder) may include any core header and the windows of its own or a lower
# folder; it reaches a window of a higher folder through the main-window interface instead.
# vostrak (portable/) shares no code with the rest. Prints each offending include; exits 1 if any.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(platform base richtext store schedule views finding exchange links editors app)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

bad=0
report() {
    echo "$1:$2: includes \"$3\" ($4)"
    bad=1
}

for top in "${layers[@]}"; do
    [ -d "$top" ] || continue
    while IFS= read -r file; do
        in_ui=0
        [[ "$file" == */ui/* ]] && in_ui=1
        while IFS=: read -r line include; do
            target=${include%%/*}
            [ -n "${rank[$target]+x}" ] || continue
            if [[ "$include" == */ui/* ]]; then
                if [ $in_ui -eq 0 ]; then
                    report "$file" "$line" "$include" "a core file includes a window"
                elif [ "${rank[$target]}" -gt "${rank[$top]}" ]; then
                    report "$file" "$line" "$include" "a window of a higher folder"
                fi
            elif [ $in_ui -eq 0 ] && [ "${rank[$target]}" -gt "${rank[$top]}" ]; then
                report "$file" "$line" "$include" "a higher layer"
            fi
        done < <(awk '/^[ \t]*#[ \t]*include[ \t]*"/ { s = $0; sub(/^[^"]*"/, "", s); sub(/".*/, "", s); print NR ":" s }' "$file")
    done < <(find "$top" -name '*.h' -o -name '*.cpp' | sort)
done

# vostrak is a program of its own.
while IFS=: read -r file line include; do
    target=${include%%/*}
    if [ -n "${rank[$target]+x}" ]; then
        report "$file" "$line" "$include" "vostrak shares no code with the program"
    fi
done < <(grep -rn --include='*.h' --include='*.cpp' -o '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' portable |
         sed 's/#[[:space:]]*include[[:space:]]*"\([^"]*\)"/\1/' | tr -d ' \t')

# No circle of includes between folders (a folder's windows count as a folder of their own).
edges=$(for top in "${layers[@]}"; do
    [ -d "$top" ] || continue
    find "$top" -name '*.h' -o -name '*.cpp'
done | while IFS= read -r file; do
    from=${file%%/*}
    [[ "$file" == */ui/* ]] && from="$from/ui"
    awk '/^[ \t]*#[ \t]*include[ \t]*"/ { s = $0; sub(/^[^"]*"/, "", s); sub(/".*/, "", s); print s }' "$file" |
        while IFS= read -r include; do
            target=${include%%/*}
            [ -n "${rank[$target]+x}" ] || continue
            [[ "$include" == */ui/* ]] && target="$target/ui"
            [ "$from" != "$target" ] && echo "$from $target"
        done
done | sort -u)
if ! loops=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null) || [ -n "$loops" ]; then
    echo "folders include each other in a circle:"
    printf '%s\n' "$loops"
    bad=1
fi

if [ $bad -ne 0 ]; then
    echo "layering check failed" >&2
    exit 1
fi
echo "layering check passed"
