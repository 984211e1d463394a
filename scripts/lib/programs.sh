# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The programs of data/programs, for scripts and tests.
# programs: one line per program, "<name> <folder> <app id> <id>", the id being the app id's
#     last part; read it with  while read -r program dir app_id id; do ...; done < <(programs)
# program_names, program_ids: the names, the ids, one a line.
# program_caption <folder>: the caption the program's window definition gives its form.
programs_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
programs() {
    awk '!/^[ \t]*#/ && NF { id = $3; sub(/.*\./, "", id); print $1, $2, $3, id }' \
        "$programs_root/data/programs"
}
program_names() { programs | cut -d' ' -f1; }
program_ids() { programs | cut -d' ' -f4; }
program_caption() {
    sed -n '/<property name="Caption">/{n;s|.*<string[^>]*>\(.*\)</string>.*|\1|p;q}' \
        "$programs_root/$1/form1.ui"
}
