#!/usr/bin/env bash
# Brings the translation files assets/translations/zodivex_*.ts up to date with the window's
# sources: new words are added (to be translated), words no longer used are marked obsolete,
# and the translations already made are kept. Run it after changing a word in app/.
#   scripts/update-translations.sh [LANGUAGE...]   (default: every language there is; a new
#                                                   LANGUAGE such as de starts a new file)
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
[[ -x "$lupdate" ]] || { echo "lupdate not found: install qt6-l10n-tools" >&2; exit 1; }

languages=("$@")
if [[ ${#languages[@]} -eq 0 ]]; then
  for ts in assets/translations/zodivex_*.ts; do
    name=${ts##*/zodivex_}
    languages+=("${name%.ts}")
  done
fi
for language in "${languages[@]}"; do
  "$lupdate" -silent -locations none -no-obsolete -I . -target-language "$language" app \
    -ts "assets/translations/zodivex_${language}.ts"
done
