# What make install and the package ship, relative to the prefix, and the
# checks both tests make of them. Sourced by the tests of this folder.
kShippedFiles="bin/quellix
bin/quellix-render
libexec/quellix/quellix-locker
libexec/xsecurelock/saver_quellix
share/doc/quellix/README.md.gz
share/doc/quellix/changelog.gz
share/doc/quellix/copyright
share/man/man1/quellix-render.1.gz
share/man/man1/quellix.1.gz
share/xscreensaver/config/quellix.xml"
kPrograms="quellix quellix-render"  # the user's, with manual pages
kBinaries="bin/quellix bin/quellix-render libexec/quellix/quellix-locker"

Fail() { echo "FAIL: $*" >&2; exit 1; }

# ExpectShippedFiles PREFIX FILES: FILES (one a line, relative to PREFIX) are
# exactly the shipped ones.
ExpectShippedFiles() {
  local found
  found=$(sort <<<"$2")
  [[ $found == "$kShippedFiles" ]] || Fail "under $1 are"$'\n'"$found"$'\n'"instead of"$'\n'"$kShippedFiles"
}

# ExpectStripped PREFIX: its programs have neither symbols, debugging data
# nor the compiler's .comment section.
ExpectStripped() {
  local program
  for program in $kBinaries; do
    if readelf --sections --wide "$1/$program" | grep -Eq '\.symtab|\.debug_|\.comment'; then
      Fail "$1/$program is not stripped"
    fi
  done
}

# ExpectDocumentedOptions PREFIX: every option that a program's --help lists
# is in its manual page (as an entry of its own) and in the README.
ExpectDocumentedOptions() {
  local program page readme options option
  readme=$(zcat "$1/share/doc/quellix/README.md.gz")
  for program in $kPrograms; do
    page=$(zcat "$1/share/man/man1/$program.1.gz" | groff -man -Tutf8 -rHY=0 -P-cbou 2>/dev/null)
    options=$("$1/bin/$program" --help | sed -En 's/^  ([-/][^ ,]*(, [-/][^ ,]*)*).*/\1/p' | tr -d ',')
    for option in $options; do
      grep -Eq "^ {7}(.* )?$option( |,|$)" <<<"$page" || Fail "$program's manual page lacks $option"
      grep -Eq -- "(^|[^-[:alnum:]])$option([^-[:alnum:]]|$)" <<<"$readme" || Fail "the README lacks $program's $option"
    done
  done
}

# ExpectHardened PREFIX: its programs are position-independent, their
# relocations read-only and bound at start, their libc calls fortified and
# their stacks protected.
ExpectHardened() {
  local program dynamic symbols
  for program in $kBinaries; do
    dynamic=$(readelf --dynamic --program-headers --file-header --wide "$1/$program")
    grep -Eq 'Type: +DYN' <<<"$dynamic" || Fail "$program is not position-independent"
    grep -Eq 'FLAGS_1.*NOW.*PIE' <<<"$dynamic" || Fail "$program is not bound at start (now) as a PIE"
    grep -q GNU_RELRO <<<"$dynamic" || Fail "$program has no read-only relocations (relro)"
    symbols=$(readelf --dyn-syms --wide "$1/$program")
    grep -q '__stack_chk_fail' <<<"$symbols" || Fail "$program has no stack protector"
    grep -Eq '__(s?n?printf|fprintf|memcpy|explicit_bzero)_chk' <<<"$symbols" || Fail "$program is not fortified"
  done
}

# ExpectShortFirstSentence ENTRY: xscreensaver's settings window is as wide
# as the first paragraph of an entry's description; about 100 characters,
# one sentence, keep it at its usual width.
ExpectShortFirstSentence() {
  local first
  first=$(sed -n '/<_description>/,/<\/_description>/p' "$1" | sed '1d;s/^ *//;s/ *$//' |
    awk 'NF == 0 && seen {exit} NF {printf "%s%s", (seen ? " " : ""), $0; seen = 1}')
  [[ -n $first && ${#first} -le 100 ]] || Fail "the entry's first paragraph has ${#first} characters: $first"
  [[ $first =~ ^[^.]*\.$ ]] || Fail "the entry's first paragraph is not one sentence: $first"
}
