#!/usr/bin/env bash
# Checks the Debian package as a user would meet it.
#
#   check_package.sh build BUILD_DIR DEB
#       `cmake --build BUILD_DIR --target package` must leave DEB.
#   check_package.sh contents DEB SOURCE_DIR VERSION
#       The files, their modes and owners, the control fields, the dependency
#       list, the changelog's version, the copyright file and the AppStream
#       metadata.
#   check_package.sh lintian DEB
#       No lintian error or warning (informational tags are shown).
#   check_package.sh apt DEB
#       apt resolves every dependency from Debian's archive, and nothing gets
#       installed.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check_build() {
    local build=$1 deb=$2
    rm -f "$deb"
    cmake --build "$build" --target package
    [ -f "$deb" ] || fail "the package target did not leave $deb"
}

# Every file the package holds, with its mode and owner. Directories are
# checked apart: all must be 0755 root/root.
expected_files() {
    cat <<'EOF'
-rwxr-xr-x root/root ./usr/bin/PVorbel
-rw-r--r-- root/root ./usr/share/applications/PVorbel.desktop
-rw-r--r-- root/root ./usr/share/doc/pvorbel/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/pvorbel/copyright
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/PVorbel.svg
-rw-r--r-- root/root ./usr/share/man/man1/PVorbel.1.gz
-rw-r--r-- root/root ./usr/share/metainfo/PVorbel.metainfo.xml
EOF
}

# The package names of a Depends field, alternatives included, without
# version constraints.
depends_names() {
    tr ',|' '\n\n' | sed 's/(.*)//; s/:any//; s/^ *//; s/ *$//' | sed '/^$/d' | sort -u
}

# owner_of PATH: the package that ships the file. On a merged /usr, dpkg may
# know it under /lib rather than /usr/lib, or by its link's name.
owner_of() {
    local real candidate
    real=$(readlink -f "$1")
    for candidate in "$1" "$real" "${1#/usr}" "${real#/usr}" "/usr$1" "/usr$real"; do
        dpkg -S "$candidate" 2>/dev/null | cut -d: -f1 | head -n1 | grep . && return 0
    done
    fail "no package ships $1"
}

# The packages that own the shared libraries an ELF file names directly.
needed_owners() {
    local elf=$1 lib path
    local ldd_out
    ldd_out=$(ldd "$elf")
    if grep -q 'not found' <<<"$ldd_out"; then
        fail "$elf needs a library this machine lacks:"$'\n'"$ldd_out"
    fi
    for lib in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(awk -v lib="$lib" '$1 == lib && $2 == "=>" { print $3 }' <<<"$ldd_out")
        [ -n "$path" ] || fail "ldd does not resolve $lib for $elf"
        owner_of "$path"
    done | sort -u
}

# appstreamcli fails a desktop application whose ID is not a reverse domain
# name (cid-desktopapp-is-not-rdns). The program owns no domain, and a
# reverse-domain ID would claim one; its ID is the name it is installed
# under, as for the desktop entry. That one warning is shown as information.
appstream_validate() {
    appstreamcli validate --no-net --pedantic --override=cid-desktopapp-is-not-rdns=info "$@"
}

check_contents() {
    local deb=$1 src=$2 version=$3

    echo "== control fields"
    local field want got
    for field in Package:pvorbel Version:"$version" Architecture:"$(dpkg --print-architecture)"; do
        want=${field#*:}
        got=$(dpkg-deb -f "$deb" "${field%%:*}")
        [ "$got" = "$want" ] || fail "${field%%:*}: expected '$want', found '$got'"
    done

    echo "== files, modes and owners"
    dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' >"$work/listing"
    grep -v '^d' "$work/listing" | sort >"$work/files"
    expected_files | sort >"$work/expected"
    diff -u "$work/expected" "$work/files" || fail "the package's files differ from the list above"
    if grep '^d' "$work/listing" | grep -v '^drwxr-xr-x root/root '; then
        fail "directories that are not 0755 root/root (above)"
    fi

    dpkg-deb -x "$deb" "$work/root"
    local program=$work/root/usr/bin/PVorbel

    echo "== dependencies"
    # Exactly the owners of the libraries the program names, and a Japanese
    # font for the window's texts: nothing the build or the tests need.
    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    grep -q '\bfonts-monapo | fonts-ipafont-gothic\b' <<<"$depends" ||
        fail "Depends lacks the alternative 'fonts-monapo | fonts-ipafont-gothic'"
    { needed_owners "$program"; printf '%s\n' fonts-monapo fonts-ipafont-gothic; } |
        sort -u >"$work/want-depends"
    depends_names <<<"$depends" >"$work/depends"
    diff -u "$work/want-depends" "$work/depends" ||
        fail "Depends names other packages than the program's libraries and the fonts"
    # Qt loads its X11 platform plugin at run time, so no library names it;
    # the package that ships it must be a dependency all the same.
    local plugin_owner
    plugin_owner=$(dpkg -S '*/qt6/plugins/platforms/libqxcb.so' | cut -d: -f1 | head -n1)
    [ -n "$plugin_owner" ] || fail "no package on this machine ships Qt's xcb platform plugin"
    grep -qx "$plugin_owner" "$work/depends" ||
        fail "Depends lacks $plugin_owner, which ships Qt's xcb platform plugin"

    echo "== changelog"
    local top
    top=$(zcat "$work/root/usr/share/doc/pvorbel/changelog.gz" >"$work/changelog" &&
        dpkg-parsechangelog -l "$work/changelog" -S Version)
    [ "$top" = "$version" ] || fail "the changelog's latest entry is $top, the package is $version"

    echo "== copyright file"
    # Lintian reads the machine-readable format only in source packages, so
    # python3-debian's parser does it here; the terms must be LICENSE's.
    /usr/bin/python3 - "$work/root/usr/share/doc/pvorbel/copyright" "$src/LICENSE" <<'PY' ||
import sys
from debian.copyright import Copyright

with open(sys.argv[1], encoding="utf-8") as f:
    copyright = Copyright(f, strict=True)
with open(sys.argv[2], encoding="utf-8") as f:
    licence = " ".join(f.read().split())
standalone = {p.license.synopsis: p.license.text for p in copyright.all_license_paragraphs()}
for files in copyright.all_files_paragraphs():
    name = files.license.synopsis
    text = files.license.text or standalone.get(name)
    if not text:
        sys.exit(f"no licence text for '{name}' (Files: {' '.join(files.files)})")
    if " ".join(text.split()) not in licence:
        sys.exit(f"the licence text of '{name}' is not LICENSE's")
    if files.copyright not in licence:
        sys.exit(f"the notice '{files.copyright}' is not LICENSE's")
PY
        fail "the copyright file is not machine-readable or not under LICENSE's terms"

    echo "== AppStream metadata"
    appstream_validate "$work/root/usr/share/metainfo/PVorbel.metainfo.xml" ||
        fail "appstreamcli rejects the installed metainfo"
    # The launchable desktop entry and the icon as the tree holds them.
    appstreamcli validate-tree --no-net --override=cid-desktopapp-is-not-rdns=info \
        "$work/root" || fail "appstreamcli rejects the installed tree"
    # The screenshot entry of a release that names the public address of the
    # README's screenshot (an address reserved for examples here).
    cmake -DOUT="$work/with-screenshot.xml" -DSCREENSHOT_URL=https://example.org/screenshot.png \
        -P "$src/packaging/WriteMetainfo.cmake"
    appstream_validate "$work/with-screenshot.xml" ||
        fail "appstreamcli rejects the metainfo with a screenshot"
    grep -q '<image type="source">https://example.org/screenshot.png</image>' \
        "$work/with-screenshot.xml" || fail "the screenshot's address is not in the metainfo"
    local caption
    caption=$(sed -n 's|.*<caption>\(.*\)</caption>.*|\1|p' "$work/with-screenshot.xml")
    grep -qF "![$caption](docs/screenshot.png)" "$src/README.md" ||
        fail "the screenshot's caption '$caption' is not the README's for docs/screenshot.png"
    echo "contents: all checks passed"
}

check_lintian() {
    local deb=$1
    lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$deb" ||
        fail "lintian reports errors or warnings (above)"
    echo "lintian: no errors or warnings"
}

check_apt() {
    local deb=$1
    local before after
    before=$(dpkg-query -W -f='${db:Status-Abbrev} ${Version}' pvorbel 2>/dev/null || true)

    echo "== apt-get install --simulate on this machine"
    apt-get install --simulate "$deb" >"$work/here" 2>&1 || {
        cat "$work/here"
        fail "apt-get cannot install the package here"
    }
    grep '^Inst ' "$work/here" || true
    grep -q '^Inst pvorbel ' "$work/here" ||
        fail "apt-get would not install pvorbel (is it installed already?)"

    # On this machine every dependency may be installed already, so apt also
    # resolves the package against an empty system: all it needs must come
    # from Debian's archive.
    echo "== apt-get install --simulate on an empty system"
    : >"$work/empty-status"
    apt-get install --simulate -o Dir::State::status="$work/empty-status" "$deb" \
        >"$work/empty" 2>&1 || {
        cat "$work/empty"
        fail "apt-get cannot resolve the package's dependencies from the archive"
    }
    grep -q '^Inst pvorbel ' "$work/empty" || fail "apt-get would not install pvorbel"
    local foreign
    foreign=$(grep '^Inst ' "$work/empty" | grep -v '^Inst pvorbel ' |
        grep -Ev '^Inst [^ ]+ \([^ ]+ Debian(-Security)?:' || true)
    [ -z "$foreign" ] || fail "packages that would not come from Debian:"$'\n'"$foreign"
    echo "$(grep -c '^Inst ' "$work/empty") packages, all from Debian but pvorbel itself"

    after=$(dpkg-query -W -f='${db:Status-Abbrev} ${Version}' pvorbel 2>/dev/null || true)
    [ "$before" = "$after" ] || fail "pvorbel's state changed from '$before' to '$after'"
    echo "apt: all checks passed"
}

command=${1:-}
shift || true
case $command in
build) check_build "$@" ;;
contents) check_contents "$@" ;;
lintian) check_lintian "$@" ;;
apt) check_apt "$@" ;;
*)
    echo "usage: $0 build|contents|lintian|apt ARGS..." >&2
    exit 2
    ;;
esac
