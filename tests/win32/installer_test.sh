#!/usr/bin/env bash
# The Windows installer (installer/updater.nsi) under wine, in a fresh prefix of its own. makensis
# packs this build's programs into the test's own folder, which goes when the test ends: this
# build trusts the test key, and its installer is for this test only.
#   1. A silent install into a bare drive C: the programs byte for byte, the shortcut in the
#      all-users group "TKR & PLX" starting in the install folder, the Add/Remove Programs entry
#      with the version the installed program shows when started from another folder; after a
#      second install over it, the silent uninstall leaves drive C: file for file as it was, and
#      the user's settings.
#   2. Folders others share: a component under the suite's root, an empty group, a program an
#      administrator puts beside the updater. While updater.exe is held open an install and the
#      uninstall stop with status 2 and change nothing; afterwards the uninstall takes only what
#      the installer added.
# installer_test.sh BUILD_DIR SOURCE_DIR INSTALLER_FACTS HOLD_FILE
set -euo pipefail

build=$1
source=$2
facts=$3
hold=$4
tools="$source/tools"
work=$(mktemp -d "$build/installer-test.XXXXXX")
export WINEPREFIX="$work/prefix"
# A home of the test's own, which must stay empty: nothing of the prefix or of the shortcut reaches
# the host's desktop.
export HOME="$work/home"
mkdir "$HOME"
holder=''
cleanup() {
  [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT  # a test ended from outside cleans up too
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

run() { "$tools/wine-run" "$@"; }
held() { run "$facts" in-use "$install_dir\\updater.exe"; }
drive_c="$WINEPREFIX/drive_c"
install_dir='C:\Program Files (x86)\vorl\Updater'
installed="$drive_c/Program Files (x86)/vorl/Updater"
group="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/TKR & PLX"
link='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\TKR & PLX\vorl Updater.lnk'
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\vorl Updater'
settings='HKCU\Software\TallmerePLX\FilePaths'

# Drive C: file by file, but for the user's temporary folder: the uninstaller runs from a copy of
# itself there, which the system removes at its next start.
drive_c_files() { (cd "$drive_c" && find . -path './users/*/Temp' -prune -o -printf '%y %p\n' | LC_ALL=C sort); }

makensis -V2 -DPROGRAMS="$build" -DOUTFILE="$work/vorl-updater-setup.exe" "$source/installer/updater.nsi" ||
  fail "makensis could not make the installer"
run reg add "$settings" /v SMTPHost /d 127.0.0.1 /f >/dev/null 2>&1 || fail "could not lay out the user's settings"
# One wine server for the rest of the test, so that each command starts at once: the one that
# made the prefix ends first.
wineserver -w
wineserver -p

# 1. A bare drive C:.
before=$(drive_c_files)
run "$work/vorl-updater-setup.exe" /S || fail "the silent install ended with status $?"
for program in updater.exe vorlnet.exe; do
  cmp -s "$build/$program" "$installed/$program" || fail "$program is not installed as built"
done
[ -f "$installed/uninstall.exe" ] || fail "no uninstaller in the install folder"

shortcut=$(run "$facts" shortcut "$link" | tr -d '\r') || fail "no shortcut \"vorl Updater\" in the group \"TKR & PLX\""
expected=$(printf 'target %s\nfolder %s\narguments \n' "$install_dir\\updater.exe" "$install_dir")
[ "$shortcut" = "$expected" ] || fail "the shortcut reads:
$shortcut
instead of:
$expected"

# The installed program, started from another folder, shows its build in the about box.
printf 'click HelpAboutItem\ndump\n' >"$work/about.script"
shown=$(cd "$work" && VORL_UPDATE_URL=http://127.0.0.1:9/ run "$install_dir\\updater.exe" --headless \
  --script "Z:$work/about.script" | tr -d '\r') || fail "the installed program did not run its script:
$shown"
version=$(sed -n 's/^control VersionNumber .* text=//p' <<<"$shown")
[ -n "$version" ] || fail "the about box shows no build:
$shown"

values=$(run "$facts" values "$entry" | tr -d '\r') || fail "no entry \"vorl Updater\" in Add/Remove Programs"
for line in 'DisplayName=vorl Updater' "DisplayVersion=$version" 'Publisher=vorl Software' \
  "DisplayIcon=$install_dir\\updater.exe,0" "InstallLocation=$install_dir" \
  "UninstallString=\"$install_dir\\uninstall.exe\"" "QuietUninstallString=\"$install_dir\\uninstall.exe\" /S" \
  'NoModify=1' 'NoRepair=1'; do
  grep -Fxq -- "$line" <<<"$values" || fail "the entry lacks $line:
$values"
done

# Installed again over itself, as a new build is: the uninstall below must still take away the
# folders the first install made.
run "$work/vorl-updater-setup.exe" /S || fail "the install over the installed program ended with status $?"

# Uninstalled as Add/Remove Programs does it without asking: its command line as it is written,
# waited for with the copy of itself the uninstaller goes on in.
quiet=$(sed -n 's/^QuietUninstallString=//p' <<<"$values")
run "$facts" run "$quiet" || fail "the uninstaller did not run"
after=$(drive_c_files)
[ "$after" = "$before" ] || fail "the uninstall left drive C: otherwise than it was:
$(diff <(echo "$before") <(echo "$after"))"
run "$facts" values "$entry" >/dev/null && fail "the Add/Remove Programs entry is left"
run "$facts" values "$settings" | tr -d '\r' | grep -Fxq 'SMTPHost=127.0.0.1' || fail "the user's settings went with the program"

# 2. Folders the installer finds: a component under the suite's root, the group without links.
mkdir -p "$drive_c/Program Files (x86)/vorl/plx" "$group"
cp "$build/vorlnet.exe" "$drive_c/Program Files (x86)/vorl/plx/plx.exe"
before=$(drive_c_files)
run "$work/vorl-updater-setup.exe" /S || fail "the second silent install ended with status $?"
# The administrator puts Quick Support beside the program.
cp "$build/vorlnet.exe" "$installed/TeamViewerQS_en-idcr5mw2kq.exe"
installed_files=$(drive_c_files)

# updater.exe held open, as while it runs: an install over it and the uninstall (run in place to
# give its status) stop, and change nothing.
"$tools/wine-run" "$hold" "$install_dir\\updater.exe" 600 &
holder=$!  # wine-run becomes the holding program
for _ in $(seq 100); do held && break; sleep 0.1; done
held || fail "updater.exe could not be held open"
status=0
run "$work/vorl-updater-setup.exe" /S || status=$?
[ "$status" = 2 ] || fail "an install while updater.exe is in use ended with status $status, not 2"
status=0
run "$facts" run "\"$install_dir\\uninstall.exe\" /S _?=$install_dir" || status=$?
[ "$status" = 2 ] || fail "an uninstall while updater.exe is in use ended with status $status, not 2"
kill "$holder"
wait "$holder" 2>/dev/null || true
holder=''
for _ in $(seq 100); do held || break; sleep 0.1; done
[ "$(drive_c_files)" = "$installed_files" ] || fail "the stopped install or uninstall changed drive C:"
run "$facts" values "$entry" >/dev/null || fail "the stopped uninstall took the Add/Remove Programs entry"

run "$facts" run "$quiet" || fail "the uninstaller did not run"
after=$(drive_c_files)
expected=$(printf '%s\n%s\n%s\n' "$before" "d ./Program Files (x86)/vorl/Updater" \
  "f ./Program Files (x86)/vorl/Updater/TeamViewerQS_en-idcr5mw2kq.exe" | LC_ALL=C sort)
[ "$after" = "$expected" ] || fail "the uninstall took more or less than the installer added:
$(diff <(echo "$expected") <(echo "$after"))"
run "$facts" values "$entry" >/dev/null && fail "the Add/Remove Programs entry is left"
[ -z "$(ls -A "$HOME")" ] || fail "wine wrote into the user's home:
$(cd "$HOME" && find . -mindepth 1)"
echo "1 passed, 0 failed"
