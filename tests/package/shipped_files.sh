# What make install and the package ship, relative to the prefix, and the
# checks both tests make of them. Sourced by the tests of this folder.
kShippedFiles="bin/quellix
bin/quellix-render
share/doc/quellix/README.md.gz
share/man/man1/quellix-render.1.gz
share/man/man1/quellix.1.gz
share/xscreensaver/config/quellix.xml"

# ExpectShippedFiles PREFIX FILES: FILES (one a line, relative to PREFIX) are
# exactly the shipped ones.
ExpectShippedFiles() {
  local found
  found=$(sort <<<"$2")
  if [[ $found != "$kShippedFiles" ]]; then
    echo "FAIL: under $1 are" >&2
    echo "$found" >&2
    echo "instead of" >&2
    echo "$kShippedFiles" >&2
    exit 1
  fi
}

# ExpectStripped FOLDER: its programs have neither symbols nor debugging data.
ExpectStripped() {
  local program
  for program in "$1"/quellix "$1"/quellix-render; do
    if readelf --sections --wide "$program" | grep -Eq '\.symtab|\.debug_'; then
      echo "FAIL: $program is not stripped" >&2
      exit 1
    fi
  done
}

# ExpectDocumentedOptions PREFIX: every option that a program's --help lists
# is in its manual page (as an entry of its own) and in the README.
ExpectDocumentedOptions() {
  local program page readme options option
  readme=$(zcat "$1/share/doc/quellix/README.md.gz")
  for program in quellix quellix-render; do
    page=$(zcat "$1/share/man/man1/$program.1.gz" | groff -man -Tutf8 -rHY=0 -P-cbou 2>/dev/null)
    options=$("$1/bin/$program" --help | sed -En 's/^  ([-/][^ ,]*(, [-/][^ ,]*)*).*/\1/p' | tr -d ',')
    for option in $options; do
      if ! grep -Eq "^ {7}(.* )?$option( |,|$)" <<<"$page"; then
        echo "FAIL: $program's manual page lacks $option" >&2
        exit 1
      fi
      if ! grep -Eq -- "(^|[^-[:alnum:]])$option([^-[:alnum:]]|$)" <<<"$readme"; then
        echo "FAIL: the README lacks $program's $option" >&2
        exit 1
      fi
    done
  done
}
