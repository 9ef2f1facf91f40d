#!/usr/bin/env bash
# The Windows installer (installer/updater.nsi) under wine, in a fresh prefix of its own. makensis
# packs this build's programs into the test's own folder, which goes when the test ends: this
# build trusts the test key, and its installer is for this test only.
#   1. A silent install into a bare drive C: the programs and the install helper byte for byte, the
#      shortcut in the all-users group "TKR & PLX" starting in the install folder, the Add/Remove
#      Programs entry with the version the installed program shows when started from another
#      folder, the install folder recorded for the machine and closed to users; after a second
#      install over it, the silent uninstall leaves drive C: file for file as it was, the user's
#      settings, and no record of the program for the machine.
#   2. Folders others share: a component under the suite's root, an empty group, a program an
#      administrator puts beside the updater, a time the helper recorded. While updater.exe, then
#      vorl-install.exe, is held open an install and the uninstall stop with status 2 and change
#      nothing; afterwards the uninstall takes only what the installer added, and the helper's
#      record stays.
#   3. A folder that everyone could write, chosen with /D=: the install closes it to users and
#      records it; the uninstall leaves it as the install found it but for that. A folder with a
#      file of its own is refused with status 2, and nothing changes.
#   4. A folder whose security cannot be changed: the install stops with status 2 and changes
#      nothing.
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
locked=''
cleanup() {
  [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
  [ -z "$locked" ] || chattr -i "$locked" 2>/dev/null || true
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
held() { run "$facts" in-use "$install_dir\\$1"; }
drive_c="$WINEPREFIX/drive_c"
install_dir='C:\Program Files (x86)\vorl\Updater'
installed="$drive_c/Program Files (x86)/vorl/Updater"
group="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/TKR & PLX"
link='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\TKR & PLX\vorl Updater.lnk'
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\vorl Updater'
settings='HKCU\Software\TallmerePLX\FilePaths'
machine='HKLM\Software\vorl\Updater'

# Drive C: file by file, but for the user's temporary folder: the uninstaller runs from a copy of
# itself there, which the system removes at its next start.
drive_c_files() { (cd "$drive_c" && find . -path './users/*/Temp' -prune -o -printf '%y %p\n' | LC_ALL=C sort); }

# The entries of a file's or folder's DACL that let users change it: those allowing Everyone, Users
# or Authenticated Users to write, append, delete, change the attributes, the permissions or the
# owner, or everything. What wine 8 keeps of a security descriptor set with SetNamedSecurityInfoW
# is only the Unix mode it maps the DACL to: it gives back an owner that is always the Unix user, a
# DACL that is never protected, and entries made from the mode (SYSTEM and the owner full control,
# Everyone what the mode grants others); entries for Users or Authenticated Users leave the mode as
# it is, and TreeResetNamedSecurityInfoW does nothing. So the owner, the protection and what the
# files already in a folder inherit cannot be checked here: what can is that a folder everyone
# could write no longer lets everyone write.
write_rights=$((0x2 | 0x4 | 0x10 | 0x40 | 0x100 | 0x10000 | 0x40000 | 0x80000 | 0x10000000 | 0x40000000))
open_to_users() {
  local security kind sid mask flags
  security=$(run "$facts" security "$1" | tr -d '\r') || fail "cannot read the security of $1"
  while read -r kind sid mask flags; do
    case "$kind $sid" in
      'allow S-1-1-0' | 'allow S-1-5-32-545' | 'allow S-1-5-11')
        if ((mask & write_rights)); then echo "$kind $sid $mask $flags"; fi ;;
    esac
  done <<<"$security"
}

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
for program in updater.exe vorlnet.exe vorl-install.exe; do
  cmp -s "$build/$program" "$installed/$program" || fail "$program is not installed as built"
done
[ -f "$installed/uninstall.exe" ] || fail "no uninstaller in the install folder"
recorded=$(run "$facts" values "$machine" | tr -d '\r') || fail "no record of the program for the machine"
[ "$recorded" = "InstallFolder=$install_dir" ] || fail "the machine's record reads:
$recorded"
open=$(open_to_users "$install_dir") || exit 1
[ -z "$open" ] || fail "users may change the install folder:
$open"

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
run "$facts" values 'HKLM\Software\vorl' >/dev/null && fail "the uninstall left the machine's record of the program"

# 2. Folders the installer finds: a component under the suite's root, the group without links.
mkdir -p "$drive_c/Program Files (x86)/vorl/plx" "$group"
cp "$build/vorlnet.exe" "$drive_c/Program Files (x86)/vorl/plx/plx.exe"
before=$(drive_c_files)
run "$work/vorl-updater-setup.exe" /S || fail "the second silent install ended with status $?"
# The administrator puts Quick Support beside the program; the helper records a build it installed.
cp "$build/vorlnet.exe" "$installed/TeamViewerQS_en-idcr5mw2kq.exe"
issued='plx.exe=2026-12-14T05:37:56Z'
run reg add "$machine" /v plx.exe /d "${issued#*=}" /reg:32 /f >/dev/null 2>&1 || fail "could not record a build for the machine"
installed_files=$(drive_c_files)

# A program held open, as while it runs (the window, or the helper it started): an install over it
# and the uninstall (run in place to give its status) stop, and change nothing.
for program in updater.exe vorl-install.exe; do
  "$tools/wine-run" "$hold" "$install_dir\\$program" 600 &
  holder=$!  # wine-run becomes the holding program
  for _ in $(seq 100); do held "$program" && break; sleep 0.1; done
  held "$program" || fail "$program could not be held open"
  status=0
  run "$work/vorl-updater-setup.exe" /S || status=$?
  [ "$status" = 2 ] || fail "an install while $program is in use ended with status $status, not 2"
  status=0
  run "$facts" run "\"$install_dir\\uninstall.exe\" /S _?=$install_dir" || status=$?
  [ "$status" = 2 ] || fail "an uninstall while $program is in use ended with status $status, not 2"
  kill "$holder"
  wait "$holder" 2>/dev/null || true
  holder=''
  for _ in $(seq 100); do held "$program" || break; sleep 0.1; done
  [ "$(drive_c_files)" = "$installed_files" ] || fail "the install or uninstall stopped by $program changed drive C:"
  run "$facts" values "$entry" >/dev/null || fail "the uninstall stopped by $program took the Add/Remove Programs entry"
done

run "$facts" run "$quiet" || fail "the uninstaller did not run"
after=$(drive_c_files)
expected=$(printf '%s\n%s\n%s\n' "$before" "d ./Program Files (x86)/vorl/Updater" \
  "f ./Program Files (x86)/vorl/Updater/TeamViewerQS_en-idcr5mw2kq.exe" | LC_ALL=C sort)
[ "$after" = "$expected" ] || fail "the uninstall took more or less than the installer added:
$(diff <(echo "$expected") <(echo "$after"))"
run "$facts" values "$entry" >/dev/null && fail "the Add/Remove Programs entry is left"
recorded=$(run "$facts" values "$machine" | tr -d '\r') || fail "the helper's record went with the program"
[ "$recorded" = "$issued" ] || fail "after the uninstall the machine's record reads:
$recorded
instead of:
$issued"

# 3. A folder that was there before, holding a file of its own: refused, as a drive or a shared
# folder would be; nothing changes.
mkdir -p "$drive_c/Tools/shared"
echo 'a note of the user' >"$drive_c/Tools/shared/notes.txt"
before=$(drive_c_files)
status=0
run "$work/vorl-updater-setup.exe" /S '/D=C:\Tools\shared' || status=$?
[ "$status" = 2 ] || fail "the install into a folder holding files of its own ended with status $status, not 2"
[ "$(drive_c_files)" = "$before" ] || fail "the refused install changed drive C:
$(diff <(echo "$before") <(drive_c_files))"
[ "$(run "$facts" values "$machine" | tr -d '\r')" = "$issued" ] || fail "the refused install changed the machine's record"

# An empty folder that was there before, open to everyone, as one a user made.
chosen='C:\Tools\vorl'
mkdir -p "$drive_c/Tools/vorl"
chmod 777 "$drive_c/Tools/vorl"
open=$(open_to_users "$chosen") || exit 1
[ -n "$open" ] || fail "the folder everyone may write does not show as such: the check below would prove nothing"
before=$(drive_c_files)
run "$work/vorl-updater-setup.exe" /S "/D=$chosen" || fail "the install into $chosen ended with status $?"
cmp -s "$build/vorl-install.exe" "$drive_c/Tools/vorl/vorl-install.exe" || fail "vorl-install.exe is not installed as built in $chosen"
open=$(open_to_users "$chosen") || exit 1
[ -z "$open" ] || fail "users may still change $chosen:
$open"
recorded=$(run "$facts" values "$machine" | tr -d '\r')
expected=$(printf 'InstallFolder=%s\n%s\n' "$chosen" "$issued")
[ "$recorded" = "$expected" ] || fail "after the install into $chosen the machine's record reads:
$recorded"
run "$facts" run "\"$chosen\\uninstall.exe\" /S" || fail "the uninstaller in $chosen did not run"
[ "$(drive_c_files)" = "$before" ] || fail "the uninstall from $chosen left drive C: otherwise than the install found it:
$(diff <(echo "$before") <(drive_c_files))"
[ "$(run "$facts" values "$machine" | tr -d '\r')" = "$issued" ] || fail "the uninstall from $chosen left the machine's record otherwise"

# 4. A folder whose security cannot be changed, as one an administrator cannot take over: here the
# host's immutable attribute makes wine's SetNamedSecurityInfoW fail.
locked="$drive_c/Locked"
mkdir "$locked"
chmod 777 "$locked"
if chattr +i "$locked" 2>/dev/null; then
  before=$(drive_c_files)
  status=0
  run "$work/vorl-updater-setup.exe" /S '/D=C:\Locked' || status=$?
  [ "$status" = 2 ] || fail "the install into a folder it cannot close to users ended with status $status, not 2"
  [ "$(drive_c_files)" = "$before" ] || fail "the stopped install changed drive C:
$(diff <(echo "$before") <(drive_c_files))"
  run "$facts" values "$entry" >/dev/null && fail "the stopped install registered itself in Add/Remove Programs"
  [ "$(run "$facts" values "$machine" | tr -d '\r')" = "$issued" ] || fail "the stopped install changed the machine's record"
else
  echo "not checked: an install into a folder it cannot close to users (the host refuses the immutable attribute)"
fi
[ -z "$(ls -A "$HOME")" ] || fail "wine wrote into the user's home:
$(cd "$HOME" && find . -mindepth 1)"
echo "1 passed, 0 failed"
