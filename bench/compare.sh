#!/usr/bin/env bash
# The whole-process jobs of divaveviv-cli side by side with tools that do the same work on the same
# bytes, each run alternating with its yardstick (ours, theirs, ours, ...), and the ratio printed:
#
#   load        divaveviv-cli check DB             against  cat DB
#   save        divaveviv-cli resave DB OUT        against  dd if=DB of=OUT conv=fsync  (and cp DB OUT)
#   encrypt     divaveviv-cli encrypt DB OUT       against  openssl enc -aes-256-cbc
#   decrypt     divaveviv-cli decrypt ENC OUT      against  openssl enc -d -aes-256-cbc
#   csv import  divaveviv-cli import-csv DB CSV    against  abook --convert (csv to its own format)
#   memory      peak resident memory of "check" against the file's size (needs /usr/bin/time)
#
# A ratio is the median over the runs of ours/theirs taken pair by pair, so a machine that speeds up
# or slows down during the runs affects both sides alike; below 1 means faster than the yardstick.
#
# Usage: bench/compare.sh [-n RUNS] [-s SIZES] [-b BUILD_DIR]
#   -n RUNS       pairs of runs per job (default 5, after one warm-up pair)
#   -s SIZES      item counts, comma-separated (default 10000,100000,1000000); CSV import runs at
#                 10000 and 100000 contacts only
#   -b BUILD_DIR  the Release build (default build-bench, else build)
#
# The databases are the benchmarks' own (bench/bench_data.cpp), kept in DIVAVEVIV_BENCH_CACHE; the
# script has bench_database and bench_csv write any that are missing. A million items need several
# gigabytes of memory and about 1.8 GB of disk for each copy.
set -euo pipefail

runs=5
sizes=10000,100000,1000000
build=""
while getopts "n:s:b:h" option; do
    case $option in
    n) runs=$OPTARG ;;
    s) sizes=$OPTARG ;;
    b) build=$OPTARG ;;
    *)
        sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
        exit 2
        ;;
    esac
done

here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "$build" ]; then
    for candidate in "$here/build-bench" "$here/build"; do
        if [ -x "$candidate/cli/divaveviv-cli" ]; then
            build=$candidate
            break
        fi
    done
fi
cli=${build:+$build/cli/divaveviv-cli}
if [ -z "$cli" ] || [ ! -x "$cli" ]; then
    echo "compare.sh: no divaveviv-cli; build first (cmake -S . -B build-bench -G Ninja" \
        "-DCMAKE_BUILD_TYPE=Release && cmake --build build-bench)" >&2
    exit 1
fi
if [ -z "${DIVAVEVIV_BENCH_CACHE:-}" ]; then
    echo "compare.sh: set DIVAVEVIV_BENCH_CACHE to a folder for the benchmark databases" >&2
    exit 1
fi
cache=$DIVAVEVIV_BENCH_CACHE
mkdir -p "$cache"

missing=()
for tool in cat dd cp openssl abook; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
have_time=yes
[ -x /usr/bin/time ] || {
    have_time=no
    missing+=("/usr/bin/time (package time)")
}
if [ ${#missing[@]} -gt 0 ]; then
    echo "compare.sh: missing ${missing[*]}; the jobs that need them are left out" \
        "(apt-get install openssl abook time)" >&2
fi
has() { command -v "$1" >/dev/null; }

password=compare-password
scratch=$(mktemp -d "$cache/compare.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Seconds since the epoch, to the microsecond, without starting a process.
now() { echo "${EPOCHREALTIME/,/.}"; }

# run_pair NAME 'OURS' 'THEIRS' ['PREPARE']: alternating runs; PREPARE (untimed) before each run of
# ours. Prints the medians and the median of the pairwise ratios.
run_pair() {
    local name=$1 ours=$2 theirs=$3 prepare=${4:-true}
    local i t0 t1 a b ratios="" as="" bs=""
    for ((i = 0; i <= runs; i++)); do
        eval "$prepare"
        t0=$(now)
        eval "$ours" >/dev/null 2>>"$scratch/errors" || {
            echo "  $name: ours failed: $(tail -n 3 "$scratch/errors")" >&2
            return
        }
        t1=$(now)
        a=$(awk -v x="$t0" -v y="$t1" 'BEGIN { printf "%.6f", y - x }')
        t0=$(now)
        eval "$theirs" >/dev/null 2>>"$scratch/errors" || {
            echo "  $name: yardstick failed: $(tail -n 3 "$scratch/errors")" >&2
            return
        }
        t1=$(now)
        b=$(awk -v x="$t0" -v y="$t1" 'BEGIN { printf "%.6f", y - x }')
        [ "$i" -eq 0 ] && continue # warm-up
        as+="$a "
        bs+="$b "
        ratios+="$(awk -v x="$a" -v y="$b" 'BEGIN { printf "%.6f", x / y }') "
    done
    local ma mb mr
    ma=$(median $as)
    mb=$(median $bs)
    mr=$(median $ratios)
    printf "  %-34s %7.3f  (ours %.3f s, yardstick %.3f s)\n" "$name" "$mr" "$ma" "$mb"
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The key the container derives from a password is ours; openssl gets a key of the same length.
key=$(printf '%s' "0123456789abcdef0123456789ABCDEF" | od -An -tx1 | tr -d ' \n')
iv=00000000000000000000000000000000

make_databases() {
    local n=$1
    if [ ! -s "$cache/bench_v1_$n.organizer" ] || [ ! -s "$cache/bench_v1_$n.encrypted" ]; then
        echo "  (writing the databases of $n items)"
        "$build/bench/bench_database" --benchmark_filter="^BM_Files/$n\$" >/dev/null
    fi
}

make_csv() {
    local n=$1
    if [ ! -s "$cache/bench_contacts_$n.csv" ] || [ ! -s "$cache/bench_empty_database/_main_data.organizer" ]; then
        echo "  (writing the CSV file of $n contacts)"
        "$build/bench/bench_csv" --benchmark_filter="^BM_CsvFile/$n\$" >/dev/null
    fi
}

echo "ratios: ours / yardstick, median of $runs alternating pairs (below 1: faster)"
IFS=, read -r -a size_list <<<"$sizes"
for n in "${size_list[@]}"; do
    echo
    echo "$n items"
    make_databases "$n"
    db=$cache/bench_v1_$n.organizer
    enc=$cache/bench_v1_$n.encrypted
    bytes=$(stat -c %s "$db")
    awk -v b="$bytes" 'BEGIN { printf "  file: %.1f MB\n", b / 1e6 }'

    run_pair "load: check / cat" "'$cli' check '$db'" "cat '$db'"
    run_pair "save: resave / dd conv=fsync" "'$cli' resave '$db' '$scratch/resaved'" \
        "dd if='$db' of='$scratch/dd' bs=1M conv=fsync status=none"
    run_pair "save: resave / cp" "'$cli' resave '$db' '$scratch/resaved'" "cp '$db' '$scratch/cp'"
    rm -f "$scratch/resaved" "$scratch/dd" "$scratch/cp"
    if has openssl; then
        run_pair "encrypt: encrypt / openssl enc" \
            "echo '$password' | '$cli' --password-stdin encrypt '$db' '$scratch/enc'" \
            "openssl enc -aes-256-cbc -K $key -iv $iv -in '$db' -out '$scratch/openssl.enc'"
        run_pair "decrypt: decrypt / openssl enc -d" \
            "echo '$password' | '$cli' --password-stdin decrypt '$scratch/enc' '$scratch/dec'" \
            "openssl enc -d -aes-256-cbc -K $key -iv $iv -in '$scratch/openssl.enc' -out '$scratch/openssl.dec'"
        rm -f "$scratch/enc" "$scratch/dec" "$scratch/openssl.enc" "$scratch/openssl.dec"
    fi
    if [ "$have_time" = yes ]; then
        peak=$(/usr/bin/time -f %M "$cli" check "$db" 2>&1 >/dev/null | tail -n 1)
        awk -v k="$peak" -v b="$bytes" \
            'BEGIN { printf "  %-34s %7.3f  (%.0f MB for a %.0f MB file)\n", "memory: peak / file size", k * 1024 / b, k * 1024 / 1e6, b / 1e6 }'
    fi

    if [ "$n" -le 100000 ] && has abook; then
        make_csv "$n"
        csv=$cache/bench_contacts_$n.csv
        # The import goes into an empty database, copied afresh before every run.
        empty=$cache/bench_empty_database
        # The fields abook keeps of these rows (name, e-mail, phones, company), to the contact's.
        maps=(--map 1=org_title --map 4=Company --map "5=[Personal] E-mails" --map "6=[Personal] Phone"
            --map "7=[Personal] Mobile phone" --map "11=[Business] Phone")
        run_pair "csv import: import-csv / abook" \
            "'$cli' import-csv '$scratch/db' '$csv' $(printf "'%s' " "${maps[@]}")" \
            "rm -f '$scratch/abook'; abook --convert --informat csv --infile '$csv' --outformat abook --outfile '$scratch/abook'" \
            "rm -rf '$scratch/db'; cp -r '$empty' '$scratch/db'"
    fi
done
