#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: tst_version.sh <build dir> <source dir>
# Every place that shows the version shows that of the changelog's latest entry: the package
# names in the README; on Linux every program's --version, the Debian package's file name and
# Version field, the manual pages and the newest AppStream release; for Windows the zip's and the
# installer's names, the version the installer records, and every program's version resources
# (fixed and string versions in the Czech and English tables, beside the copyright line of
# LICENSE).
# Exit status 77 (reported as skipped): a tool a row needs is not installed.
set -euo pipefail
build=$1 source=$2
# shellcheck source=../../scripts/lib/programs.sh
source "$source/scripts/lib/programs.sh"
mapfile -t entries < <(programs)
mapfile -t names < <(program_names)
work=$(mktemp -d "$build/version-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

version=$(sed -n '1s/^vector-geometry (\([^)]*\)).*/\1/p' "$source/data/changelog")
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "FAIL: data/changelog's first line: '$version'"; exit 1; }
copyright=$(grep -m1 '^Copyright ' "$source/LICENSE")
echo "the changelog's version: $version"
# row <what> <shown> <expected>
row() {
    if [[ $2 == "$3" ]]; then
        printf 'ok:   %-44s %s\n' "$1" "$2"
    else
        printf 'FAIL: %-44s %s, not %s\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}
# shellcheck source=../support/checks.sh
source "$source/tests/support/checks.sh"
package() { # <generator>: the package's file
    "${CPACK:-cpack}" -G "$1" --config "$build/CPackConfig.cmake" -B "$work/$1" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log"; exit 1; }
    ls "$work/$1"/vector-geometry[-_]*
}

# The packages the README names, which a release renames there.
while read -r name; do
    row "README's $name..." "${name#vector-geometry?}" "$version"
done < <(grep -o 'vector-geometry[-_][0-9][0-9.]*[0-9]' "$source/README.md" | sort -u)

if [[ -f $build/bin/${names[0]}.exe ]]; then
    need wrestool icoutils
    need makensis nsis
    # The strings of a version resource as "<table> <key> <value>" lines. In its UTF-16 each
    # table's and key's name follows its type word 1 (text), its value follows the name.
    strings_of() {
        wrestool -x --raw --type=16 "$1" | iconv -f UTF-16LE -t UTF-8 | tr '\0' '\n' | awk '
            /^04[0-9A-Fa-f]+$/ { table = $0; next } # NSIS gives the table name type 0
            /\001/ { sub(/.*\001/, ""); if ($0 ~ /^04[0-9A-Fa-f]+$/) table = $0; else key = $0; next }
            key != "" && $0 != "" { print table, key, $0; key = "" }'
    }
    # The fixed version: the two words after VS_FIXEDFILEINFO's signature, high word first.
    fixed_of() {
        local hex
        hex=$(wrestool -x --raw --type=16 "$1" | od -An -v -tx1 | tr -d ' \n')
        hex=${hex#*bd04effe}
        local ms=${hex:8:8} ls=${hex:16:8}
        printf '%d.%d.%d.%d' "0x${ms:6:2}${ms:4:2}" "0x${ms:2:2}${ms:0:2}" "0x${ls:6:2}${ls:4:2}" \
            "0x${ls:2:2}${ls:0:2}"
    }
    for program in "${names[@]}"; do
        exe=$build/bin/$program.exe
        row "$program.exe FILEVERSION" "$(fixed_of "$exe")" "$version.0"
        strings_of "$exe" >"$work/strings"
        for table in 040504B0:cs 040904B0:en; do
            for key in FileVersion ProductVersion LegalCopyright; do
                shown=$(sed -n "s/^${table%:*} $key //p" "$work/strings")
                want=$version
                [[ $key == LegalCopyright ]] && want=$copyright
                row "$program.exe $key (${table#*:})" "$shown" "$want"
            done
        done
    done
    row "zip" "$(basename "$(package ZIP)")" "vector-geometry-$version-windows-x64.zip"
    installer=$(package NSIS)
    row "installer" "$(basename "$installer")" "vector-geometry-$version-windows-x64.exe"
    # What the installer records in the uninstall entry (DisplayVersion) and the name it shows.
    script=$work/NSIS/_CPack_Packages/win64/NSIS/project.nsi
    row "installer's VERSION" "$(sed -n 's/^ *!define VERSION "\(.*\)"$/\1/p' "$script")" "$version"
    # shellcheck disable=SC2016 # $(ProductName) is NSIS's language string, meant literally
    row "installer's display name" "$(grep -o '"$(ProductName) [^"]*"' "$script" | head -1 | tr -d '"')" \
        "\$(ProductName) $version"
    # NSIS names its tables by the languages' ANSI code pages.
    strings_of "$installer" >"$work/strings"
    for table in 040504e2:cs 040904e4:en; do
        for key in FileVersion ProductVersion; do
            row "installer $key (${table#*:})" "$(sed -n "s/^${table%:*} $key //p" "$work/strings")" \
                "$version"
        done
    done
else
    need dpkg-deb dpkg
    need dpkg-shlibdeps dpkg-dev
    need file file
    for entry in "${entries[@]}"; do
        read -r program dir _ <<<"$entry"
        row "$program --version" "$("$build/$dir/$program" --version)" "$program $version"
    done
    deb=$(package DEB)
    row ".deb" "$(basename "$deb")" "vector-geometry_${version}_$(dpkg --print-architecture).deb"
    row "dpkg-deb -f Version" "$(dpkg-deb -f "$deb" Version)" "$version"
    dpkg-deb -x "$deb" "$work/root"
    for program in "${names[@]}"; do
        row "$program.1 footer" "$(zcat "$work/root/usr/share/man/man1/$program.1.gz" |
            sed -n 's/^\.TH [A-Z]* 1 [0-9-]* "\([^"]*\)".*/\1/p')" "vector-geometry $version"
    done
    for metainfo in "$work"/root/usr/share/metainfo/*.xml; do
        row "$(basename "$metainfo" .metainfo.xml) newest release" \
            "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -1)" "$version"
    done
fi
exit $((failures > 0))
