#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks that every font goes with its licence, and plays
# level 1 headless with the installed game.
# Usage: installed_tree_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1 build=$2
prefix=$(mktemp -d) elsewhere=$(mktemp -d)
trap 'rm -rf "$prefix" "$elsewhere"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for file in bin/ridgeline share/applications/ridgeline.desktop share/icons/hicolor/256x256/apps/ridgeline.png \
  share/ridgeline/content/scenes/scenes.json share/ridgeline/generated/prefabs/Levels.json \
  share/ridgeline/generated/prefabs/Level50.json; do
  [[ -f "$prefix/$file" ]] || fail "the install has no $file"
done
# Every font shipped goes with its licence, named after its family (LeagueSpartan-Bold.otf:
# LeagueSpartan-LICENSE.txt).
fonts=("$prefix"/share/ridgeline/content/fonts/*.[ot]tf)
[[ -f "${fonts[0]}" ]] || fail "the install has no font"
for font in "${fonts[@]}"; do
  family=$(basename "$font") family=${family%%-*} family=${family%.*}
  [[ -s "$(dirname "$font")/$family-LICENSE.txt" ]] || fail "the font $(basename "$font") is installed without its licence"
done
grep -qx 'Exec=ridgeline' "$prefix/share/applications/ridgeline.desktop" || fail "the .desktop entry does not start ridgeline"
[[ "$(head -c 8 "$prefix/share/icons/hicolor/256x256/apps/ridgeline.png" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] ||
  fail "the icon is not a PNG"

cd "$elsewhere"
unset RIDGELINE_CONTENT_DIR RIDGELINE_GENERATED_DIR
share=$prefix/share/ridgeline
version=$("$prefix/bin/ridgeline" --version)
[[ "$version" == "ridgeline "*" (content: $share/content, levels: $share/generated)" ]] ||
  fail "the installed game does not use its own folders: $version"
report=$("$prefix/bin/ridgeline" --headless --level 1 --inputs "$share/content/levels/inputs/level01.txt")
[[ "$report" == *'"outcome": "complete"'* ]] || fail "level 1 was not completed by the installed game: $report"
echo "installed game ran from $elsewhere: $version"
