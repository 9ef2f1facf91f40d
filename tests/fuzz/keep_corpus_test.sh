#!/usr/bin/env bash
# keep_corpus_test.sh SOURCE_DIR BUILD_DIR: KEEP=1 bench/fuzz.sh keeps campaign inputs and no seed,
# the count it prints is the folder's, a second keep drops nothing the folder holds (an input of
# its own included), and a failed merge exits 3 with the folder as it was.
set -euo pipefail
root=$1 build=$2
target=fuzz_uri
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
campaign=$work/corpora/$target/corpus
seeds=$build/tests/fuzz/$target.seeds
kept=$work/kept/$target

fail() { echo "FAIL: $*" >&2; exit 1; }
keep() { RUNS=0 KEEP=1 BUILD="$build" CORPORA="$work/corpora" KEPT="$work/kept" "$root/bench/fuzz.sh" "$target"; }
listing() { (cd "$kept" && find . -type f -print0 | xargs -0 sha1sum | LC_ALL=C sort); }

# A campaign that found what the tree keeps, and ran the seeds too.
mkdir -p "$campaign"
cp "$root/tests/fuzz/corpus/$target"/* "$seeds"/* "$campaign/"

output=$(keep) || fail "the first keep exited $?"
count=$(find "$kept" -type f | wc -l)
[ "$count" -gt 0 ] || fail "nothing was kept"
grep -qxF "$target: kept $count inputs in $kept" <<<"$output" || fail "the count shown is not the folder's $count: $output"
for input in "$kept"/*; do
  cmp -s "$input" "$campaign/$(basename "$input")" || fail "$(basename "$input") is no campaign input"
done
for seed in "$seeds"/*; do
  [ ! -e "$kept/$(basename "$seed")" ] || fail "the seed $(basename "$seed") was kept"
done

cp "$(find "$seeds" -type f | head -n1)" "$kept/kept-by-hand"
before=$(listing)
keep >/dev/null || fail "the second keep exited $?"
dropped=$(LC_ALL=C comm -23 <(echo "$before") <(listing))
[ -z "$dropped" ] || fail "the second keep dropped or changed: $dropped"

# A merge that cannot write its log fails, and the folder stays as it was.
before=$(listing)
rm "$work/corpora/$target/merge.log"
mkdir "$work/corpora/$target/merge.log"
status=0
keep >/dev/null 2>"$work/stderr" || status=$?
[ "$status" = 3 ] || fail "a failed merge exited $status, not 3"
grep -qF "$target: the merge failed, the tree's corpus is unchanged" "$work/stderr" || fail "no word of the failed merge"
[ "$(listing)" = "$before" ] || fail "a failed merge changed the folder"
echo PASS
